#pragma once
#include "platform/core/Component.h"

// Marks a HUD panel that the fighters' tags keep clear of (the match clock): a tag that would slip
// under it while its fighter jumps stays below it instead (NameTagBoard).
class NameTagKeepOut : public eng::Component {
    ENG_COMPONENT(NameTagKeepOut)
public:
    static void describe(eng::TypeBuilder<NameTagKeepOut>&) {}
    void awake() override;
};
