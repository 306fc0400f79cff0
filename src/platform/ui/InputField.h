#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace eng {

template <class T>
class TypeBuilder;
class Object;
class Text;

// A one-line text entry. A tap focuses it; typed text goes in at the end (at most characterLimit
// characters, 0 for no limit), backspace removes the last character, return or a tap elsewhere ends
// the editing. `textComponent` shows the text; `placeholder` is shown while the text is empty.
class InputField : public Component, public PointerReceiver {
    ENG_COMPONENT(InputField)
  public:
    std::string text;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Object> placeholder;
    bool interactable = true;

    static void describe(TypeBuilder<InputField>& b);

    void setText(std::string value);  // cut to the limit
    void insertText(std::string_view typed);
    void deleteBack();
    bool focused() const { return focused_; }
    void setFocused(bool on);

    void onPointerUp(const PointerEventData& e) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override { refresh(); }
    void start() override { refresh(); }
    void refresh();  // shows the text (with a caret while focused) and the placeholder

  private:
    bool focused_ = false;
};

}  // namespace eng
