#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// A strip across the top of the screen that stays up while progress is not being saved: another
// copy of the game holds the save, the store cannot be written, or a write failed during the
// session. It says why, in plain words, from the first frame on.
class SaveNotice : public eng::Component {
    ENG_COMPONENT(SaveNotice)
  public:
    static void describe(eng::TypeBuilder<SaveNotice>& b);

    eng::Ref<eng::Object> Banner;
    eng::Ref<eng::Text> Label;

    // Why progress is not kept, in the player's language (the store's English detail goes to the log).
    static std::string Why(eng::NotSavedCause cause);
    // The strip's sentence for that cause.
    static std::string Message(eng::NotSavedCause cause);

    void update() override;

  private:
    bool shown_ = false;
};
