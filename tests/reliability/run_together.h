// Starting many threads at once, for the concurrency tests: a reusable barrier, and a body run
// on thread_count threads that start together.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace concurrent {

constexpr int thread_count = 16;

// Releases all parties together once the last one arrives; reusable.
class barrier {
  public:
    explicit barrier(int parties) : parties_(parties) {}

    void arrive_and_wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        const unsigned generation = generation_;
        if (++arrived_ == parties_) {
            arrived_ = 0;
            ++generation_;
            released_.notify_all();
            return;
        }
        released_.wait(lock, [&] { return generation_ != generation; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    const int parties_;
    int arrived_ = 0;
    unsigned generation_ = 0;
};

// Runs body(thread index) on thread_count threads that start together.
template <typename Body>
void run_together(Body body) {
    barrier start(thread_count);
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            body(t);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

}  // namespace concurrent
