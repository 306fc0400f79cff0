#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// A fighter's tag: the flag and the nickname read as one label at any name length. The pair is
// centred on the tag's place, the flag just before the name, and a name wider than `MaxWidth` is
// shortened with an ellipsis (with `Place` off, only that: a row that lays itself out). Widths are estimated from the
// font size, so the layout is the same with or without a window. Tags placed in the world sign in with
// the scene's board of tags, which keeps them apart on screen.
class NameTag : public eng::Component {
    ENG_COMPONENT(NameTag)
public:
    static void describe(eng::TypeBuilder<NameTag>& b);
    eng::Ref<eng::Text> Name;
    eng::Ref<eng::Object> Flag;
    float MaxWidth = 60;     // canvas pixels the name may take
    float Gap = 1.5f;        // between flag and name
    float CharWidth = 0.6f;  // average glyph width in font sizes
    bool Place = true;

    void awake() override;
    void lateUpdate() override;

    // The flag and name as laid out, in the space of the tag's parent, before any lift; empty until
    // the first layout.
    eng::Rect LocalBox() const { return box_; }
    // How far the tag stands raised above its place (the parent's units), as the board of tags sets it
    // to keep tags apart (NameTagBoard).
    float Lift() const { return lift_; }
    void SetLift(float lift);

    // The name as it fits in `maxChars` characters: unchanged, or cut with "…" at the end.
    static std::string Shorten(const std::string& name, size_t maxChars);

private:
    std::string shown_;  // the text as last laid out
    eng::Rect box_;
    eng::Vec2 home_;  // the tag's own place in its parent, unlifted
    float lift_ = 0;
};
