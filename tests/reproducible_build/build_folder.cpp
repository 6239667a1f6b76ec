// Where this library was built, as a string in its read-only data.
extern "C" __attribute__((visibility("default"))) const char* reproducible_build_folder() {
    return BUILD_FOLDER;
}
