/*
 * Turns member pointers into functions that work on any component, so callers need not know its
 * class. TypeBuilder::build runs T::describe; each field() call there picks a FieldCodec by the
 * member's type and stores its load, dump and copy in a FieldInfo, next to an animation writer and
 * a channel reader. List and array codecs call the codec of their element, so a reference inside a
 * list is treated like a single one. Plain values are written during load, but references to
 * object paths are written later through saved addresses, so a component must not move or die
 * until those callbacks have run.
 */
#pragma once
// Declared fields: one declaration per component kind serves loading from scene files, copying with
// reference redirection and the state dump. Include this in the source file that registers a kind.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Picture.h"
#include "platform/core/Ref.h"

namespace eng {

// Resolves references while a file loads; they are settled once the whole tree exists.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // The reference codec's callback writes through a raw address and throws when the object lacks
    // the wanted component, so run it while the loaded component still exists and expect an
    // exception from it.
    virtual void deferObject(const std::string& path, std::function<void(Object*)> assign) = 0;
    virtual Object* templateObject(const std::string& name) = 0;
    // Returns the error instead of throwing it, which lets the reference codec prepare one during
    // load and throw it from a deferred callback.
    virtual ContentError error(const std::string& problem) const = 0;
    // A picture named by the file, checked against the art once the file has loaded.
    virtual void notePicture(const std::string& name) {}
};

class DumpContext {
  public:
    virtual ~DumpContext() = default;
    // The codecs ask this for live objects only; an empty reference is dumped as null before it
    // gets here.
    virtual std::string pathOf(const Object* o) const = 0;
};

// Maps objects and components of a copied subtree to their copies; others map to themselves.
class RemapContext {
  public:
    virtual ~RemapContext() = default;
    virtual Object* map(Object* o) const = 0;
    // The reference codec casts the result straight back to the type it started from, so the
    // component returned must be of the same class as the one given.
    virtual Component* map(Component* c) const = 0;
};

// Left undefined, so a field of a type without a codec fails to compile. The second parameter is
// the hook for the enable_if versions below. A codec supplies kName, load, dump and copy.
template <class T, class = void>
struct FieldCodec;

// A whole number that fits T; anything else (a fraction, a text, a number out of T's range) is bad content.
template <class T>
T jsonInteger(const nlohmann::json& j, LoadContext& ctx) {
    // The test looks at how the number was written: 3 passes, 3.0 is stored as a floating-point
    // value and is refused.
    if (!j.is_number_integer()) throw ctx.error("expected a whole number");
    // The parser keeps a number without a minus sign as unsigned, so each is compared in its own
    // signedness and a huge value cannot wrap to a negative one. For a uint8_t, 300 fails 300 <=
    // 255 and -1 fails -1 >= 0. The upper bound is skipped for unsigned T in the signed branch
    // because the maximum of a uint64_t would turn into -1 there.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                          : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                (std::is_unsigned_v<T> ||
                                 j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max()));
    if (!fits)
        throw ctx.error("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                        std::to_string(std::numeric_limits<T>::max()));
    return j.get<T>();
}

// A finite number that fits a float; `what` names the shape it belongs to ("[x, y]"), or is null.
float jsonNumber(const nlohmann::json& j, LoadContext& ctx, const char* what);

