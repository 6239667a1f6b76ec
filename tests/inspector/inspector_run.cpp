/*
 * Runs the built inspector in a child process with its output sent to files, and works out from
 * the effect library itself what that output should say. run_inspector starts the program, and
 * expect_refused builds on it to check one failing call. The library side goes through
 * record_under, which sets the profile property and then asks for a record; set_under repeats that
 * for the listed numbers, and references_of compares the sets so gathered. The property belongs to
 * the whole test process and is not put back, so a later direct question must set its own profile
 * first.
 */
#include "inspector_run.h"
#include "inspector_launcher.h"

#include <fcntl.h>
#include <math.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <android-base/properties.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include "call_inputs.h"

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool inspector_instrumented() {
    // The macro supplies its words with their trailing comma, so an empty macro still leaves a
    // valid array whose first element is the null end mark.
    const char* const launcher[] = {INSPECTOR_LAUNCHER_WORDS nullptr};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
        __has_feature(memory_sanitizer)
    return true;
#endif
#endif
    // Reached when the build itself has no sanitizer: what counts then is whether a launcher word
    // comes before the program.
    return launcher[0] != nullptr;
}

run_result run_inspector(const std::vector<std::string>& args, std::optional<std::string> columns,
                         size_t address_space, std::optional<size_t> file_size_limit) {
    // Lives until the return, so both captured files are read before the folder is removed.
    scratch_folder capture;
    const std::string out_path = capture.path() + "/out", err_path = capture.path() + "/err";
    const char* const launcher[] = {INSPECTOR_LAUNCHER_WORDS nullptr};
    // Holds bare pointers into the launcher words and args, which must stay alive until the exec.
    // The const_casts only suit execvp's signature.
    std::vector<char*> argv;
    for (const char* const* word = launcher; *word != nullptr; ++word) {
        argv.push_back(const_cast<char*>(*word));
    }
    argv.push_back(const_cast<char*>(INSPECTOR_PATH));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Not a terminal: without COLUMNS the width falls back to 80.
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // From here to the exec the child leaves with _exit, so the test process's exit handlers
        // and copied stdio buffers are not run a second time. Status 125 means the setup failed
        // and 126 that the program could not be started; both reach the caller as an ordinary exit
        // status.
        if (in < 0 || out < 0 || err < 0) _exit(125);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // Set in the child and kept across the exec, so the test process itself stays unlimited.
        if (address_space != 0) {
            const struct rlimit limit = {address_space, address_space};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        }
        if (file_size_limit) {
            // An ignored SIGXFSZ (kept across exec) turns the write past the limit into EFBIG.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {*file_size_limit, *file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        }
        if (columns) {
            setenv("COLUMNS", columns->c_str(), 1);
        } else {
            unsetenv("COLUMNS");
        }
        // Looks the first word up in PATH when it has no slash, so a launcher may be a bare
        // command name. It returns only on failure.
        execvp(argv[0], argv.data());
        _exit(126);
    }
    run_result result;
    int wait_status = 0;
    if (pid < 0 || waitpid(pid, &wait_status, 0) != pid) {
        ADD_FAILURE() << "cannot run " << INSPECTOR_PATH;
        return result;
    }
    // A normal exit leaves signal at 0, and death by a signal leaves status at -1, so a caller can
    // tell the two apart.
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline that ends the text adds no empty line, but blank lines inside it are kept:
    // "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool fits_columns(const std::string& line, size_t columns) {
    if (line.size() <= columns) return true;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        // Measures the line without this word, its surrounding blanks still counted. With 80
        // columns, a line of 100 characters that holds a path of 30 passes, since 70 are left.
        if (word.find('/') != std::string::npos && line.size() - word.size() <= columns) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> cells_of(const std::string& row) {
    std::vector<std::string> cells;
    size_t at = row.find_first_not_of(' ');
    while (at != std::string::npos) {
        // A single blank stays inside its cell: "click  8 ms  -" gives "click", "8 ms" and "-".
        size_t end = row.find("  ", at);
        cells.push_back(row.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : row.find_first_not_of(' ', end);
    }
    return cells;
}

scratch_folder::scratch_folder() {
    std::string pattern = testing::TempDir() + "haptic_inspector_test.XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern is the folder's path only
    // after this call.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make " << pattern;
    path_ = pattern;
}

scratch_folder::~scratch_folder() {
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const effect_stream* record_under(const std::string& profile, uint32_t number) {
    android::base::SetProperty(haptic::profile_key, profile);
    return get_effect_stream(number);
}

std::string duration_text(const effect_stream& stream) {
    char text[32];
    // The 1000.0 makes the division a floating-point one: 320 samples at 24000 Hz give "13.33".
    // The rate must not be 0.
    snprintf(text, sizeof(text), "%.2f", stream.sample_count * 1000.0 / stream.rate_hz);
    return text;
}

std::string rms_text(const effect_stream& stream) {
    double sum = 0;
    // Summed as a double, so a long record cannot overflow it. The record needs at least one
    // sample, or the mean below is 0 / 0.
    for (uint32_t i = 0; i < stream.sample_count; ++i) sum += stream.samples[i] * stream.samples[i];
    char text[32];
    snprintf(text, sizeof(text), "%.1f", sqrt(sum / stream.sample_count));
    return text;
}

int peak_of(const effect_stream& stream) {
    int peak = 0;
    for (uint32_t i = 0; i < stream.sample_count; ++i)
        peak = std::max(peak, abs(stream.samples[i]));
    return peak;
}

std::map<std::string, std::string> read_json(const std::string& text) {
    scratch_folder dir;
    const std::string path = dir.path() + "/document.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Python opens it.
    std::ofstream(path, std::ios::binary) << text;
    const std::string command = std::string(PYTHON3) + " " + READ_JSON_SCRIPT + " " + path;
    std::map<std::string, std::string> values;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return values;
    }
    std::string output;
    char buffer[4096];
    // Reads to the end before pclose, so the script is not left blocked on a full pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) output.append(buffer, n);
    if (pclose(pipe) != 0) ADD_FAILURE() << "Python's json refused the text:\n" << text;
    for (const std::string& line : lines_of(output)) {
        // Cuts at the first blank, so a value may hold blanks itself. Strings keep their JSON
        // quotes and escapes, which the tests must include in what they expect.
        const size_t blank = line.find(' ');
        values[line.substr(0, blank)] = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    return values;
}

std::pair<int, int> png_size(const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    std::pair<int, int> size{-1, -1};
    // On failure cairo returns a surface in an error state rather than null, so asking its status
    // and destroying it are valid either way.
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        size = {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    }
    cairo_surface_destroy(image);
    return size;
}

const std::vector<uint32_t>& listed_numbers() {
    // Tests rely on these positions: index 1 is 0x8001 and index 9 is effect 0.
    static const std::vector<uint32_t> numbers = {0x8000, 0x8001, 0x8002, 0x8003, 0x8004,
                                                  0x8005, 0x8006, 0x8007, 0x8008, 0,
                                                  1,      2,      3,      4,      5};
    return numbers;
}

void expect_refused(const bad_case& c) {
    std::string shown;
    for (const std::string& arg : c.args) shown += " '" + arg + "'";
    SCOPED_TRACE(shown);
    const run_result run = run_inspector(c.args);
    // Stops here when a signal ended the run, since a crash has no refusal to compare.
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(lines_of(run.err).size(), 1u) << run.err;
    const std::string line = lines_of(run.err)[0];
    const std::string prefix = "haptic_inspector: ";
    ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
    const std::string message = line.substr(prefix.size());
    const size_t dots = c.message.find("...");
    if (dots == std::string::npos) {
        EXPECT_EQ(message, c.message);
    } else {
        const std::string head = c.message.substr(0, dots), tail = c.message.substr(dots + 3);
        EXPECT_EQ(message.substr(0, head.size()), head);
        // Keeps head and tail from matching the same characters: "ab...bc" must not accept "abc".
        // A failure here does not stop the function, so the min below keeps the start of the tail
        // from wrapping below zero.
        EXPECT_GE(message.size(), head.size() + tail.size()) << message;
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), tail.size())), tail);
    }
}

