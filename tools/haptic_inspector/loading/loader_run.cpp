/*
 * Asks a library its questions from a separate loader process, so that a crash, a hang or stray
 * output there becomes text in a loader_run instead of ending the inspector. run_loader flattens
 * the plan into steps, starts the loader, gathers its pipe until it ends or the deadline passes,
 * and only then parses the bytes. Answers arrive in step order, so answers[i] always belongs to
 * steps[i], and answers.size() is the step that was under way when the loader stopped. The
 * library's stdout and stderr go to two files whose growing sizes tell which step wrote what. The
 * text helpers and faults_of read the finished run.
 */
#include "loading/loader_run.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "loader_wire.h"
#include "loading/loader_choice.h"
#include "model/printable.h"

namespace inspector {

namespace wire = haptic_loader;

namespace {

// How many bytes of the library's output a message quotes.
constexpr size_t quoted_output = 60;
// The file descriptor the loader answers on.
constexpr int answer_fd = 3;

// Owns one file descriptor, with -1 for none. Copying is deleted because two owners would close
// the same number twice, and the second close could hit a descriptor opened in between.
class descriptor {
  public:
    explicit descriptor(int fd = -1) : fd_(fd) {}
    ~descriptor() { reset(); }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }
    // Closes what is held before taking the new one; without an argument it just closes early, as
    // run_loader does with its end of the pipe.
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// The monotonic clock does not jump when the time of day is set, so a deadline computed from it
// stays true.
double seconds_now() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Moves fd above the answer's place, so that putting it there in the child always copies it
// (dup2 onto itself would leave it close-on-exec).
int above_answer_fd(int fd) {
    // A failed open's -1 passes through for the caller to test. Descriptors 0 to 3 are moved: fd 3
    // becomes the lowest free number from 4 up.
    if (fd < 0 || fd > answer_fd) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, answer_fd + 1);
    // The old number is closed whether or not the copy was made, so a failure gives -1 and leaves
    // nothing open.
    close(fd);
    return moved;
}

// An unlinked file for the library's stdout or stderr: the loader can tell after each call
// whether it grew, and nothing the library writes reaches the inspector's own output.
int output_file(std::string* error) {
    const char* dir = getenv("TMPDIR");
    // mkostemp writes the chosen name over the X's, so the pattern has to be a string of its own
    // that can be changed.
    std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
                          "/haptic_inspector_output.XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot make a file for the library's output in " + pattern + ": " +
                 strerror(errno);
        return -1;
    }
    // The name goes at once, while the contents last until the last descriptor on them is closed,
    // so no way out of the run has a file to remove.
    unlink(pattern.c_str());
    return above_answer_fd(fd);
}

