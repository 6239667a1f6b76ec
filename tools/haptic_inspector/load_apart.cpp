#include "load_apart.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "library.h"
#include "records.h"
#include "served_sets.h"

namespace inspector {

namespace {

copied_set take_set(const std::string& name, const served_set& set) {
    copied_set copy{name, set.description, {}};
    for (const record& rec : set.records) {
        copied_record out;
        out.number = rec.number;
        out.present = rec.stream != nullptr;
        if (out.present) {
            out.id = rec.stream->id;
            out.rate_hz = rec.stream->rate_hz;
            out.array = reinterpret_cast<uintptr_t>(rec.stream->samples);
            out.samples.assign(rec.stream->samples, rec.stream->samples + rec.stream->sample_count);
        }
        copy.records.push_back(std::move(out));
    }
    return copy;
}

// Runs in the child: everything it has to say, in the wire form.
std::string serve(const std::string& path, const std::optional<std::string>& profile, bool all) {
    effect_library library;
    std::string error;
    if (!library.open(path, &error)) return encode_error(error);
    copied_library served;
    served.path = path;
    if (all) {
        // Each set under the name that was asked for, so that A's and B's sets pair up even
        // where a library's records cannot be told apart from another set's.
        for (const served_set& set : serve_every_set(library)) {
            served.sets.push_back(take_set(set.asked, set));
        }
    } else {
        std::vector<served_set> every_set;
        const served_set set = serve_profile(library, profile, &every_set);
        served.sets.push_back(take_set(set.file_prefix(), set));
    }
    return encode(served);
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool read_all(int fd, std::string* bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes->append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

bool load_apart(const std::string& path, const std::optional<std::string>& profile, bool all,
                copied_library* served, std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("cannot make a pipe: ") + strerror(errno);
        return false;
    }
    // Nothing buffered may be written twice, once by each process.
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("cannot start a process to load ") + path + ": " + strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const bool sent = write_all(fds[1], serve(path, profile, all));
        // _exit: the parent's exit handlers and stdio buffers are not the child's to run.
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    std::string bytes;
    const bool read_ok = read_all(fds[0], &bytes);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        *error = "loading " + path + " killed the process that loaded it (" +
                 strsignal(WTERMSIG(status)) + ")";
        return false;
    }
    if (!read_ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "the process that loaded " + path + " sent no answer";
        return false;
    }
    if (!decode(bytes, served, error)) {
        // The child's own message already names the library.
        return false;
    }
    return true;
}

}  // namespace inspector
