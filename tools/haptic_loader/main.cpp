// haptic_loader: loads one haptic effect library in a process of its own, asks it for the
// numbers it is given under the profiles it is given, and copies each record out as soon as
// the call returns. haptic_inspector starts it for every library it inspects, with a time
// limit, so that a library that crashes, hangs, exits or writes to stdout cannot take the
// inspector with it, and so that the profile is set in this process's property store.
//
// usage: haptic_loader ANSWER_FD LIBRARY STEP...
//   ANSWER_FD  the file descriptor to write the answers to (loader_wire.h)
//   STEP       "unset": leave the profile property unset (only before any "set");
//              "set" VALUE: set the property to VALUE;
//              a decimal number: call get_effect_stream with it and copy the record
//
// Exit status: 0 when every step is answered (a refused library is an answer), 2 on a usage
// error. Anything else is the library's doing.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <android-base/properties.h>

#include "call_inputs.h"
#include "effect_stream.h"
#include "library_image.h"
#include "loader_wire.h"

namespace haptic_loader {

namespace {

// What the property read returns for an unset key; no profile value holds a control character.
constexpr char unset_mark[] = "\x01unset";
// The library's output goes to files the inspector reads; a library that writes more than this
// is stopped by SIGXFSZ rather than filling the disk before the time limit.
constexpr rlim_t output_limit = 1 << 20;

static_assert(sizeof(effect_stream) == 24 && offsetof(effect_stream, sample_count) == 4 &&
                      offsetof(effect_stream, rate_hz) == 8 &&
                      offsetof(effect_stream, samples) == 16,
              "the record layout the library is built with");

using get_effect_stream_fn = const effect_stream* (*)(uint32_t number);

struct step {
    enum { unset, set, call } kind;
    std::string value;
    uint32_t number = 0;
};

int answer_fd = -1;

void send(const std::string& message) {
    size_t done = 0;
    while (done < message.size()) {
        const ssize_t n = write(answer_fd, message.data() + done, message.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // The inspector has gone (or closed the channel): nobody is left to answer.
        if (n <= 0) _exit(1);
        done += static_cast<size_t>(n);
    }
}

int usage(const std::string& why) {
    fprintf(stderr,
            "haptic_loader: %s\nusage: haptic_loader ANSWER_FD LIBRARY [unset] "
            "[set VALUE | NUMBER]...\n",
            why.c_str());
    return 2;
}

bool parse_steps(int argc, char** argv, std::vector<step>* steps, std::string* error) {
    bool profile_set = false;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "unset") {
            if (profile_set) {
                *error = "a property once set cannot be unset";
                return false;
            }
            steps->push_back({step::unset, "", 0});
        } else if (arg == "set") {
            if (i + 1 == argc) {
                *error = "set needs a VALUE";
                return false;
            }
            profile_set = true;
            steps->push_back({step::set, argv[++i], 0});
        } else {
            char* end = nullptr;
            errno = 0;
            const unsigned long long number = strtoull(arg.c_str(), &end, 10);
            if (arg.empty() || arg.find_first_not_of("0123456789") != std::string::npos ||
                errno != 0 || number > UINT32_MAX) {
                *error = "not a step: '" + arg + "'";
                return false;
            }
            steps->push_back({step::call, "", static_cast<uint32_t>(number)});
        }
    }
    return true;
}

// A process that loads foreign code: the crash of a call must end it with the signal (not in a
// handler a sanitizer runtime installed), leave no core file, and not outlive the inspector.
void prepare_process() {
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGPIPE}) {
        signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const struct rlimit output = {output_limit, output_limit};
    setrlimit(RLIMIT_FSIZE, &output);
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
}

// How much the library has written to stdout and stderr, when the inspector gave files.
class output_watch {
  public:
    // After a step: flushes what the library left in stdio's buffers, and says when either
    // file grew.
    void after_step() {
        fflush(nullptr);
        const uint64_t out = size_of(STDOUT_FILENO), err = size_of(STDERR_FILENO);
        if (out == out_ && err == err_) return;
        out_ = out;
        err_ = err;
        std::string message(1, tag_output);
        put_u64(&message, out);
        put_u64(&message, err);
        send(message);
    }

