/*
 * Reads a folder of exported JSON files back into served sets, and tells apart the kinds of
 * operand a path can be. Data passes through three stages: each file is parsed and checked against
 * the place its name gives it, the files are then checked against one another, and last the
 * records that share an array are joined and numbered. The stages hand on a map from place to
 * file, in which a missing key means no file. Later stages index by place without checking again,
 * so the order matters. Failures come back as false with one line of text, built up from the inner
 * helper to the outer caller.
 */
#include "loading/snapshot.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include <nlohmann/json.hpp>

#include "model/records.h"
#include "model/set_name_list.h"

namespace inspector {

namespace {

using json = nlohmann::json;

// Ends the refusals of both read_snapshot and json_file_refusal, so it has to read well after a
// semicolon, inside brackets and after "and".
constexpr char how_to_make[] =
        "a snapshot is the folder that export --format json --all --out DIR writes";

// Appends to text, so callers pass an empty string. The limit is tested before each read and not
// applied to it: with 4096, one read may still bring up to 65536 bytes. The limit therefore stops
// further reading but does not cap the size of the result.
bool read_text(const std::string& path, size_t limit, std::string* text, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot be read: ") + strerror(errno);
        return false;
    }
    char buffer[65536];
    // Starts at 0 so that a loop that never runs counts as success. After the loop, 0 means end of
    // file, a positive value that the limit was reached, and a negative one a failed read.
    ssize_t n = 0;
    while (text->size() < limit && (n = read(fd, buffer, sizeof(buffer))) > 0) {
        text->append(buffer, static_cast<size_t>(n));
    }
    // Saved before close, which may set errno itself and so change the reason reported.
    const int read_errno = errno;
    close(fd);
    if (n < 0) {
        *error = std::string("cannot be read: ") + strerror(read_errno);
        return false;
    }
    return true;
}

// Finds why a text is not JSON: a reader that keeps nothing but the parser's message. (The
// clang builds have no exceptions, so parse errors come here rather than thrown.)
struct parse_error_reader : nlohmann::json_sax<json> {
    // Filled by parse_error alone. The other handlers return true just to keep the parser going
    // until it reaches the fault.
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the parse, so the message is that of the first error.
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        message = e.what();
        return false;
    }
};

// Parses a whole JSON text. A repeated key is refused: a reader would settle it silently, and
// the last value would win.
bool parse(const std::string& text, json* doc, std::string* error) {
    // One set of keys per object now open, innermost last. In {"set": {"name": 1}, "name": 2} the
    // inner "name" goes into a set that is dropped at the closing brace, so the outer one is no
    // repeat.
    std::vector<std::set<std::string>> keys;
    std::string repeated;
    // The parser calls this as it goes. Keys arrive only between an object's start and end, so
    // keys.back() exists whenever it is used. Once a repeat is found, the test of repeated.empty()
    // skips the insert, and the first repeat is the one reported.
    auto note = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == json::parse_event_t::key && repeated.empty() &&
                   !keys.back().insert(parsed.get<std::string>()).second) {
            repeated = parsed.get<std::string>();
        }
        // Returning false here would make the parser drop the value from the document, so a repeat
        // is remembered and refused after the parse instead.
        return true;
    };
    *doc = json::parse(text, note, false);
    // With exceptions turned off, a failed parse gives a discarded value without a reason. The
    // text is parsed a second time, on this path alone, to get the message. A syntax error is thus
    // reported ahead of a repeated key.
    if (doc->is_discarded()) {
        parse_error_reader reader;
        json::sax_parse(text, &reader);
        // "[json.exception.parse_error.101] parse error at line 3, column 1: ...": the part
        // after the tag.
        const size_t tag_end = reader.message.find("] ");
        *error = "not valid JSON (" +
                 (tag_end == std::string::npos ? reader.message
                                               : reader.message.substr(tag_end + 2)) +
                 ")";
        return false;
    }
    if (!repeated.empty()) {
        *error = "the key \"" + repeated + "\" appears twice in one object";
        return false;
    }
    return true;
}

// A value's type in the words of a message.
std::string type_of(const json& value) {
    switch (value.type()) {
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        case json::value_t::string:
            return "text";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::null:
            return "null";
        // Integers, unsigned integers and floats all come here; the parser keeps them as separate
        // types, but a message need not.
        default:
            return "a number";
    }
}

