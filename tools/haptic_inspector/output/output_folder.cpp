/*
 * Makes every prefix of the path in turn, from the left, then confirms that the whole is a folder
 * the process may write and enter. The first failure leaves its reason in *error and ends the
 * work; folders made before it stay.
 */
#include "output/output_folder.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inspector {

bool prepare_folder(const std::string& dir, std::string* error) {
    // Each missing folder on the way is made, as mkdir -p does.
    for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
        const std::string part = dir.substr(0, end);
        if (mkdir(part.c_str(), 0777) != 0) {
            // Saved before stat below, which can overwrite errno.
            const int why = errno;
            struct stat info {};
            if (why != EEXIST && !(stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
                *error = "cannot make output folder " + dir + ": " + strerror(why);
                return false;
            }
        }
        if (end == std::string::npos) break;
    }
    struct stat info {};
    // mkdir also answers EEXIST where a plain file has the name, so the last part's type is
    // settled here.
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
