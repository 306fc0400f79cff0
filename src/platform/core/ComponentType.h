#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {

class Component;
class Object;
class LoadContext;
class DumpContext;
class RemapContext;

// The one argument a named operation carries (buttons, animation events, host answers).
using OpArg = std::variant<std::monostate, std::string, int, float, bool, Ref<Object>>;

// A value an animation clip writes into a field (see FieldInfo::animate).
using AnimatedValue = std::variant<float, bool, int, std::string, Color, Vec2, Vec3>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<nlohmann::json(const Component&, const DumpContext&)> dump;
    std::function<void(Component&, const Component&, const RemapContext&)> copy;
    // Set for fields of the kinds clips animate (float, bool, int, text/picture name, colour, vectors).
    std::function<void(Component&, const AnimatedValue&)> animate;
    // Set for colours and vectors: their channels as stored, for a clip that drives only some of them
    // (a channel that is not a finite number reads as 0).
    std::function<void(const Component&, float* channels)> read;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&, const OpArg&)> call;
    bool takesNumber = false;  // its argument is an int or a float (text is read as a number)
};

// Everything the engine knows of a component kind, declared once by the kind itself.
struct ComponentType {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    int startOrder = 0;  // lower starts first among components that start in the same frame
    // Whether the kind acts on trigger enter, stay or leave; the physics makes no trigger contacts
    // for pieces whose objects have no such component.
    bool hearsTriggers = true;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();
    bool add(const ComponentType& type);
    const ComponentType* find(std::string_view name) const;
    std::vector<const ComponentType*> all() const;

  private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

}  // namespace eng