// The integer at key, within lo..hi; false with why otherwise.
bool integer_at(const json& object, const char* key, int64_t lo, int64_t hi, int64_t* value,
                std::string* why) {
    const auto found = object.find(key);
    if (found == object.end()) {
        *why = std::string("it has no \"") + key + "\"";
        return false;
    }
    if (!found->is_number_integer()) {
        *why = std::string("\"") + key + "\" is " + type_of(*found) + ", not an integer";
        return false;
    }
    // The parser stores non-negative integers as unsigned. Those are compared as uint64_t first,
    // because 18446744073709551615 read as int64_t would be -1 and could pass a signed upper
    // bound. The cast of hi needs hi to be 0 or more, as it is in each call here.
    const bool fits = found->is_number_unsigned()
                              ? found->get<uint64_t>() <= static_cast<uint64_t>(hi)
                              : found->get<int64_t>() >= lo && found->get<int64_t>() <= hi;
    // The second test applies lo to unsigned values, which the line above held against hi alone: a
    // rate of 0 with lo 1 is refused here. It runs only when fits is true, so the conversion to
    // int64_t cannot wrap.
    if (!fits || found->get<int64_t>() < lo) {
        *why = std::string("\"") + key + "\" is " + found->dump() + ", outside " +
               std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    *value = found->get<int64_t>();
    return true;
}

// The value at key if the given is_... test holds for it, else null with why set. The pointer
// leads into object, so it is good only while that document lives and is not changed.
const json* typed_at(const json& object, const char* key, bool (json::*is)() const noexcept,
                     const char* type, std::string* why) {
    const auto found = object.find(key);
    if (found == object.end()) {
        *why = std::string("it has no \"") + key + "\"";
        return nullptr;
    }
    if (!((*found).*is)()) {
        *why = std::string("\"") + key + "\" is " + type_of(*found) + ", not " + type;
        return nullptr;
    }
    return &*found;
}

// A record's place in the snapshot: set index * 15 + index in record_numbers().
using place = size_t;

// Gives record_numbers().size() for a number that is in no set; callers must test for that before
// they build a place from it.
size_t number_index(uint32_t number) {
    const std::vector<uint32_t>& numbers = record_numbers();
    return static_cast<size_t>(std::find(numbers.begin(), numbers.end(), number) - numbers.begin());
}

// Undoes the place arithmetic: with 15 numbers, place 33 is set 2 (33 / 15) and index 3 (33 % 15).
// read_snapshot builds its table of accepted file names from this, so a change here changes which
// files are accepted.
std::string place_name(place p) {
    const size_t count = record_numbers().size();
    return set_names[p / count] + "_" + file_stem(record_numbers()[p % count]) + ".json";
}

// One file of the folder, checked on its own.
struct record_file {
    // Both this and description are compared across files by read_snapshot; one file alone cannot
    // show that they are consistent.
    std::string library;
    std::optional<std::string> set_name;  // null in the file when the set has no name
    std::string description;
    record rec;
    // Places named by the file's two lists, not yet known to have files. Both stay empty for a
    // record that was not served.
    std::vector<place> same_array, same_samples;
};

// Turns one list of {"set", "number"} items into places. For a file of set 1, an item with a null
// set and the number at index 4 gives 1 * 15 + 4 = 19. Whether that place holds a record is left
// to join_arrays, which has all the files at hand.
bool read_references(const json& doc, const char* key, size_t own_set, const std::string& own_name,
                     std::vector<place>* out, std::string* why) {
    const json* list = typed_at(doc, key, &json::is_array, "a list", why);
    if (list == nullptr) return false;
    for (const json& item : *list) {
        const std::string what = std::string("an item of \"") + key + "\"";
        if (!item.is_object()) {
            *why = what + " is " + type_of(item) + ", not an object";
            return false;
        }
        size_t set = own_set;
        const auto name = item.find("set");
        if (name == item.end() || !(name->is_null() || name->is_string())) {
            *why = what + " has no \"set\" (a set name, or null for its own set)";
            return false;
        }
        // A set's own name means the same as null, so set keeps own_set and no lookup is needed.
        if (name->is_string() && name->get<std::string>() != own_name) {
            const auto known =
                    std::find(set_names.begin(), set_names.end(), name->get<std::string>());
            if (known == set_names.end()) {
                *why = what + " names the set " + name->dump() + ", which is none of the five";
                return false;
            }
            set = static_cast<size_t>(known - set_names.begin());
        }
        int64_t number = 0;
        std::string number_why;
        // The order matters: number is cast and looked up only once integer_at has put it within
        // 32 bits. If it is an integer but in no set, number_why is still empty and the message
        // leaves out the bracketed reason.
        if (!integer_at(item, "number", 0, UINT32_MAX, &number, &number_why) ||
            number_index(static_cast<uint32_t>(number)) == record_numbers().size()) {
            *why = what + " names no record of a set" +
                   (number_why.empty() ? "" : " (" + number_why + ")");
            return false;
        }
        out->push_back(set * record_numbers().size() + number_index(static_cast<uint32_t>(number)));
    }
    return true;
}

// Checks one record's file: where its name places it, what it must hold there.
bool read_record_file(const std::string& path, place where, record_file* out, std::string* why) {
    std::string text;
    json doc;
    if (!read_text(path, SIZE_MAX, &text, why) || !parse(text, &doc, why)) return false;
    if (!doc.is_object()) {
        *why = "it holds " + type_of(doc) + ", not one record's object";
        return false;
    }
    const size_t count = record_numbers().size();
    const size_t set_index = where / count;
    const uint32_t expected = record_numbers()[where % count];
    const json* library = typed_at(doc, "library", &json::is_string, "text", why);
    const json* set = typed_at(doc, "set", &json::is_object, "an object", why);
    if (library == nullptr || set == nullptr) return false;
    out->library = *library;
    const auto name = set->find("name");
    const auto description = set->find("description");
    if (name == set->end() || !(name->is_null() || name->is_string()) ||
        description == set->end() || !description->is_string()) {
        *why = "its \"set\" lacks a \"name\" (text or null) or a \"description\" (text)";
        return false;
    }
    // A null name leaves set_name unset, which is allowed: the library may serve a set that
    // matches no name. The description must still show which name was asked.
    if (name->is_string()) out->set_name = name->get<std::string>();
    out->description = *description;
    // Written with --all, the set was asked by its own name: 'crisp (profile "crisp")'.
    if (out->description.find("(profile \"" + set_names[set_index] + "\"") == std::string::npos) {
        *why = "its set, " + description->dump() + ", was not asked by the name " +
               set_names[set_index] + ", as export --all asks it";
        return false;
    }
    if (out->set_name && *out->set_name != set_names[set_index]) {
        *why = "its set is named " + name->dump() + ", but its file name says " +
               set_names[set_index];
        return false;
    }
    int64_t value = 0;
    if (!integer_at(doc, "number", 0, UINT32_MAX, &value, why)) return false;
    if (value != expected) {
        *why = "it holds the number " + std::to_string(value) + ", but its file name says " +
               format_number(expected);
        return false;
    }
    record& rec = out->rec;
    rec.number = expected;
    const json* served = typed_at(doc, "served", &json::is_boolean, "true or false", why);
    if (served == nullptr) return false;
    rec.served = *served;
    // A record that was not served needs no further fields, and any present are not looked at. Its
    // samples and reference lists stay empty.
    if (!rec.served) return true;
    if (!integer_at(doc, "record_id", 0, UINT32_MAX, &value, why)) return false;
    rec.record_id = static_cast<uint32_t>(value);
    // The lower bound is 1 because a loader run also refuses a rate of 0 Hz, and a snapshot stands
    // in for such a run.
    if (!integer_at(doc, "rate_hz", 1, UINT32_MAX, &value, why)) return false;
    rec.rate_hz = static_cast<uint32_t>(value);
    int64_t sample_count = 0;
    if (!integer_at(doc, "sample_count", 0, UINT32_MAX, &sample_count, why)) return false;
    const json* samples = typed_at(doc, "samples", &json::is_array, "a list", why);
    if (samples == nullptr) return false;
    // Catches a samples list that was edited or cut short without its count. The cast is lossless,
    // since integer_at has already ruled out a negative count.
    if (static_cast<uint64_t>(sample_count) != samples->size()) {
        *why = "\"sample_count\" is " + std::to_string(sample_count) + ", but \"samples\" holds " +
               std::to_string(samples->size());
        return false;
    }
    rec.samples.reserve(samples->size());
    for (size_t i = 0; i < samples->size(); ++i) {
        const json& sample = (*samples)[i];
        // A float such as 1.0 is refused even though its value is whole. Non-negative samples are
        // compared unsigned, so a huge number cannot wrap into the range; the narrowing to int8_t
        // below relies on this test.
        const bool fits = sample.is_number_integer() &&
                          (sample.is_number_unsigned()
                                   ? sample.get<uint64_t>() <= 127
                                   : sample.get<int64_t>() >= -128 && sample.get<int64_t>() <= 127);
        if (!fits) {
            *why = "sample " + std::to_string(i) + " is " + sample.dump() +
                   ", not an integer in -128..127";
            return false;
        }
        rec.samples.push_back(static_cast<int8_t>(sample.get<int>()));
    }
    return read_references(doc, "same_array_as", set_index, set_names[set_index], &out->same_array,
                           why) &&
           read_references(doc, "same_samples_as", set_index, set_names[set_index],
                           &out->same_samples, why);
}

// The arrays of the snapshot: records joined when a file lists another as the same array.
struct arrays {
    // A forest in which each place points towards the root of its class, and a root points to
    // itself. After join(0, 15) and join(15, 30), places 0, 15 and 30 all have the root 30.
    std::vector<place> parent;
    explicit arrays(size_t size) : parent(size) { std::iota(parent.begin(), parent.end(), 0); }
    // Shortens the path as it climbs, so even a lookup writes to parent. Roots move as classes are
    // joined; compare or number them only after the last join.
    place root(place p) {
        while (parent[p] != p) p = parent[p] = parent[parent[p]];
        return p;
    }
    // Joining two places already in one class sets a root to itself and changes nothing, so
    // repeated joins and joins from both sides do no harm.
    void join(place a, place b) { parent[root(a)] = root(b); }
};

// Joins what the files say share an array, checking that what they say can be so.
bool join_arrays(const std::map<place, record_file>& files, arrays* joined_arrays,
                 std::string* why) {
    const size_t count = record_numbers().size();
    // Null both for a place without a file and for a record that was not served; the checks below
    // treat the two alike. The pointer leads into files, which is not changed here.
    auto served = [&](place p) {
        const auto found = files.find(p);
        return found != files.end() && found->second.rec.served ? &found->second.rec : nullptr;
    };
    for (const auto& [p, file] : files) {
        for (place other : file.same_array) {
            const record* there = served(other);
            if (there == nullptr) {
                *why = place_name(p) + " gives " + place_name(other) +
                       " as the same array, but the snapshot has no such record";
                return false;
            }
            // One array has one content, so a difference means that an edit reached some of its
            // records but not the others.
            if (there->samples != file.rec.samples) {
                *why = place_name(p) + " gives " + place_name(other) +
                       " as the same array, but their samples differ (edit every record of "
                       "one array alike)";
                return false;
            }
            joined_arrays->join(p, other);
        }
    }
    // Export leaves out of a record's lists every other set that serves the very same records
    // (the same addresses), as list does. Any other set's records with equal samples are
    // listed; one that is not tells such a set, whose records are then the same arrays.
    auto listed = [&](const record_file& file, place other) {
        // Both lists count, since an equal record of another set is put in one or the other
        // depending on whether it is the same array.
        return std::count(file.same_array.begin(), file.same_array.end(), other) != 0 ||
               std::count(file.same_samples.begin(), file.same_samples.end(), other) != 0;
    };
    for (size_t s = 0; s < set_names.size(); ++s) {
        // Goes through ordered pairs: (s, t) reads the lists in the files of s, and (t, s) those
        // in the files of t. Either one is enough to join the two sets.
        for (size_t t = 0; t < set_names.size(); ++t) {
            if (s == t) continue;
            bool same_set = false;
            // Looks for a first hint, a record of s with the same samples as one of t that its
            // file does not list. If index 2 of sets 0 and 3 are equal and the file at place 2
            // does not list place 47, set 3 becomes a candidate.
            for (size_t i = 0; i < count && !same_set; ++i) {
                const record* mine = served(s * count + i);
                if (mine == nullptr) continue;
                for (size_t j = 0; j < count && !same_set; ++j) {
                    const record* theirs = served(t * count + j);
                    same_set = theirs != nullptr && theirs->samples == mine->samples &&
                               !listed(files.at(s * count + i), t * count + j);
                }
            }
            // Such a set is never listed, and its records are those of this set. Short of
            // that, two records are equal by an edit that made them so, and are not one array.
            for (size_t i = 0; i < count && same_set; ++i) {
                const record* mine = served(s * count + i);
                const record* theirs = served(t * count + i);
                // The hint holds only if the sets agree at every index: served in both or in
                // neither, with equal samples. One mismatch clears same_set, which also ends the
                // loop.
                same_set = (mine == nullptr) == (theirs == nullptr) &&
                           (mine == nullptr || mine->samples == theirs->samples);
                // Uses find, not at, because a record that was not served may have no file. Any
                // mention of set t in either list rules the pair out.
                const auto file = files.find(s * count + i);
                for (size_t j = 0; j < count && same_set && file != files.end(); ++j) {
                    same_set = !listed(file->second, t * count + j);
                }
            }
            if (!same_set) continue;
            for (size_t i = 0; i < count; ++i) {
                // Records that were not served stay in classes of their own. One served in s is
                // served in t as well, as the loop above has checked.
                if (served(s * count + i) != nullptr) {
                    joined_arrays->join(s * count + i, t * count + i);
                }
            }
        }
    }
    return true;
}

}  // namespace

