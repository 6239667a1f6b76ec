// Checks contexts files against a compiled binary policy, as the platform build does before it
// installs them. The compiler never sees these files, so without this a context naming a type
// the policy lacks would only fail on a device, where init labels the property or the file
// with nothing it can grant.
//
// Usage: property_contexts_check property POLICY PROPERTY_CONTEXTS...
//          each line is "NAME CONTEXT [exact|prefix [TYPE [VALUE...]]]", no name given twice,
//          each context valid in the policy with a property type
//        property_contexts_check file POLICY FILE_CONTEXTS...
//          each line is "PATH [-FILE_KIND] CONTEXT", no path given twice, each context valid
//          with a file type (or <<none>>)
//        property_contexts_check profile POLICY PROPERTY_CONTEXTS...
//          one line labels the property the library reads (its key from call_inputs.h) as an
//          exact string, and the whole policy lets the HAL read and the settings app set its
//          type (profile_access.h); a misspelt name leaves the property with the platform's
//          label, which the HAL may not read, so it would play the default profile whatever
//          the setting
// Prints one line per fault, FILE:LINE: message (libsepol adds its own lines), and exits 1 on
// any; exits 2 on a usage error or when the policy cannot be read.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "call_inputs.h"
#include "policy_queries.h"
#include "profile_access.h"

namespace {

using sepolicy::Policy;
using Fields = std::vector<std::string>;
using Fault = std::function<void(const std::string&)>;

// The value types a property can be declared with; "enum" is followed by its values.
const std::set<std::string> kValueTypes = {"string", "bool", "int", "uint",
                                           "double", "size", "enum"};
// The kinds of file a file_contexts line may be limited to.
const std::set<std::string> kFileKinds = {"--", "-d", "-c", "-b", "-s", "-l", "-p"};

// Calls check on the fields of each line that is no comment or blank, with its number and a
// fault printer that gives the file and line; returns the number of faults printed, or 1 when
// the file cannot be read.
int for_each_line(const char* path,
                  const std::function<void(const Fields&, int, const Fault&)>& check) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return 1;
    }
    int faults = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        Fields fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.empty() || fields[0][0] == '#') continue;
        check(fields, number, [&](const std::string& message) {
            std::fprintf(stderr, "%s:%d: %s\n", path, number, message.c_str());
            ++faults;
        });
    }
    return faults;
}

// Faults of a name or path given twice in one file.
class Seen {
  public:
    void check(const std::string& key, int line, const Fault& fault) {
        auto [seen, added] = first_line_.emplace(key, line);
        if (!added) {
            fault(key + " is given twice (first on line " + std::to_string(seen->second) + ")");
        }
    }

  private:
    std::map<std::string, int> first_line_;
};

int check_property_file(const Policy& policy, const char* path) {
    Seen seen;
    return for_each_line(path, [&](const Fields& fields, int line, const Fault& fault) {
        if (fields.size() < 2) {
            fault("\"" + fields[0] + "\" has no context");
            return;
        }
        seen.check(fields[0], line, fault);
        const std::string context =
                sepolicy::context_fault(policy, fields[1], "property_type", "property type");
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
    });
}

int check_file_contexts(const Policy& policy, const char* path) {
    Seen seen;
    return for_each_line(path, [&](const Fields& fields, int line, const Fault& fault) {
        if (fields.size() < 2 || fields.size() > 3) {
            fault("\"" + fields[0] + "\" is not PATH [-FILE_KIND] CONTEXT");
            return;
        }
        if (fields[0][0] != '/') fault("path " + fields[0] + " does not start with /");
        if (fields.size() == 3 && kFileKinds.count(fields[1]) == 0) {
            fault("file kind \"" + fields[1] + "\" is not one of --, -d, -c, -b, -s, -l, -p");
        }
        seen.check(fields.size() == 3 ? fields[0] + " " + fields[1] : fields[0], line, fault);
        if (fields.back() != "<<none>>") {
            const std::string context =
                    sepolicy::context_fault(policy, fields.back(), "file_type", "file type");
            if (!context.empty()) fault(context);
        }
    });
}

// Finds the exact string label of the profile key: sets *found, and returns the type it names.
std::string profile_type(const char* path, bool* found) {
    std::string type;
    for_each_line(path, [&](const Fields& fields, int, const Fault&) {
        if (fields.size() > 3 && fields[0] == haptic::profile_key && fields[2] == "exact" &&
            fields[3] == "string") {
            *found = true;
            // u:object_r:TYPE:s0; a malformed context is the property check's to report.
            const size_t start = fields[1].find(':', fields[1].find(':') + 1);
            const size_t end = fields[1].find(':', start + 1);
            if (start != std::string::npos && end != std::string::npos) {
                type = fields[1].substr(start + 1, end - start - 1);
            }
        }
    });
    return type;
}

int check_profile(const Policy& policy, int count, char** paths) {
    bool found = false;
    std::string type;
    for (int i = 0; i < count && !found; ++i) type = profile_type(paths[i], &found);
    if (!found) {
        std::fprintf(stderr,
                     "no line labels %s, the property the library reads, as an exact string\n",
                     haptic::profile_key);
        return 1;
    }
    if (type.empty()) {
        std::fprintf(stderr, "the label of %s names no type\n", haptic::profile_key);
        return 1;
    }
    return sepolicy::check_profile_access(policy, type);
}

}  // namespace

int main(int argc, char** argv) {
    const bool known = argc >= 4 &&
                       (std::strcmp(argv[1], "property") == 0 ||
                        std::strcmp(argv[1], "file") == 0 || std::strcmp(argv[1], "profile") == 0);
    if (!known) {
        std::fprintf(stderr, "usage: %s property|file|profile POLICY_FILE CONTEXTS...\n", argv[0]);
        return 2;
    }
    Policy policy;
    if (!policy.read(argv[2])) return 2;
    int faults = 0;
    if (std::strcmp(argv[1], "profile") == 0) {
        faults = check_profile(policy, argc - 3, argv + 3);
    } else {
        const bool files = std::strcmp(argv[1], "file") == 0;
        for (int i = 3; i < argc; ++i) {
            faults += files ? check_file_contexts(policy, argv[i])
                            : check_property_file(policy, argv[i]);
        }
    }
    return faults == 0 ? 0 : 1;
}
