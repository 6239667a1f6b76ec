// Running the built inspector as a user would, and reading back what it printed.
#pragma once

#include <stdint.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "effect_stream.h"

struct run_result {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    int signal = 0;   // the signal that ended it, if one did
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the inspector with args. columns: the COLUMNS variable to give it (unset when none);
// address_space: a limit on its address space in bytes (0: none); file_size_limit: the largest
// file it may write, in bytes (a write past it fails with EFBIG).
run_result run_inspector(const std::vector<std::string>& args,
                         std::optional<std::string> columns = std::nullopt,
                         size_t address_space = 0,
                         std::optional<size_t> file_size_limit = std::nullopt);

// Whether the inspector runs instrumented (sanitizers, or valgrind as its launcher), which
// reserves address space of its own and slows it.
bool inspector_instrumented();

std::vector<std::string> lines_of(const std::string& text);

// Whether line fits columns, as text output must: a path is never cut, so a line may run past
// the edge by one blank-free word that holds a '/' (a long build folder's library path).
bool fits_columns(const std::string& line, size_t columns);

// A bad input and how it must be refused: the exit status and the one line on standard error,
// after "haptic_inspector: " ("..." stands for any text), with nothing on standard output.
struct bad_case {
    std::vector<std::string> args;
    int status;
    std::string message;
};

void expect_refused(const bad_case& c);

// Splits a row of the list command's table at runs of two or more blanks.
std::vector<std::string> cells_of(const std::string& row);

// A fresh folder for one test's files, removed with its contents when it goes.
class scratch_folder {
  public:
    scratch_folder();
    ~scratch_folder();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// What the library returns for number with the profile property set to profile, asked in
// this process.
const effect_stream* record_under(const std::string& profile, uint32_t number);

// The library's figures in the inspector's format: duration "16.38", RMS "55.4".
std::string duration_text(const effect_stream& stream);
std::string rms_text(const effect_stream& stream);
int peak_of(const effect_stream& stream);

// A JSON text read with Python's json module (read_json.py), flattened: "records.9.peak" ->
// "126", "records#" -> "15". Adds a failure when Python refuses the text.
std::map<std::string, std::string> read_json(const std::string& text);

// A PNG file's width and height, decoded whole (through cairo's libpng reader); -1, -1 when
// it is not one.
std::pair<int, int> png_size(const std::string& path);

// The fifteen numbers in the order the inspector lists them.
const std::vector<uint32_t>& listed_numbers();

// The five sets, in the order the inspector names and lists them.
extern const char* const set_names[5];

// The records of a set as this process gets them from the library: the set's name as the
// profile value, "x" (a value of no set) for the fallback set.
std::vector<const effect_stream*> set_under(const std::string& set);

// Another record that returns the same array as a record, or equal samples in another array.
struct reference {
    std::string set;
    uint32_t number;
};
struct references {
    std::vector<reference> same_array, same_samples;
};

// The sharing the inspector must give for record i (in listed_numbers() order) of the real
// library's set, worked out here from the pointers and samples the library returns: other
// records of this set first, then those of the other sets in their order. A set that serves
// the very records of this one is not another set.
references references_of(const std::string& set, size_t i);

// refs as list and show write them: "0x8001,2,crisp:5", "-" for none.
std::string references_text(const std::vector<reference>& refs, const std::string& set);
