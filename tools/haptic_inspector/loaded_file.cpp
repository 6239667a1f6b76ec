/*
 * Compares device and inode numbers to tell whether the loaded object is the file described by
 * named, whatever path the loader reports for it. check_loaded_file looks first at the handle's
 * link map, then at the file dladdr gives for symbol; the first failed lookup or mismatch fills
 * error and returns false.
 */
#include "loaded_file.h"

#include <dlfcn.h>
#include <link.h>

namespace inspector {

namespace {

// False also when path is null or its stat fails, so a file that can no longer be found counts as
// a mismatch.
bool is_file(const char* path, const struct stat& named) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && st.st_dev == named.st_dev &&
           st.st_ino == named.st_ino;
}

}  // namespace

bool check_loaded_file(const std::string& path, const struct stat& named, void* handle,
                       const void* symbol, std::string* error) {
    struct link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        *error = "cannot tell which file the loader loaded for " + path;
        return false;
    }
    if (!is_file(map->l_name, named)) {
        *error = "the loader handed back " + std::string(map->l_name) + " for " + path +
                 ", not the file named";
        return false;
    }
    Dl_info info{};
    if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) {
        *error = "cannot tell which file defines get_effect_stream for " + path;
        return false;
    }
    if (!is_file(info.dli_fname, named)) {
        *error = "library " + path +
                 " does not define get_effect_stream itself; the one found is in " + info.dli_fname;
        return false;
    }
    return true;
}

}  // namespace inspector
