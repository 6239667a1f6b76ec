// A snapshot: the folder of JSON files that `export --format json --all` writes, one per record
// of each of the five sets, read back into the records a library run gives, so that diff can
// compare it with a library or with another snapshot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "loading/serve.h"

namespace inspector {

// What a diff operand is, told by what it holds: a folder is taken for a snapshot, a file
// whose text starts as JSON does for a JSON file, and anything else for a library.
enum class operand_kind { library, snapshot, json_file };
operand_kind kind_of_operand(const std::string& path);

struct snapshot {
    std::string library;  // the library it was exported from, as the files record it
    // The five sets in set_names order, each under its own name (asked), with the records in
    // record_numbers() order; a record the export has no file for was not served. Records
    // that return one array share an array value, as in a loader run.
    std::vector<served_set> sets;
};

// Reads and checks a snapshot folder. False, with one line that names the file and what is
// wrong with it, for anything but a whole, consistent export.
bool read_snapshot(const std::string& folder, snapshot* out, std::string* error);

// Why a JSON file is not a snapshot: what it is (one record's export, list's JSON, not JSON
// at all) and what diff takes instead.
std::string json_file_refusal(const std::string& path);

}  // namespace inspector
