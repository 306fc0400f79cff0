/*
 * Finds a kind's fields and operations by exact name, and keeps the process-wide map from kind
 * name to description. Lookups return null for an unknown name.
 */
#include "platform/core/ComponentType.h"

namespace eng {

const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    // Built on first use, so registrations that run during static initialisation of other source
    // files find it ready.
    static TypeRegistry registry;
    return registry;
}

bool TypeRegistry::add(const ComponentType& type) {
    // Keeps the address, not a copy, so the description must outlive the registry; a repeated name
    // replaces the earlier entry.
    types_[type.name] = &type;
    return true;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& [_, t] : types_) out.push_back(t);
    return out;
}

}  // namespace eng