operand_kind kind_of_operand(const std::string& path) {
    struct stat info;
    // A path that stat cannot find counts as a library, so this function has no failure of its own
    // to report.
    if (stat(path.c_str(), &info) != 0) return operand_kind::library;
    if (S_ISDIR(info.st_mode)) return operand_kind::snapshot;
    std::string start, error;
    // The file type is tested before the file is opened, since opening a pipe could block. An
    // unreadable file also counts as a library.
    if (!S_ISREG(info.st_mode) || !read_text(path, 4096, &start, &error)) {
        return operand_kind::library;
    }
    // Skips the four characters JSON allows as white space. Only an opening brace or bracket
    // counts, so a file holding a bare JSON number or string is taken for a library, as is one
    // that is empty or blank as far as it was read.
    const size_t first = start.find_first_not_of(" \t\r\n");
    return first != std::string::npos && (start[first] == '{' || start[first] == '[')
                   ? operand_kind::json_file
                   : operand_kind::library;
}

// Writes to out only after the last check, so a false return leaves it as it was.
bool read_snapshot(const std::string& folder, snapshot* out, std::string* error) {
    const std::string lead = "snapshot " + folder + ": ";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        *error = lead + "cannot be read: " + strerror(errno);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Other files in the folder are ignored. The size must exceed 5, so a file named just
        // ".json" is ignored too.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
            names.push_back(name);
        }
    }
    closedir(dir);
    // readdir gives no set order; sorting makes the same folder report the same file first each
    // time.
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        *error = folder + " is a folder that holds no JSON files, not a library or a snapshot (" +
                 how_to_make + ")";
        return false;
    }

    const size_t count = record_numbers().size();
    std::map<std::string, place> places;
    for (place p = 0; p < set_names.size() * count; ++p) places[place_name(p)] = p;
    std::map<place, record_file> files;
    for (const std::string& name : names) {
        const auto found = places.find(name);
        // An unknown name is refused and not skipped: if it were skipped, a misspelt file would
        // leave its record looking as if it had not been served.
        if (found == places.end()) {
            *error = lead + name +
                     " is not a file of a whole export: export --all names each "
                     "SET_FAMILY_ID_NAME.json, SET one of the five sets, e.g. "
                     "velkdef_primitive_1_click.json";
            return false;
        }
        record_file file;
        std::string why;
        if (!read_record_file(folder + "/" + name, found->second, &file, &why)) {
            *error = lead + name + ": " + why;
            return false;
        }
        files[found->second] = std::move(file);
    }

    std::vector<std::string> absent;
    for (size_t s = 0; s < set_names.size(); ++s) {
        // The first file at or after the set's start belongs to the set only if it comes before
        // the next set's start. For set 1 that is a place from 15 to 29. One file is enough; other
        // places without a file count as not served.
        const auto first = files.lower_bound(s * count);
        if (first == files.end() || first->first >= (s + 1) * count) {
            absent.push_back(set_names[s]);
        }
    }
    if (!absent.empty()) {
        *error = lead + "it holds no record of the set" + (absent.size() > 1 ? "s " : " ") +
                 joined(absent) + "; " + how_to_make + ", for all five sets";
        return false;
    }
    // One library's export, and one description of each set in all its files.
    const record_file& first = files.begin()->second;
    std::vector<const record_file*> set_first(set_names.size(), nullptr);
    for (const auto& [p, file] : files) {
        if (file.library != first.library) {
            *error = lead + place_name(p) + " was exported from " + file.library + ", but " +
                     place_name(files.begin()->first) + " from " + first.library;
            return false;
        }
        // A reference to the pointer, so that setting head fills set_first. The first file of each
        // set becomes the one the rest of the set is compared with.
        const record_file*& head = set_first[p / count];
        if (head == nullptr) head = &file;
        if (file.description != head->description || file.set_name != head->set_name) {
            *error = lead + place_name(p) + " gives its set as \"" + file.description +
                     "\", but another file of the set as \"" + head->description + "\"";
            return false;
        }
    }

    arrays shared(set_names.size() * count);
    std::string why;
    if (!join_arrays(files, &shared, &why)) {
        *error = lead + why;
        return false;
    }
    out->library = first.library;
    out->sets.clear();
    for (size_t s = 0; s < set_names.size(); ++s) {
        served_set set;
        // set_first has no null left, because a set without files was refused above. A set with no
        // name gets an empty one here, while asked still tells which set it is.
        set.name = set_first[s]->set_name.value_or("");
        set.asked = set_names[s];
        set.description = set_first[s]->description;
        for (size_t i = 0; i < count; ++i) {
            const place p = s * count + i;
            const auto found = files.find(p);
            record rec;
            // Copies the record and leaves files whole, as first and set_first still point into
            // it.
            if (found != files.end()) rec = found->second.rec;
            // The array value is the class root plus one, so it is never 0: records 0 and 15
            // joined under root 15 both get 16. These values compare within one snapshot only, not
            // with addresses from a loader run or another snapshot.
            rec.number = record_numbers()[i];
            // An array is its class of records; the record's own place is not in the files.
            rec.array = rec.address = shared.root(p) + 1;
            set.records.push_back(std::move(rec));
        }
        out->sets.push_back(std::move(set));
    }
    return true;
}

