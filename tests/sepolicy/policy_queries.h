// Questions asked of a compiled binary policy through libsepol: the checkers read the policy
// the compiler wrote, not the sources, so they see what a device loads.

#pragma once

#include <sepol/handle.h>
#include <sepol/policydb.h>
#include <sepol/policydb/policydb.h>

#include <string>
#include <vector>

namespace sepolicy {

class Policy {
  public:
    Policy() = default;
    Policy(const Policy&) = delete;
    Policy& operator=(const Policy&) = delete;
    ~Policy();

    // Prints why and returns false when the file is no binary policy libsepol can read.
    bool read(const char* path);

    sepol_handle_t* handle() const { return handle_; }
    sepol_policydb_t* db() const { return db_; }

    // The type or attribute of that name, or null.
    const type_datum_t* find_type(const std::string& name) const;
    // Whether the type (not an attribute) carries the attribute.
    bool has_attribute(const type_datum_t* type, const std::string& attribute) const;
    // Whether an allow rule grants the domain every one of the permissions on the type, through
    // the domain's and the type's attributes too. False for an unknown class or permission.
    bool allows(const type_datum_t* domain, const type_datum_t* type,
                const std::string& object_class, const std::vector<std::string>& permissions) const;
    // The types (not attributes) that carry the attribute, by name.
    std::vector<const type_datum_t*> types_with(const std::string& attribute) const;
    std::string name_of(const type_datum_t* type) const;

  private:
    sepol_handle_t* handle_ = nullptr;
    sepol_policydb_t* db_ = nullptr;
};

// Empty when the context is valid in the policy and its type carries the attribute (e.g.
// property_type, file_type); otherwise what is wrong with it.
std::string context_fault(const Policy& policy, const std::string& text,
                          const std::string& attribute, const std::string& kind);

}  // namespace sepolicy