template <class T>
struct PlainCodec {
    // Enough for values that hold no references: nothing in them needs redirecting, so the map
    // goes unused.
    static void copy(T& dst, const T& src, const RemapContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static constexpr const char* kName = "bool";
    static void load(bool& v, const nlohmann::json& j, LoadContext& ctx) {
        // Whole numbers are taken as well, with 0 as false and anything else as true; 1.0 or the
        // text "true" is an error.
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j != 0;
        else
            throw ctx.error("expected a bool");
    }
    static nlohmann::json dump(const bool& v, const DumpContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec<T> {
    static constexpr const char* kName = "int";
    static void load(T& v, const nlohmann::json& j, LoadContext& ctx) {
        v = jsonInteger<T>(j, ctx);
    }
    static nlohmann::json dump(const T& v, const DumpContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCodec<T> {
    static constexpr const char* kName = "int";
    static void load(T& v, const nlohmann::json& j, LoadContext& ctx) {
        // The file holds the enumerator's number, not its name, so renumbering an enum changes
        // what existing scene files mean.
        v = static_cast<T>(jsonInteger<int>(j, ctx));
    }
    static nlohmann::json dump(const T& v, const DumpContext&) { return static_cast<int>(v); }
};

// The double whose shortest text is the float's shortest text, so dumps print 0.1 and not 0.100000001.
double dumpNumber(float v);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec<T> {
    static constexpr const char* kName = "float";
    static void load(T& v, const nlohmann::json& j, LoadContext& ctx) {
        // A double member also passes through float here and in dump, so it keeps float precision
        // only.
        v = static_cast<T>(jsonNumber(j, ctx, nullptr));
    }
    static nlohmann::json dump(const T& v, const DumpContext&) { return dumpNumber(static_cast<float>(v)); }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static constexpr const char* kName = "text";
    static void load(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) throw ctx.error("expected a text");
        v = j.get<std::string>();
    }
    static nlohmann::json dump(const std::string& v, const DumpContext&) { return v; }
};

template <>
struct FieldCodec<Picture> : PlainCodec<Picture> {
    static constexpr const char* kName = "picture";
    static void load(Picture& v, const nlohmann::json& j, LoadContext& ctx) {
        // Null resets the whole picture to its default, while a text replaces just the name.
        if (j.is_null())
            v = {};
        else if (j.is_string()) {
            v.name = j.get<std::string>();
            ctx.notePicture(v.name);
        } else
            throw ctx.error("expected a picture name");
    }
    static nlohmann::json dump(const Picture& v, const DumpContext&) {
        // Null is the form load reads back as no picture.
        return v.empty() ? nlohmann::json() : nlohmann::json(v.name);
    }
};

template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
    static constexpr const char* kName = "vector2";
    static void load(Vec2& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2) throw ctx.error("expected [x, y]");
        v = {jsonNumber(j[0], ctx, "[x, y]"), jsonNumber(j[1], ctx, "[x, y]")};
    }
    static nlohmann::json dump(const Vec2& v, const DumpContext&) {
        // Braced numbers become a JSON array, which gives the same [x, y] form that load expects.
        return {dumpNumber(v.x), dumpNumber(v.y)};
    }
};

template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
    static constexpr const char* kName = "vector3";
    static void load(Vec3& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) throw ctx.error("expected [x, y] or [x, y, z]");
        // A missing z becomes 0 and does not keep the member's earlier value: loading [3, 4] over
        // (1, 1, 5) gives (3, 4, 0).
        v = {jsonNumber(j[0], ctx, "[x, y, z]"), jsonNumber(j[1], ctx, "[x, y, z]"),
             j.size() == 3 ? jsonNumber(j[2], ctx, "[x, y, z]") : 0.f};
    }
    static nlohmann::json dump(const Vec3& v, const DumpContext&) {
        return {dumpNumber(v.x), dumpNumber(v.y), dumpNumber(v.z)};
    }
};

Color parseColor(const nlohmann::json& j, LoadContext& ctx);

template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    static constexpr const char* kName = "colour";
    static void load(Color& v, const nlohmann::json& j, LoadContext& ctx) { v = parseColor(j, ctx); }
    static nlohmann::json dump(const Color& v, const DumpContext&) {
        return {dumpNumber(v.r), dumpNumber(v.g), dumpNumber(v.b), dumpNumber(v.a)};
    }
};