  private:
    static uint64_t size_of(int fd) {
        struct stat st;
        return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    }
    uint64_t out_ = 0, err_ = 0;
};

void refuse_load(load_refusal why, const std::string& detail) {
    std::string message(1, tag_refused_load);
    put_u8(&message, why);
    put_text(&message, detail);
    send(message);
}

bool is_file(const char* path, const struct stat& named) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && st.st_dev == named.st_dev &&
           st.st_ino == named.st_ino;
}

const char* symbol_kind(unsigned type) {
    switch (type) {
        case STT_NOTYPE:
            return "a symbol without a type";
        case STT_OBJECT:
            return "a data object";
        case STT_SECTION:
            return "a section";
        case STT_FILE:
            return "a file name";
        case STT_COMMON:
            return "a common data object";
        case STT_TLS:
            return "a thread-local variable";
        default:
            return "not a function";
    }
}

// Loads the library and finds its entry; on refusal tells the inspector why and returns null.
get_effect_stream_fn load(const std::string& path, library_image* image) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* text = dlerror();
        std::string why = text != nullptr ? text : "unknown error";
        // dlerror repeats the path first; the inspector says it once.
        if (why.compare(0, path.size() + 2, path + ": ") == 0) why.erase(0, path.size() + 2);
        refuse_load(cannot_load, why);
        return nullptr;
    }
    // Taken after the load, so that a missing file gets the loader's own message. A loader may
    // hand back an object already loaded under the same soname; this one is new, but the check
    // costs nothing.
    struct stat named;
    struct link_map* map = nullptr;
    if (stat(path.c_str(), &named) != 0) {
        refuse_load(cannot_load, strerror(errno));
        return nullptr;
    }
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
        !is_file(map->l_name, named)) {
        refuse_load(other_file, map != nullptr ? map->l_name : "");
        return nullptr;
    }
    if (!image->collect(map)) {
        refuse_load(cannot_load, "its segments are not listed by dl_iterate_phdr");
        return nullptr;
    }
    dlerror();
    void* entry = dlsym(handle, "get_effect_stream");
    if (entry == nullptr) {
        refuse_load(no_symbol, "");
        return nullptr;
    }
    Dl_info info{};
    void* found = nullptr;
    if (dladdr1(entry, &info, &found, RTLD_DL_SYMENT) == 0 || info.dli_fname == nullptr) {
        refuse_load(not_a_function, "it does not lie in any loaded file");
        return nullptr;
    }
    // dlsym also finds the symbol in a library this one needs.
    if (!is_file(info.dli_fname, named)) {
        refuse_load(borrowed_symbol, info.dli_fname);
        return nullptr;
    }
    // The symbol found at that address is the entry itself unless another shares its address.
    const ElfW(Sym)* symbol = static_cast<const ElfW(Sym)*>(found);
    if (symbol != nullptr && info.dli_sname != nullptr &&
        strcmp(info.dli_sname, "get_effect_stream") == 0) {
        const unsigned type = ELF64_ST_TYPE(symbol->st_info);
        if (type != STT_FUNC && type != STT_GNU_IFUNC) {
            refuse_load(not_a_function, symbol_kind(type));
            return nullptr;
        }
    }
    if (!image->executable(reinterpret_cast<uintptr_t>(entry))) {
        refuse_load(not_a_function, "it does not lie in executable memory");
        return nullptr;
    }
    return reinterpret_cast<get_effect_stream_fn>(entry);
}

void read_profile(const step& s) {
    if (s.kind == step::set) android::base::SetProperty(haptic::profile_key, s.value);
    // The library sees what the store returns, not what was written: host libbase returns the
    // caller's default for an empty stored value as for an unset one.
    const std::string read = android::base::GetProperty(haptic::profile_key, unset_mark);
    std::string message(1, tag_profile);
    put_u8(&message, read == unset_mark                       ? reads_unset
                     : s.kind == step::set && read == s.value ? reads_as_set
                                                              : reads_other);
    put_text(&message, read == unset_mark ? "" : read);
    send(message);
}

