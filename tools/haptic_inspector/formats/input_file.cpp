/*
 * Reads a whole regular file into a string, up to a given size. The file is opened first and then
 * checked through its descriptor, so the checks and the reads concern the same file even if the
 * path is replaced meanwhile. Failures after the open are kept in result, so that they all reach
 * the one close at the end.
 */
#include "formats/input_file.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inspector {

input_read read_input_file(const std::string& path, size_t max_bytes, std::string* text,
                           std::string* error) {
    // Cleared before anything can fail, so that the early return below also leaves no old text
    // behind.
    text->clear();
    // O_NONBLOCK: a FIFO named by mistake is refused below rather than waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = "cannot read " + path + ": " + strerror(errno);
        return input_read::unreadable;
    }
    struct stat st;
    input_read result = input_read::ok;
    if (fstat(fd, &st) != 0) {
        *error = "cannot read " + path + ": " + strerror(errno);
        result = input_read::unreadable;
    } else if (S_ISDIR(st.st_mode)) {
        *error = "cannot read " + path + ": it is a directory";
        result = input_read::unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        *error = "cannot read " + path + ": not a regular file";
        result = input_read::unreadable;
    } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        *error = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(max_bytes) +
                 " read";
        result = input_read::too_large;
    }
    // Read up to one byte past the bound, in case the file grew since fstat.
    char buffer[65536];
    // Does not run at all when a check above has already set a failure.
    while (result == input_read::ok) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        // A signal interrupted the read before it got any data, so it is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = "cannot read " + path + ": " + strerror(errno);
            result = input_read::unreadable;
        } else if (got == 0) {
            break;
        } else {
            text->append(buffer, static_cast<size_t>(got));
            // A file of exactly max_bytes passes. A longer one ends the loop at the chunk that
            // crosses the bound.
            if (text->size() > max_bytes) {
                *error = "more than the " + std::to_string(max_bytes) + " bytes read";
                result = input_read::too_large;
            }
        }
    }
    close(fd);
    // Drops what was read before a failure, so the caller gets the complete file or nothing.
    if (result != input_read::ok) text->clear();
    return result;
}

}  // namespace inspector