// References by object path ("Canvas/Window"), or "template:Name" for a template; null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kName = "reference";
    // Finds the part of an object that a Ref<T> points at: the object itself or its component of
    // type T. Null means either no object or no such component, so a caller that wants separate
    // messages must test the object first, as load does for templates.
    static T* pick(Object* o) {
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return o->getComponent<T>();
        else
            return o;
    }
    static void load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) throw ctx.error("expected an object path, \"template:Name\" or null");
        auto path = j.get<std::string>();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The prefix has nine characters, hence substr(9): "template:Coin" gives "Coin".
        if (path.rfind("template:", 0) == 0) {
            // Templates are looked up at once and not deferred, so a template must already be
            // known to the context when a field naming it loads.
            Object* t = ctx.templateObject(path.substr(9));
            if (!t) throw ctx.error("no template named \"" + path.substr(9) + "\"");
            T* target = pick(t);
            if (!target) throw ctx.error("template \"" + path.substr(9) + "\" has no such component");
            v = target;
            return;
        }
        // The callback keeps the address of the field itself. Until it runs, the field holds
        // whatever it held before the load.
        Ref<T>* slot = &v;
        // Built now and captured by value, so the callback does not need ctx after load has
        // returned.
        ContentError err = ctx.error("object \"" + path + "\" has no such component");
        ctx.deferObject(path, [slot, err](Object* o) {
            T* target = pick(o);
            if (!target) throw err;
            *slot = target;
        });
    }
    static nlohmann::json dump(const Ref<T>& v, const DumpContext& ctx) {
        if (!v) return nullptr;
        // A component is written as the path of its owner; load finds it again by type, so the
        // path does not say which component was meant.
        if constexpr (std::is_base_of_v<Component, T>)
            return ctx.pathOf(&v->object());
        else
            return ctx.pathOf(v.get());
    }
    // Plain assignment would leave a copied component pointing into the original tree. If a button
    // and its label are copied together, the new button must refer to the new label; a target
    // outside the copied subtree stays as it is.
    static void copy(Ref<T>& dst, const Ref<T>& src, const RemapContext& map) {
        T* s = src.get();
        if (!s) {
            dst = nullptr;
            return;
        }
        // The upcast selects the component overload of map, and the downcast relies on getting the
        // same class back.
        if constexpr (std::is_base_of_v<Component, T>)
            dst = static_cast<T*>(map.map(static_cast<Component*>(s)));
        else
            dst = map.map(s);
    }
};

// Elements are loaded and copied in place through references, so a std::vector<bool>, whose
// elements are proxies, does not compile as a field.
template <class E>
struct FieldCodec<std::vector<E>> {
    static constexpr const char* kName = "list";
    static void load(std::vector<E>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) throw ctx.error("expected a list");
        // Clearing before the resize makes each element start from its default, so nothing of an
        // earlier list shows through.
        v.clear();
        v.resize(j.size());  // stable addresses for deferred references
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::load(v[i], j[i], ctx);
    }
    static nlohmann::json dump(const std::vector<E>& v, const DumpContext& ctx) {
        // A default json value is null; starting from an array makes an empty list come out as [].
        auto a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<E>::dump(e, ctx));
        return a;
    }
    // Source and destination must be different vectors, since the destination is emptied before
    // the source is read.
    static void copy(std::vector<E>& dst, const std::vector<E>& src, const RemapContext& map) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<E>::copy(dst[i], src[i], map);
    }
};

template <class E, size_t N>
struct FieldCodec<std::array<E, N>> {
    static constexpr const char* kName = "array";
    static void load(std::array<E, N>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() > N) throw ctx.error("expected a list of at most " + std::to_string(N));
        // A shorter list is allowed and leaves the remaining elements as they were: with N = 4,
        // [7, 8] sets the first two and keeps the last two. Dump writes all N.
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::load(v[i], j[i], ctx);
    }
    static nlohmann::json dump(const std::array<E, N>& v, const DumpContext& ctx) {
        auto a = nlohmann::json::array();
        for (auto& e : v) a.push_back(FieldCodec<E>::dump(e, ctx));
        return a;
    }
    static void copy(std::array<E, N>& dst, const std::array<E, N>& src, const RemapContext& map) {
        for (size_t i = 0; i < N; ++i) FieldCodec<E>::copy(dst[i], src[i], map);
    }
};

// Converts the one argument of a named operation to the parameter a method takes.
template <class P>
P opArgAs(const OpArg& a);