void refuse_record(uint32_t number, record_refusal why, uint64_t address, uint64_t size) {
    std::string message(1, tag_refused_record);
    put_u32(&message, number);
    put_u8(&message, why);
    put_u64(&message, address);
    put_u64(&message, size);
    send(message);
}

// Calls the library and copies the record, header first and then its samples, before anything
// else runs; each range is checked against the library's memory before it is read.
void ask(get_effect_stream_fn get, const library_image& image, uint32_t number) {
    const effect_stream* returned = get(number);
    const uint64_t address = reinterpret_cast<uintptr_t>(returned);
    std::string message(1, tag_record);
    put_u32(&message, number);
    if (returned == nullptr) {
        put_u8(&message, 0);
        send(message);
        return;
    }
    if (!image.readable(address, sizeof(effect_stream))) {
        refuse_record(number, record_outside, address, sizeof(effect_stream));
        return;
    }
    unsigned char raw[sizeof(effect_stream)];
    // As bytes: the record may lie off its boundary, which check reports.
    memcpy(raw, static_cast<const void*>(returned), sizeof(raw));
    effect_stream header;
    uint32_t padding = 0;
    memcpy(&header, raw, sizeof(header));
    memcpy(&padding, raw + 12, sizeof(padding));
    const uint64_t samples = reinterpret_cast<uintptr_t>(header.samples);
    const uint32_t count = header.sample_count;
    if (count != 0) {
        if (samples == 0) return refuse_record(number, samples_null, samples, count);
        if (!image.readable(samples, count)) {
            return refuse_record(number, samples_outside, samples, count);
        }
        if (count > max_samples) return refuse_record(number, too_many_samples, samples, count);
    }
    put_u8(&message, 1);
    put_u64(&message, address);
    put_u32(&message, header.id);
    put_u32(&message, count);
    put_u32(&message, header.rate_hz);
    put_u32(&message, padding);
    put_u64(&message, samples);
    const bool has_samples = count != 0;
    put_u8(&message,
           (image.writable(address, sizeof(effect_stream)) ? record_writable : 0) |
                   (has_samples && image.writable(samples, count) ? samples_writable : 0) |
                   (library_image::mapped_writable(address, sizeof(effect_stream))
                            ? record_mapped_writable
                            : 0) |
                   (has_samples && library_image::mapped_writable(samples, count)
                            ? samples_mapped_writable
                            : 0));
    if (count != 0) message.append(reinterpret_cast<const char*>(header.samples), count);
    send(message);
}

const char* machine_name() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#else
    return "unknown";
#endif
}

int run(int argc, char** argv) {
    if (argc < 3) return usage("needs ANSWER_FD and LIBRARY");
    char* end = nullptr;
    const long fd = strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || fd < 0 || fd > 1 << 20) {
        return usage(std::string("not a file descriptor: '") + argv[1] + "'");
    }
    answer_fd = static_cast<int>(fd);
    std::vector<step> steps;
    std::string error;
    if (!parse_steps(argc, argv, &steps, &error)) return usage(error);
    // dlopen searches the system's folders for a name without a slash; the user means a file.
    const std::string arg = argv[2];
    const std::string path = arg.find('/') == std::string::npos ? "./" + arg : arg;

    prepare_process();
    std::string hello(1, tag_hello);
    put_u32(&hello, wire_version);
    put_text(&hello, machine_name());
    send(hello);

    output_watch output;
    library_image image;
    const get_effect_stream_fn get = load(path, &image);
    if (get == nullptr) {
        output.after_step();
        return 0;
    }
    std::string loaded(1, tag_loaded);
    put_u64(&loaded, image.base());
    send(loaded);
    output.after_step();

    for (const step& s : steps) {
        if (s.kind == step::call) {
            ask(get, image, s.number);
        } else {
            read_profile(s);
        }
        output.after_step();
    }
    send(std::string(1, tag_done));
    return 0;
}

}  // namespace

}  // namespace haptic_loader

int main(int argc, char** argv) {
    const int status = haptic_loader::run(argc, argv);
    // _exit: the library's destructors and exit handlers are not the inspector's business, and
    // nothing the library left behind runs after the answers are complete.
    fflush(nullptr);
    _exit(status);
}
