#pragma once
#include <string>
#include <vector>

#include "match/Qel_GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/Qel_PlayerController.h"

namespace eng {
class Scene;
}

// A soak run's log of the battle: once a second of game time it notes every fighter of the player's
// place (position, facing, health with armour, weapon class and whether that weapon still has rounds)
// in a declared field, so the dump at the end shows how the fights went. tools/match/soak_report.py
// reads it. Added next to the pilot under --autoplay.
class MatchRecorder : public eng::Component {
    ENG_COMPONENT(MatchRecorder)
public:
    static void describe(eng::TypeBuilder<MatchRecorder>& b);
    float SampleEvery = 1;
    // One line per sample: "t place|name x y facing health class loaded|..." (the player is named "*").
    std::vector<std::string> Samples;

    void start() override;
    void update() override;

private:
    void Sample();
    eng::Ref<Qel_GameManager> gm_;
    eng::Ref<Qel_PlayerController> pc_;
    float wait_ = 0;
};

namespace app {
// Puts a recorder on the scene's match manager; false when the scene has none.
bool attachRecorder(eng::Scene& scene);
}  // namespace app