// Builds a ComponentType from T::describe(TypeBuilder<T>&).
template <class T>
class TypeBuilder {
  public:
    // A kind that declares none of the trigger handlers keeps the base's do-nothing ones (whose member
    // pointers are then of the base); one whose handlers it cannot see counts as hearing.
    static constexpr bool hearsTriggers() {
        using Handler = void (Component::*)(Collider&);
        // A kind that overrides only onTriggerStay gets a pointer of type void (T::*)(Collider&)
        // for it, which differs from Handler, so the answer is true; an override in a class
        // between Component and T counts too. Handler must match the base's signatures exactly, or
        // every kind would count as hearing.
        if constexpr (requires { &T::onTriggerEnter; &T::onTriggerStay; &T::onTriggerExit; })
            return !std::is_same_v<decltype(&T::onTriggerEnter), Handler> ||
                   !std::is_same_v<decltype(&T::onTriggerStay), Handler> ||
                   !std::is_same_v<decltype(&T::onTriggerExit), Handler>;
        else
            return true;
    }

    // T::describe must be callable without an instance. It fills the builder through field(),
    // inherit(), operation() and startOrder(); the name, the factory and the trigger flag are set
    // here and are out of its reach.
    static ComponentType build(const char* name) {
        TypeBuilder b;
        b.type_.name = name;
        b.type_.create = [] { return std::make_shared<T>(); };
        b.type_.hearsTriggers = hearsTriggers();
        T::describe(b);
        // A member of a local object is not moved implicitly, so without std::move the whole type
        // with its fields would be copied.
        return std::move(b.type_);
    }