// Written out, not read from set_names.h: a slip in the generated names fails the tests.
const char* const set_names[5] = {"fallback", "velkdef", "velksoft", "crisp", "gentle"};

std::vector<const effect_stream*> set_under(const std::string& set) {
    std::vector<const effect_stream*> records;
    for (uint32_t number : listed_numbers()) {
        records.push_back(record_under(set == "fallback" ? "x" : set, number));
    }
    return records;
}

references references_of(const std::string& set, size_t i) {
    const std::vector<const effect_stream*> current = set_under(set);
    const effect_stream* rec = current[i];
    references own, others;
    for (const char* name : set_names) {
        const std::vector<const effect_stream*> other = set_under(name);
        const bool same_set = name == set;
        // Compares the record pointers, not the samples, so a set with equal data at other
        // addresses is still searched.
        if (!same_set && other == current) continue;  // the same records under another name
        references& into = same_set ? own : others;
        for (size_t j = 0; j < other.size(); ++j) {
            if (same_set && j == i) continue;
            if (other[j] == nullptr || rec == nullptr) continue;
            // The array is compared first, so a record goes into one list at most. The sample
            // counts must agree before memcmp, which would otherwise read past the shorter array.
            if (other[j]->samples == rec->samples) {
                into.same_array.push_back({name, listed_numbers()[j]});
            } else if (other[j]->sample_count == rec->sample_count &&
                       memcmp(other[j]->samples, rec->samples, rec->sample_count) == 0) {
                into.same_samples.push_back({name, listed_numbers()[j]});
            }
        }
    }
    // Appending afterwards puts this set's own references first even when its name comes late in
    // set_names.
    own.same_array.insert(own.same_array.end(), others.same_array.begin(), others.same_array.end());
    own.same_samples.insert(own.same_samples.end(), others.same_samples.begin(),
                            others.same_samples.end());
    return own;
}

std::string references_text(const std::vector<reference>& refs, const std::string& set) {
    if (refs.empty()) return "-";
    std::string text;
    for (const reference& ref : refs) {
        char number[16];
        // Primitives are written in hex and effects in decimal, as the inspector writes them:
        // 0x8001 but 2.
        snprintf(number, sizeof(number), ref.number & 0x8000 ? "0x%x" : "%u", ref.number);
        text += (text.empty() ? "" : ",") + (ref.set == set ? "" : ref.set + ":") + number;
    }
    return text;
}
