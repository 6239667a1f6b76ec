/*
 * Loads a binary policy into a libsepol database and answers questions from its symbol tables,
 * attribute bitmaps and access rules. Policy::read has to succeed before any query, because the
 * queries use the database without checking that it exists. The type pointers that the lookups
 * return point into that database, so they must not outlive the Policy. context_fault combines
 * libsepol's own validity check with these lookups to turn a bad context into a readable reason.
 */
#include "policy_queries.h"

#include <sepol/context.h>
#include <sepol/context_record.h>
#include <sepol/policydb/avtab.h>

#include <cstdio>

namespace sepolicy {

// Each pointer is tested on its own because read can fail after creating the handle but before the
// database.
Policy::~Policy() {
    if (db_ != nullptr) sepol_policydb_free(db_);
    if (handle_ != nullptr) sepol_handle_destroy(handle_);
}

bool Policy::read(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    sepol_policy_file_t* policy_file = nullptr;
    handle_ = sepol_handle_create();
    // The chain stops at the first failure, leaving later objects null; the destructor releases
    // whatever handle and database were made.
    bool read = handle_ != nullptr && sepol_policy_file_create(&policy_file) == 0 &&
                sepol_policydb_create(&db_) == 0;
    if (read) {
        sepol_policy_file_set_fp(policy_file, file);
        sepol_policy_file_set_handle(policy_file, handle_);
        read = sepol_policydb_read(db_, policy_file) == 0;
    }
    // Success and failure both pass here, and the stream is closed only after the read that uses
    // it.
    sepol_policy_file_free(policy_file);
    std::fclose(file);
    if (!read) std::fprintf(stderr, "%s: not a binary policy libsepol can read\n", path);
    return read;
}

const type_datum_t* Policy::find_type(const std::string& name) const {
    return static_cast<const type_datum_t*>(
            hashtab_search(db_->p.p_types.table, const_cast<char*>(name.c_str())));
}

bool Policy::has_attribute(const type_datum_t* type, const std::string& attribute) const {
    const type_datum_t* datum = find_type(attribute);
    // Values count from 1 but the map and its bits from 0: type value 5 with attribute value 12
    // tests bit 11 of type_attr_map[4]. The null tests must come first.
    return type != nullptr && datum != nullptr && type->flavor == TYPE_TYPE &&
           datum->flavor == TYPE_ATTRIB &&
           ebitmap_get_bit(&db_->p.type_attr_map[type->s.value - 1], datum->s.value - 1);
}

bool Policy::allows(const type_datum_t* domain, const type_datum_t* type,
                    const std::string& object_class,
                    const std::vector<std::string>& permissions) const {
    policydb_t& db = db_->p;
    const auto* class_datum = static_cast<const class_datum_t*>(
            hashtab_search(db.p_classes.table, const_cast<char*>(object_class.c_str())));
    if (domain == nullptr || type == nullptr || class_datum == nullptr) return false;
    // An empty permission list leaves this 0, so the answer is then true for any known domain,
    // type and class.
    sepol_access_vector_t wanted = 0;
    for (const std::string& name : permissions) {
        const auto* perm = static_cast<const perm_datum_t*>(
                hashtab_search(class_datum->permissions.table, const_cast<char*>(name.c_str())));
        // A permission the class doesn't define itself may come from the common set it inherits.
        if (perm == nullptr && class_datum->comdatum != nullptr) {
            perm = static_cast<const perm_datum_t*>(hashtab_search(
                    class_datum->comdatum->permissions.table, const_cast<char*>(name.c_str())));
        }
        if (perm == nullptr) return false;
        // Permission value 3 becomes bit 2, mask 4, the layout of a rule's data.
        wanted |= 1U << (perm->s.value - 1);
    }
    // A rule may name the types or any of their attributes; type_attr_map holds both.
    sepol_access_vector_t granted = 0;
    ebitmap_node_t* source_node;
    ebitmap_node_t* target_node;
    unsigned int source;
    unsigned int target;
    // Grants accumulate over every source and target pair, so one attribute's rule may supply read
    // and another's open. Bits are zero-based, hence the + 1 in the keys.
    ebitmap_for_each_positive_bit(&db.type_attr_map[domain->s.value - 1], source_node, source) {
        ebitmap_for_each_positive_bit(&db.type_attr_map[type->s.value - 1], target_node, target) {
            avtab_key_t key = {};
            key.source_type = static_cast<uint16_t>(source + 1);
            key.target_type = static_cast<uint16_t>(target + 1);
            key.target_class = static_cast<uint16_t>(class_datum->s.value);
            key.specified = AVTAB_ALLOWED;
            const avtab_datum_t* rule = avtab_search(&db.te_avtab, &key);
            if (rule != nullptr) granted |= rule->data;
        }
    }
    // With wanted 6 and granted 2 the result is false: a partial grant is not enough.
    return (granted & wanted) == wanted;
}

std::vector<const type_datum_t*> Policy::types_with(const std::string& attribute) const {
    std::vector<const type_datum_t*> types;
    const policydb_t& db = db_->p;
    for (uint32_t i = 0; i < db.p_types.nprim; ++i) {
        // The index covers attributes as well as types and may have empty slots; has_attribute
        // drops the attributes. Results follow ascending type value.
        const type_datum_t* type = db.type_val_to_struct[i];
        if (type != nullptr && has_attribute(type, attribute)) types.push_back(type);
    }
    return types;
}

std::string Policy::name_of(const type_datum_t* type) const {
    return db_->p.p_type_val_to_name[type->s.value - 1];
}

std::string context_fault(const Policy& policy, const std::string& text,
                          const std::string& attribute, const std::string& kind) {
    sepol_context_t* context = nullptr;
    if (sepol_context_from_string(policy.handle(), text.c_str(), &context) != 0) {
        return "context " + text + " is not of the form user:role:type:level";
    }
    std::string fault;
    const std::string type = sepol_context_get_type(context);
    // Looked up before the validity check so that a failure can be explained; an invalid user,
    // role or level leaves the general message alone.
    const type_datum_t* datum = policy.find_type(type);
    if (sepol_context_check(policy.handle(), policy.db(), context) != 0) {
        fault = "context " + text + " is not valid in the policy";
        if (type.empty()) {
            fault += " (it names no type)";
        } else if (datum == nullptr) {
            fault += " (no type " + type + ")";
        } else if (datum->flavor == TYPE_ATTRIB) {
            fault += " (" + type + " is an attribute)";
        }
    } else if (!policy.has_attribute(datum, attribute)) {
        fault = "context " + text + ": type " + type + " is not a " + kind + " (no " + attribute +
                " attribute)";
    }
    sepol_context_free(context);
    return fault;
}

}  // namespace sepolicy
