#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace eng {

ENG_REGISTER(InputField)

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

void InputField::insertText(std::string_view typed) {
    std::string next = text;
    for (char c : typed)
        if (c != '\n' && c != '\r') next.push_back(c);
    setText(std::move(next));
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
    if (interactable && over && (over == &object() || over->isDescendantOf(object()))) setFocused(true);
}

void InputField::refresh() {
    if (characterLimit > 0 && utf8Length(text) > static_cast<size_t>(characterLimit))
        text = utf8Truncate(text, static_cast<size_t>(characterLimit));
    if (Text* t = textComponent.get()) {
        bool caret = focused_ && !engine().headless() && std::fmod(engine().time().unscaledTime, 1.0) < 0.5;
        t->text = caret ? text + "|" : text;
    }
    if (Object* p = placeholder.get()) {
        bool show = text.empty() && !focused_;
        if (p->activeSelf() != show) p->setActive(show);
    }
}

}  // namespace eng
