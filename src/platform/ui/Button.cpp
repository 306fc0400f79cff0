/*
 * Turns taps into an operation sent to a target object, and loads, saves and copies that
 * operation's argument. Pointer down arms the button, and pointer up over it or a descendant ends
 * in click(), which sends the operation and then runs the listeners. Enabling and disabling report
 * the button to the key focus as shown or hidden.
 */
#include "platform/ui/Button.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"

namespace eng {

template <>
struct FieldCodec<ButtonArgument> {
    using ObjectCodec = FieldCodec<Ref<Object>>;
    static constexpr const char* kName = "value";
    static void load(ButtonArgument& v, const nlohmann::json& j, LoadContext& ctx) {
        // Each branch clears the other half, because toOpArg() and dump() look at the object first
        // and a stale reference would hide a newly loaded value.
        if (j.is_object() && j.size() == 1 && j.contains("object")) {
            v.value = nullptr;
            ObjectCodec::load(v.object, j["object"], ctx);
            return;
        }
        if (!(j.is_null() || j.is_string() || j.is_number() || j.is_boolean()))
            throw ctx.error("expected a text, a number, a bool, null or {\"object\": PATH}");
        // The conversions run for their checks alone; their results are dropped and the json is
        // kept as written.
        if (j.is_number_integer())
            jsonInteger<int>(j, ctx);  // the argument goes out as an int or a float: it must fit
        else if (j.is_number())
            jsonNumber(j, ctx, nullptr);
        v.value = j;
        v.object = nullptr;
    }
    static nlohmann::json dump(const ButtonArgument& v, const DumpContext& ctx) {
        if (v.object) return {{"object", ObjectCodec::dump(v.object, ctx)}};
        return v.value;
    }
    static void copy(ButtonArgument& dst, const ButtonArgument& src, const RemapContext& map) {
        dst.value = src.value;
        ObjectCodec::copy(dst.object, src.object, map);
    }
};

ENG_REGISTER(Button)

void Button::onEnable() {
    scene().system<UiSystem>().keyFocus().controlShown(*this);
}

void Button::onDisable() {
    pressed_ = false;
    if (auto* ui = scene().findSystem<UiSystem>()) ui->keyFocus().controlHidden(*this);
}

void Button::describe(TypeBuilder<Button>& b) {
    b.field("target", &Button::target)
        .field("operation", &Button::operation)
        .field("argument", &Button::argument)
        .field("interactable", &Button::interactable)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("focusFirst", &Button::focusFirst)
        .field("closesWindow", &Button::closesWindow)
        .operation("Click", &Button::click);
}

OpArg ButtonArgument::toOpArg() const {
    if (object) return object;
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    // This test has to precede is_number(), which is true for integers too: 3 goes out as an int,
    // 3.5 as a float.
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_number()) return value.get<float>();
    return {};
}

void Button::onPointerDown(const PointerEventData&) {
    pressed_ = interactable;
}

void Button::onPointerUp(const PointerEventData& e) {
    // The press ends before any of the checks, so a release elsewhere also takes the pressed tint
    // away.
    bool wasPressed = pressed_;
    pressed_ = false;
    Object* over = e.hitObject.get();
    if (!wasPressed || !interactable || !over) return;
    if (over == &object() || over->isDescendantOf(object())) click();
}

void Button::click() {
    if (!interactable) return;
    if (Object* t = target.get(); t && !operation.empty()) t->send(operation, argument.toOpArg());
    // Copied after the send, so a listener added by the operation runs in this same click.
    auto listeners = onClick;  // a listener may change the list
    for (auto& f : listeners)
        if (f) f();
}

Color Button::currentTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : Color::white();
}

}  // namespace eng
