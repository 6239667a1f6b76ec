// Making sure that what the dynamic loader handed back is the file that was named: a loader
// may return an object already loaded under the same soname, and dlsym may find the symbol in
// a library the named one depends on.
#pragma once

#include <sys/stat.h>

#include <string>

namespace inspector {

// Whether handle, and the object that defines symbol, are both the file that named was taken
// from (stat of the path before dlopen); when not, says which file they are in error.
bool check_loaded_file(const std::string& path, const struct stat& named, void* handle,
                       const void* symbol, std::string* error);

}  // namespace inspector