    // A field the component takes from a base class of its own.
    template <class M, class Base>
        requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>)
    TypeBuilder& field(std::string name, M Base::*member) {
        // Writing &T::x for an inherited x yields a pointer typed on the base, which the overload
        // below cannot take. The cast retypes it, and the constraint excludes Base == T so that
        // this call reaches the other overload instead of itself.
        return field(std::move(name), static_cast<M T::*>(member));
    }

    // Fields are appended in the order they are declared, and names are not checked for
    // duplicates.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = name;
        f.typeName = Codec::kName;
        // The stored functions capture just the member pointer and cast without a check, so they
        // must be given components of class T; for copy that holds for both sides.
        f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Codec::load(static_cast<T&>(c).*member, j, ctx);
        };
        f.dump = [member](const Component& c, const DumpContext& ctx) {
            return Codec::dump(static_cast<const T&>(c).*member, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const RemapContext& map) {
            Codec::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, map);
        };
        // Both of these may be empty functions, depending on M. Test them before calling, as an
        // empty std::function throws.
        f.animate = animator<M>(member);
        f.read = channelReader<M>(member);
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // The caller's buffer must have room for the channels of M: four for a colour (r, g, b, a),
    // three for a Vec3, two for a Vec2.
    template <class M>
    static std::function<void(const Component&, float*)> channelReader(M T::*member) {
        // NaN and infinity are read as 0, so they do not spread into whatever is computed from the
        // channels.
        auto finite = [](float v) { return std::isfinite(v) ? v : 0.f; };
        if constexpr (std::is_same_v<M, Color>) {
            return [member, finite](const Component& c, float* out) {
                const Color& v = static_cast<const T&>(c).*member;
                out[0] = finite(v.r), out[1] = finite(v.g), out[2] = finite(v.b), out[3] = finite(v.a);
            };
        } else if constexpr (std::is_same_v<M, Vec3>) {
            return [member, finite](const Component& c, float* out) {
                const Vec3& v = static_cast<const T&>(c).*member;
                out[0] = finite(v.x), out[1] = finite(v.y), out[2] = finite(v.z);
            };
        } else if constexpr (std::is_same_v<M, Vec2>) {
            return [member, finite](const Component& c, float* out) {
                const Vec2& v = static_cast<const T&>(c).*member;
                out[0] = finite(v.x), out[1] = finite(v.y);
            };
        } else {
            // All other types end here, a plain float among them, and have no reader.
            return {};
        }
    }

    // Builds the function that writes an animated value into the field. A value of the field's own
    // type is stored as it is, a few numeric ones are converted, and any other leaves the field
    // unchanged.
    template <class M>
    static std::function<void(Component&, const AnimatedValue&)> animator(M T::*member) {
        if constexpr (std::is_same_v<M, float> || std::is_same_v<M, bool> || std::is_same_v<M, int> ||
                      std::is_same_v<M, std::string> || std::is_same_v<M, Color> || std::is_same_v<M, Vec2> ||
                      std::is_same_v<M, Vec3>) {
            return [member](Component& c, const AnimatedValue& v) {
                if (auto* p = std::get_if<M>(&v))
                    static_cast<T&>(c).*member = *p;
                else if constexpr (std::is_same_v<M, float>) {
                    // An int given to a float field is converted, so 3 is stored as 3.0.
                    if (auto* i = std::get_if<int>(&v)) static_cast<T&>(c).*member = static_cast<float>(*i);
                } else if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int>) {
                    // A float acts as a switch with its threshold at 0.5: 0.7 stores 1 or true,
                    // 0.5 stores 0 or false. An int field also gets only 0 or 1 this way, so 3.0
                    // stores 1.
                    if (auto* f = std::get_if<float>(&v))
                        static_cast<T&>(c).*member = static_cast<M>(*f > 0.5f);
                }
            };
        } else if constexpr (std::is_same_v<M, Picture>) {
            return [member](Component& c, const AnimatedValue& v) {
                // A picture is animated by a text that replaces its name.
                if (auto* p = std::get_if<std::string>(&v)) (static_cast<T&>(c).*member).name = *p;
            };
        } else {
            // Enums, references, lists and integers other than int cannot be animated.
            return {};
        }
    }

    // Fields of a base kind, declared by the base's own describeBase(TypeBuilder<Derived>&).
    template <class Base>
    TypeBuilder& inherit() {
        // The base's static describeFields<T> receives this same builder, so its fields land in
        // the list at the point of this call.
        Base::template describeFields<T>(*this);
        return *this;
    }

    // The argument is ignored, so the operation can be called with any OpArg.
    TypeBuilder& operation(std::string name, void (T::*method)()) {
        type_.operations.push_back(
            {std::move(name), [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    // Stripping const and the reference lets a method take const std::string&: the converted
    // temporary lives until the call returns. The last value in the entry marks a numeric
    // parameter; int and float set it, while bool, texts and objects do not.
    template <class P>
    TypeBuilder& operation(std::string name, void (T::*method)(P)) {
        using Param = std::remove_cvref_t<P>;
        type_.operations.push_back(
            {std::move(name),
             [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(opArgAs<Param>(a)); },
             std::is_arithmetic_v<Param> && !std::is_same_v<Param, bool>});
        return *this;
    }
    TypeBuilder& startOrder(int order) {
        type_.startOrder = order;
        return *this;
    }

  private:
    ComponentType type_;
};

}  // namespace eng

namespace eng {
namespace detail {
int opArgInt(const OpArg& a);
float opArgFloat(const OpArg& a);
bool opArgBool(const OpArg& a);
std::string opArgText(const OpArg& a);
Ref<Object> opArgObject(const OpArg& a);
}  // namespace detail

// The bool test must come before the integral one, because bool is integral too and would be
// converted through opArgInt. Other integer types pass through int and floating-point ones through
// float, which limits their range. The static_assert depends on P, so it fires only when an
// unsupported type is used.
template <class P>
P opArgAs(const OpArg& a) {
    if constexpr (std::is_same_v<P, std::string>)
        return detail::opArgText(a);
    else if constexpr (std::is_same_v<P, bool>)
        return detail::opArgBool(a);
    else if constexpr (std::is_integral_v<P>)
        return static_cast<P>(detail::opArgInt(a));
    else if constexpr (std::is_floating_point_v<P>)
        return static_cast<P>(detail::opArgFloat(a));
    else if constexpr (std::is_same_v<P, Ref<Object>>)
        return detail::opArgObject(a);
    else if constexpr (std::is_same_v<P, Object*>)
        return detail::opArgObject(a).get();
    else
        static_assert(sizeof(P) == 0, "unsupported operation parameter");
}
}  // namespace eng
