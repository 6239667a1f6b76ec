#include "library.h"

#include <dlfcn.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "loaded_file.h"

namespace inspector {

bool effect_library::open(const std::string& path, std::string* error) {
    // dlopen searches the system's folders for a name without a slash; the user means a file.
    path_ = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* text = dlerror();
        std::string why = text != nullptr ? text : "unknown error";
        // dlerror repeats the path first; say it once.
        if (why.compare(0, path_.size() + 2, path_ + ": ") == 0) why.erase(0, path_.size() + 2);
        *error = "cannot load library " + path + ": " + why;
        return false;
    }
    dlerror();
    get_ = reinterpret_cast<get_effect_stream_fn>(dlsym(handle_, "get_effect_stream"));
    if (get_ == nullptr) {
        *error = "library " + path + " has no symbol get_effect_stream";
        return false;
    }
    // Taken after the load, so a missing file gets the loader's own message.
    struct stat named;
    if (stat(path_.c_str(), &named) != 0) {
        *error = "cannot load library " + path + ": " + strerror(errno);
        return false;
    }
    return check_loaded_file(path, named, handle_, reinterpret_cast<void*>(get_), error);
}

effect_library::~effect_library() {
    if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace inspector