std::string json_file_refusal(const std::string& path) {
    const std::string instead =
            ": diff takes a library or a snapshot, and " + std::string(how_to_make);
    std::string text, why;
    json doc;
    if (!read_text(path, SIZE_MAX, &text, &why)) return path + " " + why;
    if (!parse(text, &doc, &why)) return path + " is " + why + instead;
    // Tested before "records" so that a single record's file is told from a list by the two keys
    // it must hold.
    if (doc.is_object() && doc.contains("samples") && doc.contains("number")) {
        std::string which;
        const json& number = doc["number"];
        // doc is not const, so a missing "set" is added here as null and then fails is_object
        // below. The reference number stays good, as adding a key to this object type moves no
        // other value.
        const json& set = doc["set"];
        // Checked before the narrowing to uint32_t. If the number does not fit, which stays empty
        // and the message does not name the record.
        if (number.is_number_unsigned() && number.get<uint64_t>() <= UINT32_MAX) {
            const bool named = set.is_object() && set.contains("name") && set["name"].is_string();
            which = ", " + (named ? set["name"].get<std::string>() + " " : std::string()) +
                    format_number(number.get<uint32_t>()) + " " +
                    platform_name(number.get<uint32_t>());
        }
        return path + " is one record's export" + which + ", not a snapshot" + instead;
    }
    if (doc.is_object() && doc.contains("records")) {
        return path + " is list's JSON, one set's figures without their samples, not a snapshot" +
               instead;
    }
    return path + " is JSON, but no export of the inspector's" + instead;
}

}  // namespace inspector
