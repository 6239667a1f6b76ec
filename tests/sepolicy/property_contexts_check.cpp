// Checks property_contexts files against a compiled binary policy, as the platform build does
// before it installs them: each line is "NAME CONTEXT [exact|prefix [TYPE [VALUE...]]]", no name
// is given twice, and each context is one libsepol accepts for the policy, whose type is a
// property type (it carries the property_type attribute). The compiler never sees these files,
// so without this a context naming a type the policy lacks would only fail on a device, where
// init labels the property with nothing it can grant. And one of the files must label the
// property the library reads (its key from call_inputs.h) as an exact string: a misspelt name
// leaves the property with the platform's label, which the vibrator HAL may not read, so it
// would play the default profile's waveforms whatever the setting.
//
// Usage: property_contexts_check POLICY_FILE PROPERTY_CONTEXTS...
// Prints one line per fault, FILE:LINE: message (libsepol adds its own lines), and exits 1 on
// any; exits 2 when the policy cannot be read.

#include <sepol/context.h>
#include <sepol/context_record.h>
#include <sepol/handle.h>
#include <sepol/policydb.h>
#include <sepol/policydb/policydb.h>

#include "call_inputs.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The value types a property can be declared with; "enum" is followed by its values.
const std::set<std::string> kValueTypes = {"string", "bool", "int", "uint",
                                           "double", "size", "enum"};

struct Policy {
    sepol_handle_t* handle = nullptr;
    sepol_policydb_t* db = nullptr;
    ~Policy() {
        if (db != nullptr) sepol_policydb_free(db);
        if (handle != nullptr) sepol_handle_destroy(handle);
    }
};

bool read_policy(const char* path, Policy* policy) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    sepol_policy_file_t* policy_file = nullptr;
    policy->handle = sepol_handle_create();
    bool read = policy->handle != nullptr && sepol_policy_file_create(&policy_file) == 0 &&
                sepol_policydb_create(&policy->db) == 0;
    if (read) {
        sepol_policy_file_set_fp(policy_file, file);
        sepol_policy_file_set_handle(policy_file, policy->handle);
        read = sepol_policydb_read(policy->db, policy_file) == 0;
    }
    sepol_policy_file_free(policy_file);
    std::fclose(file);
    if (!read) std::fprintf(stderr, "%s: not a binary policy libsepol can read\n", path);
    return read;
}

// Empty when the context is valid; otherwise what is wrong with it.
std::string context_fault(const Policy& policy, const std::string& text) {
    sepol_context_t* context = nullptr;
    if (sepol_context_from_string(policy.handle, text.c_str(), &context) != 0) {
        return "context " + text + " is not of the form user:role:type:level";
    }
    std::string fault;
    const std::string type = sepol_context_get_type(context);
    const policydb_t& db = policy.db->p;
    const auto* datum =
            static_cast<const type_datum_t*>(hashtab_search(db.p_types.table, type.c_str()));
    const auto* property_type = static_cast<const type_datum_t*>(
            hashtab_search(db.p_types.table, const_cast<char*>("property_type")));
    if (sepol_context_check(policy.handle, policy.db, context) != 0) {
        fault = "context " + text + " is not valid in the policy";
        if (type.empty()) {
            fault += " (it names no type)";
        } else if (datum == nullptr) {
            fault += " (no type " + type + ")";
        } else if (datum->flavor == TYPE_ATTRIB) {
            fault += " (" + type + " is an attribute)";
        }
    } else if (datum == nullptr || property_type == nullptr ||
               !ebitmap_get_bit(&db.type_attr_map[datum->s.value - 1],
                                property_type->s.value - 1)) {
        fault = "context " + text + ": type " + type +
                " is not a property type (no property_type attribute)";
    }
    sepol_context_free(context);
    return fault;
}

// Checks one file; returns the number of faults it printed. Sets *labels_profile when a line
// gives the profile key an exact string label.
int check_file(const Policy& policy, const char* path, bool* labels_profile) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return 1;
    }
    int faults = 0;
    std::map<std::string, int> first_line;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.empty() || fields[0][0] == '#') continue;
        auto fault = [&](const std::string& message) {
            std::fprintf(stderr, "%s:%d: %s\n", path, number, message.c_str());
            ++faults;
        };
        if (fields.size() < 2) {
            fault("\"" + fields[0] + "\" has no context");
            continue;
        }
        if (fields[0] == haptic::profile_key && fields.size() > 3 && fields[2] == "exact" &&
            fields[3] == "string") {
            *labels_profile = true;
        }
        auto [seen, added] = first_line.emplace(fields[0], number);
        if (!added) {
            fault(fields[0] + " is given twice (first on line " + std::to_string(seen->second) +
                  ")");
        }
        const std::string context = context_fault(policy, fields[1]);
        if (!context.empty()) fault(context);
        if (fields.size() > 2 && fields[2] != "exact" && fields[2] != "prefix") {
            fault("match \"" + fields[2] + "\" is neither exact nor prefix");
        }
        if (fields.size() > 3 && kValueTypes.count(fields[3]) == 0) {
            fault("value type \"" + fields[3] + "\" is not one of string, bool, int, uint, " +
                  "double, size, enum");
        } else if (fields.size() > 4 && fields[3] != "enum") {
            fault("only an enum lists values after its type");
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s POLICY_FILE PROPERTY_CONTEXTS...\n", argv[0]);
        return 2;
    }
    Policy policy;
    if (!read_policy(argv[1], &policy)) return 2;
    int faults = 0;
    bool labels_profile = false;
    for (int i = 2; i < argc; ++i) faults += check_file(policy, argv[i], &labels_profile);
    if (!labels_profile) {
        std::fprintf(stderr,
                     "no line labels %s, the property the library reads, as an exact string\n",
                     haptic::profile_key);
        ++faults;
    }
    return faults == 0 ? 0 : 1;
}