// Reads the range from (included) to to (excluded). pread leaves the file offset alone, which
// matters because the child's stdout and stderr share that offset with these descriptors: moving
// it would move where the next write lands. An empty or reversed range, or a failed read, gives
// "".
std::string file_bytes(int fd, uint64_t from, uint64_t to) {
    std::string text(to > from ? to - from : 0, '\0');
    const ssize_t n = pread(fd, text.data(), text.size(), static_cast<off_t>(from));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// A failing fstat counts as size 0, which the callers take as no output.
uint64_t file_size(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// qemu-user reports a guest's fatal signal with a line of its own on the loader's stderr:
// the emulator's note, which is no output of the library's. False when there is none, or it
// stays (it then counts as the library's).
bool drop_emulator_note(int err) {
    const uint64_t size = file_size(err);
    const std::string tail = file_bytes(err, size > 200 ? size - 200 : 0, size);
    if (tail.empty() || tail.back() != '\n') return false;
    // The search starts before the final newline, so it finds the end of the line before the last.
    // For a tail of just "\n", size - 2 wraps round to npos, the newline itself is found, and line
    // becomes 1, the end of the string, where compare is still allowed and finds no match.
    const size_t start = tail.rfind('\n', tail.size() - 2);
    const size_t line = start == std::string::npos ? 0 : start + 1;
    // 29 is the length of the quoted prefix, its last space included; the two must change
    // together.
    if (tail.compare(line, 29, "qemu: uncaught target signal ") != 0) return false;
    if (line == 0 && size > tail.size()) return false;  // a longer line, not the note
    // Cuts off the last line only. With 300 bytes in the file the tail holds the last 200; a note
    // starting at 130 in it is 70 bytes long, so the file is cut to 230.
    return ftruncate(err, static_cast<off_t>(size - (tail.size() - line))) == 0;
}

// Builds the loader's command line: the words, the answer descriptor, the library, then each group
// as its profile and its numbers. A group with profile "a" and numbers 1 and 2, then an unset one
// with 5, gives: 3 LIBRARY set a 1 2 unset 5. This is the order of run_loader's steps, on which
// parse relies to match answers.
std::vector<std::string> loader_arguments(const loader_command& command, const std::string& library,
                                          const std::vector<ask_group>& plan) {
    std::vector<std::string> args = command.words;
    args.push_back(std::to_string(answer_fd));
    args.push_back(library);
    for (const ask_group& group : plan) {
        if (group.profile) {
            args.push_back("set");
            args.push_back(*group.profile);
        } else {
            args.push_back("unset");
        }
        for (uint32_t number : group.numbers) args.push_back(std::to_string(number));
    }
    return args;
}

// The loader's environment: none of the inspector's, so that nothing set for the inspector
// (LD_PRELOAD, LD_AUDIT, QEMU_STRACE, ...) reaches the library or the guest the emulator runs,
// but for what the library and an instrumented loader may need: where the library's own
// dependencies are (LD_LIBRARY_PATH; under qemu the guest's comes from the emulator's words),
// and the sanitizers' settings, read only by an instrumented build.
std::vector<std::string> loader_environment() {
    static const char* const kept[] = {"LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                                       "LSAN_OPTIONS",    "TSAN_OPTIONS", "MSAN_OPTIONS"};
    std::vector<std::string> env;
    for (const char* name : kept) {
        // A variable that is not set stays absent, while one set to nothing is passed on as
        // "NAME=", since programs may tell the two apart.
        if (const char* value = getenv(name); value != nullptr) {
            env.push_back(std::string(name) + "=" + value);
        }
    }
    return env;
}

// Starts args[0] with the given descriptors as its stdout, stderr and answer channel. posix_spawn
// does not search PATH, so args[0] has to be a usable path.
bool spawn(const std::vector<std::string>& args, int answers, int out, int err, pid_t* pid,
           std::string* error) {
    // The library's standard input is /dev/null, so a read from it ends at once instead of waiting
    // on the inspector's terminal.
    descriptor null_input(above_answer_fd(open("/dev/null", O_RDONLY | O_CLOEXEC)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child in the order added. Every source was moved above answer_fd,
    // so no dup2 overwrites a descriptor that a later one still has to copy, and the copies lose
    // close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, null_input.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answers, answer_fd);
    // Whatever else the inspector was given stays out of the library's reach.
    posix_spawn_file_actions_addclosefrom_np(&actions, answer_fd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    // Blocked and ignored signals are inherited through exec. An empty mask and default actions
    // make a fatal signal really end the loader; an ignored SIGXFSZ, for one, would turn into a
    // failed write that run_loader could not see.
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // The pointers borrow from args and env, which outlive the call. posix_spawn does not change
    // the strings, so the const_cast only satisfies its signature, and both arrays must end in a
    // null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> env = loader_environment();
    std::vector<char*> envp;
    for (const std::string& setting : env) envp.push_back(const_cast<char*>(setting.c_str()));
    envp.push_back(nullptr);
    const int status = null_input.get() < 0 ? errno
                                            : posix_spawn(pid, argv[0], &actions, &attributes,
                                                          argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself and need not set errno, so status is what
    // strerror gets.
    if (status != 0) {
        *error = "cannot start the loader " + args[0] + ": " + strerror(status);
        return false;
    }
    return true;
}

// Reads the answers until the loader has ended, or kills it at the deadline. Returns whether
// it ended in time, with its wait status.
bool collect(pid_t pid, int answers, double timeout, std::string* bytes, int* status) {
    const double deadline = seconds_now() + timeout;
    bool open_channel = true;
    for (;;) {
        if (open_channel) {
            char buffer[65536];
            ssize_t n;
            // The descriptor does not block, so this drains what is there and stops at -1 when the
            // pipe is empty for now, or at 0 once every writer has closed it. Regular draining
            // also keeps a loader with much to say from blocking on a full pipe.
            while ((n = read(answers, buffer, sizeof(buffer))) > 0) {
                bytes->append(buffer, static_cast<size_t>(n));
            }
            if (n == 0) open_channel = false;
        }
        // The loader may write more and end between the read above and this check, which is why
        // the pipe is drained once more below.
        const pid_t ended = waitpid(pid, status, WNOHANG);
        if (ended == pid) {
            // What it wrote before it ended is all in the pipe now.
            char buffer[65536];
            ssize_t n;
            while ((n = read(answers, buffer, sizeof(buffer))) > 0) {
                bytes->append(buffer, static_cast<size_t>(n));
            }
            return true;
        }
        const double left = deadline - seconds_now();
        if (left <= 0) {
            kill(pid, SIGKILL);
            // The killed child still has to be reaped, or it would stay a zombie. The answers read
            // so far remain in bytes, and run_loader still parses them.
            while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        // Wake for answers, and every 20 ms to see whether it ended (the channel may stay open
        // in a process the library started).
        struct pollfd wait_for = {answers, POLLIN, 0};
        // The added 1 rounds up: 0.4 ms left would become 0 and make poll return at once, over and
        // over, until the deadline; it waits 1 ms instead. With half a second left ms is 501, and
        // the 20 ms cap applies.
        const int ms = static_cast<int>(left * 1000) + 1;
        // After end of file the pipe is left out: a closed pipe is always ready, so polling it
        // would spin. With no descriptors poll is a plain sleep.
        poll(&wait_for, open_channel ? 1 : 0, ms < 20 ? ms : 20);
    }
}

// SIGSEGV gives "SIGSEGV (Segmentation fault)". Both lookups return null for a number without a
// name, such as a real-time signal, which then reads "signal 40".
std::string signal_text(int sig) {
    const char* abbreviation = sigabbrev_np(sig);
    const char* description = sigdescr_np(sig);
    std::string text = abbreviation != nullptr ? std::string("SIG") + abbreviation
                                               : "signal " + std::to_string(sig);
    if (description != nullptr) text += std::string(" (") + description + ")";
    return text;
}

// %g drops trailing zeros: 5 reads "5" and 2.5 reads "2.5", where std::to_string would give
// "5.000000".
std::string seconds_text(double seconds) {
    char text[32];
    snprintf(text, sizeof(text), "%g", seconds);
    return text;
}

// " wrote 6 bytes to standard output ("hello\n")", or "" when it wrote nothing.
std::string output_text(const step_answer& answer) {
    std::vector<std::string> parts;
    auto part = [&](uint64_t bytes, const std::string& text, const char* where) {
        if (bytes == 0) return;
        // bytes is the full amount and text just the excerpt kept of it, so the dots appear when
        // the excerpt is the shorter.
        parts.push_back(std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes") + " to " + where +
                        " (" + quoted(text) + (bytes > text.size() ? "..." : "") + ")");
    };
    part(answer.out_bytes, answer.out_text, "standard output");
    part(answer.err_bytes, answer.err_text, "standard error");
    if (parts.empty()) return "";
    return " wrote " + parts[0] + (parts.size() > 1 ? " and " + parts[1] : "");
}

// What detail holds depends on the reason: an explanation for some, the name of another file for
// others, and it goes unused for no_symbol. The default covers a code this build does not know.
std::string load_refusal_text(const std::string& library, int why, const std::string& detail) {
    switch (why) {
        case wire::cannot_load:
            return "cannot load library " + library + ": " + detail;
        case wire::other_file:
            return "the loader handed back " + detail + " for " + library + ", not the file named";
        case wire::no_symbol:
            return "library " + library + " has no symbol get_effect_stream";
        case wire::borrowed_symbol:
            return "library " + library +
                   " does not define get_effect_stream itself; the one found is in " + detail;
        case wire::not_a_function:
            return "library " + library +
                   " exports get_effect_stream, but not as a function: " + detail;
        default:
            return "library " + library + " was refused for an unknown reason";
    }
}

// The text starts with a space because faults_of puts it between the library's name and
// place_text.
std::string record_refusal_text(const step_answer& answer) {
    char address[32];
    snprintf(address, sizeof(address), "0x%llx",
             static_cast<unsigned long long>(answer.refused_address));
    const std::string count = std::to_string(answer.refused_size);
    switch (answer.refusal) {
        case wire::record_outside:
            return std::string(" returned a record at ") + address + " outside its own memory";
        case wire::samples_null:
            return " returned a record of " + count + " samples with a null samples pointer";
        case wire::samples_outside:
            return " returned a record whose " + count + " samples at " + address +
                   " run outside its own memory";
        case wire::too_many_samples:
            return " returned a record of " + count + " samples (the inspector reads at most " +
                   std::to_string(wire::max_samples) + ")";
        default:
            return " returned a record the loader refused";
    }
}

// Reads the loader's messages into run, as far as they are whole.
void parse(const std::string& bytes, int out, int err, loader_run* run, bool* done,
           std::string* malformed) {
    // at moves on only after a whole message. A message cut off, as by a killed loader, ends the
    // parsing without setting malformed, since that is an early end and not a wrong answer; what
    // was read before it stays in run.
    size_t at = 0;
    uint64_t out_seen = 0, err_seen = 0;
    bool greeted = false;
    // The loader reports running totals, not amounts. With 10 bytes seen and a report of 16, the
    // step is given 6 bytes, read from offset 10 of the file.
    auto add_output = [&](step_answer* answer, uint64_t out_now, uint64_t err_now) {
        if (out_now > out_seen) {
            answer->out_bytes += out_now - out_seen;
            if (answer->out_text.size() < quoted_output) {
                answer->out_text +=
                        file_bytes(out, out_seen, std::min(out_now, out_seen + quoted_output));
            }
        }
        if (err_now > err_seen) {
            answer->err_bytes += err_now - err_seen;
            if (answer->err_text.size() < quoted_output) {
                answer->err_text +=
                        file_bytes(err, err_seen, std::min(err_now, err_seen + quoted_output));
            }
        }
        // The totals seen never go back, so a file that shrank and grew again to the same size is
        // not counted twice.
        out_seen = std::max(out_seen, out_now);
        err_seen = std::max(err_seen, err_now);
    };
    while (at < bytes.size()) {
        wire::wire_reader in(bytes, at + 1);
        const char tag = bytes[at];
        // The index of the step the next answer has to fit. An answer of the wrong kind, or one
        // past the last step, is rejected below, which keeps answers and steps aligned and answers
        // never the longer.
        const size_t next = run->answers.size();
        const bool call_next = next < run->steps.size() && run->steps[next].call >= 0;
        const bool profile_next = next < run->steps.size() && run->steps[next].call < 0;
        step_answer answer;
        if (!greeted && tag != wire::tag_hello) {
            *malformed = "it did not start with its greeting";
            return;
        }
        switch (tag) {
            case wire::tag_hello: {
                const uint32_t version = in.u32();
                // Read just to move past it; the text itself is not used.
                in.text();
                if (!in.ok()) return;
                if (version != wire::wire_version) {
                    *malformed = "it speaks version " + std::to_string(version) + ", not " +
                                 std::to_string(wire::wire_version) + "; rebuild it";
                    return;
                }
                greeted = true;
                break;
            }
            case wire::tag_loaded:
                // base is stored before the check, so it means something only when loaded is true.
                run->base = in.u64();
                if (!in.ok()) return;
                run->loaded = true;
                break;
            case wire::tag_refused_load: {
                const int why = in.u8();
                const std::string detail = in.text();
                if (!in.ok()) return;
                run->load_error = load_refusal_text(run->library, why, detail);
                break;
            }
            case wire::tag_profile:
                answer.reading = in.u8();
                answer.read = in.text();
                if (!in.ok()) return;
                if (!profile_next) {
                    *malformed = "it answered a profile out of turn";
                    return;
                }
                run->answers.push_back(answer);
                break;
            case wire::tag_record: {
                record& rec = answer.rec;
                rec.number = in.u32();
                // For a number that is not served the message ends here, and the remaining fields
                // keep their defaults.
                rec.served = in.u8() != 0;
                if (rec.served) {
                    rec.address = in.u64();
                    rec.record_id = in.u32();
                    const uint32_t count = in.u32();
                    rec.rate_hz = in.u32();
                    rec.padding = in.u32();
                    rec.array = in.u64();
                    const uint8_t placement = in.u8();
                    rec.record_writable = placement & wire::record_writable;
                    rec.samples_writable = placement & wire::samples_writable;
                    rec.record_mapped_writable = placement & wire::record_mapped_writable;
                    rec.samples_mapped_writable = placement & wire::samples_mapped_writable;
                    // Samples travel as one byte each, so count is also the number of bytes to
                    // read.
                    const std::string samples = in.bytes(count);
                    rec.samples.assign(samples.begin(), samples.end());
                }
                if (!in.ok()) return;
                if (!call_next) {
                    *malformed = "it answered a record out of turn";
                    return;
                }
                run->answers.push_back(std::move(answer));
                break;
            }
            // A refusal takes the place of the call's record in answers, so the calls after it
            // still line up with their steps.
            case wire::tag_refused_record:
                answer.rec.number = in.u32();
                answer.refusal = in.u8();
                answer.refused_address = in.u64();
                answer.refused_size = in.u64();
                if (!in.ok()) return;
                if (!call_next) {
                    *malformed = "it refused a record out of turn";
                    return;
                }
                run->answers.push_back(answer);
                break;
            case wire::tag_output: {
                const uint64_t out_now = in.u64(), err_now = in.u64();
                if (!in.ok()) return;
                // An output report follows the answer it belongs to; before the first answer it is
                // about loading.
                add_output(run->answers.empty() ? &run->loading : &run->answers.back(), out_now,
                           err_now);
                break;
            }
            case wire::tag_done:
                *done = true;
                break;
            default:
                *malformed = "it sent an unknown message";
                return;
        }
        at = in.at();
    }
    // Output the loader had no chance to report belongs to the step it did not finish.
    const uint64_t out_now = file_size(out), err_now = file_size(err);
    if (out_now > out_seen || err_now > err_seen) {
        step_answer unreported;
        add_output(&unreported, out_now, err_now);
        run->unfinished_output = unreported;
    }
}

}  // namespace

// Null when the run stopped before this group's profile was answered. The pointer leads into
// answers, so it holds only while that vector is left unchanged.
const step_answer* loader_run::profile_answer(size_t g) const {
    for (size_t i = 0; i < answers.size(); ++i) {
        if (steps[i].group == g && steps[i].call < 0) return &answers[i];
    }
    return nullptr;
}

// In the order asked, and shorter than the group's numbers when the run stopped within the group.
std::vector<const step_answer*> loader_run::call_answers(size_t g) const {
    std::vector<const step_answer*> found;
    for (size_t i = 0; i < answers.size(); ++i) {
        if (steps[i].group == g && steps[i].call >= 0) found.push_back(&answers[i]);
    }
    return found;
}

// Mentions what was read back only where it differs from what was asked: a set profile that reads
// as set, or an unset one that reads as unset, adds nothing, and neither does a missing answer.
std::string profile_text(const loader_run& run, size_t g) {
    const std::optional<std::string>& value = run.plan[g].profile;
    const step_answer* answer = run.profile_answer(g);
    const std::string asked = value ? "profile " + quoted(*value) : "profile unset";
    if (answer == nullptr || answer->reading == wire::reads_as_set) return asked;
    if (answer->reading == wire::reads_unset) return value ? asked + " reads back as unset" : asked;
    return asked + " reads back as " + quoted(answer->read);
}

// step must be a call: a profile step has call -1, which is no index into numbers. place_text
// tests for that first.
std::string call_text(const loader_run& run, size_t step) {
    const step_place& place = run.steps[step];
    const std::optional<std::string>& profile = run.plan[place.group].profile;
    return number_text(run.plan[place.group].numbers[place.call]) +
           (profile ? " under profile " + quoted(*profile) : " with the profile unset");
}

// Takes any step index, also the one past the end, which stands for a loader that stopped after
// answering everything.
std::string place_text(const loader_run& run, size_t step) {
    if (step >= run.steps.size()) return " after its last answer";
    const step_place& place = run.steps[step];
    const std::optional<std::string>& profile = run.plan[place.group].profile;
    if (place.call < 0) {
        return profile ? " when the profile was set to " + quoted(*profile)
                       : " before the first call";
    }
    return " when asked for " + call_text(run, step);
}

// True means the run can be reported, even if the library crashed, hung or was refused; run then
// says so. False means no usable answers came from a loader, with the reason in error. run has to
// be a fresh one, because the steps are appended to it.
bool run_loader(const std::string& library, const std::vector<ask_group>& plan, double timeout,
                loader_run* run, std::string* error) {
    run->library = library;
    run->plan = plan;
    for (size_t g = 0; g < plan.size(); ++g) {
        // Each group starts with a profile step, marked by -1. Groups of two numbers and one
        // number give (0,-1) (0,0) (0,1) (1,-1) (1,0).
        run->steps.push_back({g, -1});
        for (size_t i = 0; i < plan[g].numbers.size(); ++i) {
            run->steps.push_back({g, static_cast<int>(i)});
        }
    }
    loader_command command;
    if (!choose_loader(library, &command, error)) return false;
    descriptor out(output_file(error));
    // Not attempted when the first file failed, so that error keeps the first reason and the one
    // test below covers both.
    descriptor err(out.get() < 0 ? -1 : output_file(error));
    if (err.get() < 0) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + strerror(errno);
        return false;
    }
    descriptor answers(above_answer_fd(fds[0]));
    descriptor answers_to(above_answer_fd(fds[1]));
    // Only the reading end is made non-blocking, so that collect can keep to its deadline; the
    // loader's writes still wait when the pipe is full.
    fcntl(answers.get(), F_SETFL, O_NONBLOCK);
    // Nothing buffered may be written twice, once by each process.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = -1;
    if (!spawn(loader_arguments(command, library, plan), answers_to.get(), out.get(), err.get(),
               &pid, error)) {
        return false;
    }
    // The child has its own copy by now. Were this one kept open, collect would never see end of
    // file on the pipe.
    answers_to.reset();
    std::string bytes;
    int status = 0;
    const bool in_time = collect(pid, answers.get(), timeout, &bytes, &status);
    // Has to come before parse, which compares the file's size with the last reported total and
    // would count the note as output of the unfinished step.
    if (command.emulated && WIFSIGNALED(status)) drop_emulator_note(err.get());

    bool done = false;
    std::string malformed;
    parse(bytes, out.get(), err.get(), run, &done, &malformed);
    const bool greeted = !bytes.empty() && bytes[0] == wire::tag_hello && malformed.empty();
    if (!malformed.empty()) {
        *error = "the loader " + command.loader + " answered something unreadable: " + malformed;
        return false;
    }
    // The number of answers is also the index of the first step without one, which is where the
    // library was.
    const std::string where =
            !run->loaded ? " while loading" : place_text(*run, run->answers.size());
    const std::string unfinished = output_text(run->unfinished_output);
    const std::string before = unfinished.empty() ? "" : "; before that it" + unfinished;
    // Tested before the signals, because collect ends a late loader with SIGKILL and that would
    // otherwise read as a crash.
    if (!in_time) {
        run->timed_out = true;
        run->ended = "library " + library + " did not answer within " + seconds_text(timeout) +
                     " s" + where + " (--timeout SECONDS sets the limit)" + before;
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) {
        // The kernel sends SIGXFSZ when a write goes past the process's file size limit, so this
        // is told apart from a crash before the general signal case.
        run->ended = "library " + library + " wrote more than 1 MiB of output" + where;
    } else if (WIFSIGNALED(status)) {
        run->ended = "library " + library + " crashed with " + signal_text(WTERMSIG(status)) +
                     where + before;
    } else if (!greeted) {
        // The loader itself did not start: its loader's message is on its stderr.
        const std::string said = file_bytes(err.get(), 0, 200);
        // Without a newline find gives npos and substr keeps all of said; with nothing on stderr
        // the message has just the status.
        const std::string line = said.substr(0, said.find('\n'));
        *error = "the loader " + command.loader + " did not start (status " +
                 std::to_string(WEXITSTATUS(status)) + ")" + (line.empty() ? "" : ": " + line);
        return false;
    } else if (!done && !run->load_error) {
        // The process exited by itself without its closing message, as when the library calls
        // exit. A refused load is left out because load_error already explains it.
        run->ended = "library " + library + " exited with status " +
                     std::to_string(WEXITSTATUS(status)) + where + before;
    }
    return true;
}

// Lists faults in the order they happened: loading, then the answers, then the end. The second
// member is the step concerned, or nullopt when the fault belongs to no step.
std::vector<run_fault> faults_of(const loader_run& run) {
    std::vector<run_fault> faults;
    const std::string library = "library " + run.library;
    const std::string loading_output = output_text(run.loading);
    if (!loading_output.empty()) {
        faults.push_back(
                {run_fault::output, std::nullopt, library + loading_output + " while loading"});
    }
    if (run.load_error) faults.push_back({run_fault::refused_load, std::nullopt, *run.load_error});
    for (size_t i = 0; i < run.answers.size(); ++i) {
        const step_answer& answer = run.answers[i];
        // 0 marks an answer that was not refused. A refused one that also wrote output gives two
        // faults for the same step.
        if (answer.refusal != 0) {
            faults.push_back({run_fault::refused_record, i,
                              library + record_refusal_text(answer) + place_text(run, i)});
        }
        const std::string output = output_text(answer);
        if (!output.empty()) {
            faults.push_back({run_fault::output, i, library + output + place_text(run, i)});
        }
    }
    if (run.ended) {
        // The step here can equal steps.size(), when the library ended after its last answer, so
        // it has to be checked before it is used as an index.
        faults.push_back({run_fault::ended,
                          run.loaded ? std::optional<size_t>(run.answers.size()) : std::nullopt,
                          *run.ended});
    }
    return faults;
}

}  // namespace inspector
