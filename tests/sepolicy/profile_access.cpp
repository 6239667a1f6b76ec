#include "profile_access.h"

#include <cstdio>
#include <set>
#include <vector>

namespace sepolicy {
namespace {

// The domain of the platform's vibrator HAL, which loads the library; the settings app's (an app
// on the system uid); and the property service itself.
const char kReader[] = "hal_vibrator_default";
const char kWriter[] = "system_app";
const std::set<std::string> kSetters = {kWriter, "init"};
// What reading a property takes: its file under /dev/__properties__ is opened and mapped.
const std::vector<std::string> kReadPermissions = {"open", "read", "map"};

}  // namespace

int check_profile_access(const Policy& policy, const std::string& name) {
    int faults = 0;
    auto fault = [&](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        ++faults;
    };
    const type_datum_t* type = policy.find_type(name);
    if (type == nullptr) {
        fault("no type " + name + " in the whole policy");
        return faults;
    }
    // The scope the platform enforces on a vendor policy built on its own, where this policy's
    // own neverallow rules are not checked.
    if (!policy.has_attribute(type, "system_restricted_property_type")) {
        fault("type " + name +
              " is not declared with system_restricted_prop (no "
              "system_restricted_property_type attribute): only that scope lets the vendor side "
              "read it and keeps it from setting it");
    }
    if (!policy.allows(policy.find_type(kReader), type, "file", kReadPermissions)) {
        fault(std::string(kReader) + " may not read " + name +
              " (file open, read, map): the vibrator HAL is denied the profile");
    }
    if (!policy.allows(policy.find_type(kWriter), type, "property_service", {"set"})) {
        fault(std::string(kWriter) + " may not set " + name +
              " (property_service set): the settings app cannot change the profile");
    }
    // A second copy of property.te's neverallow, read from the granted rules: an independent
    // oracle that still holds should that rule be lost.
    for (const type_datum_t* domain : policy.types_with("domain")) {
        const std::string domain_name = policy.name_of(domain);
        if (kSetters.count(domain_name) == 0 &&
            policy.allows(domain, type, "property_service", {"set"})) {
            fault(domain_name + " may set " + name + ": only init and " + kWriter + " may");
        }
    }
    return faults;
}

}  // namespace sepolicy
