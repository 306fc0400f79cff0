/*
 * Holds an editable string and mirrors it into a display component. Typed text enters through
 * insertText, which filters it and passes it to setText; setText and deleteBack change the string
 * and then call refresh, which applies the limit, updates the display and toggles the placeholder.
 * Focus changes go through setFocused, which reports them to the UiSystem, while enabling and
 * disabling sign the field in and out of its KeyFocus.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace eng {

ENG_REGISTER(InputField)

void InputField::onEnable() {
    scene().system<UiSystem>().keyFocus().controlShown(*this);
}

void InputField::onDisable() {
    focused_ = false;
    if (auto* ui = scene().findSystem<UiSystem>()) ui->keyFocus().controlHidden(*this);
}

void InputField::describe(TypeBuilder<InputField>& b) {
    b.field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("interactable", &InputField::interactable);
}

void InputField::setText(std::string value) {
    text = characterLimit > 0 ? utf8Truncate(value, static_cast<size_t>(characterLimit)) : std::move(value);
    refresh();
}

namespace {

// The printable part of typed or pasted text: whole UTF-8 characters only (a broken or overlong
// sequence is dropped), and no control characters such as tabs and line breaks.
std::string printableUtf8(std::string_view in) {
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + len <= in.size();
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(in[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. C0 80
        // decodes to 0, below 0x80, so it is dropped as overlong; D800 to DFFF are surrogates,
        // which UTF-8 may not carry.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            ++i;  // skip one byte and look for the next character
            continue;
        }
        if (cp >= 0x20 && cp != 0x7F) out.append(in.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

void InputField::insertText(std::string_view typed) {
    setText(text + printableUtf8(typed));
}

void InputField::deleteBack() {
    utf8PopBack(text);
    refresh();
}

void InputField::setFocused(bool on) {
    if (focused_ == on) return;
    focused_ = on && interactable;
    if (auto* ui = scene().findSystem<UiSystem>()) ui->focusChanged(*this, focused_);
    refresh();
}

void InputField::onPointerUp(const PointerEventData& e) {
    Object* over = e.hitObject.get();
    // The up event reaches the receiver of the press wherever the pointer has gone, so a press
    // dragged off the field must not focus it.
    if (interactable && over && (over == &object() || over->isDescendantOf(object()))) setFocused(true);
}

void InputField::refresh() {
    // text is public and can be written without setText, so the limit is applied here too.
    if (characterLimit > 0 && utf8Length(text) > static_cast<size_t>(characterLimit))
        text = utf8Truncate(text, static_cast<size_t>(characterLimit));
    if (Text* t = textComponent.get()) {
        // The caret goes only into the displayed copy, never into text, and shows for the first
        // half of each second.
        bool caret = focused_ && !engine().headless() && std::fmod(engine().time().unscaledTime, 1.0) < 0.5;
        t->text = caret ? text + "|" : text;
    }
    if (Object* p = placeholder.get()) {
        bool show = text.empty() && !focused_;
        // lateUpdate brings us here repeatedly, so setActive is called only on a change.
        if (p->activeSelf() != show) p->setActive(show);
    }
}

}  // namespace eng
