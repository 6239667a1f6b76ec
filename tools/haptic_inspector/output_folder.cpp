/*
 * Makes sure an output folder exists and can take new files, creating only the last part of its
 * path, and puts the first failure into *error.
 */
#include "output_folder.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inspector {

bool prepare_folder(const std::string& dir, std::string* error) {
    // EEXIST also covers a plain file of that name, which the stat below rules out.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        *error = "cannot make output folder " + dir + ": " + strerror(errno);
        return false;
    }
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *error = "output folder " + dir + " is not a folder";
        return false;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        *error = "cannot write into output folder " + dir + ": " + strerror(errno);
        return false;
    }
    return true;
}

}  // namespace inspector
