#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/ParticleSystem.h"

// The level-up reward: after a match that raised the level, the menu opens a window with the new level
// whose take button pays 150 coins under a coin burst. Also the tutorial's word on the first return
// from the guided match.
class Qel_StartMainWindow : public eng::Component {
    ENG_COMPONENT(Qel_StartMainWindow)
public:
    static void describe(eng::TypeBuilder<Qel_StartMainWindow>& b);

    static constexpr int kReward = 150;

    eng::Ref<eng::Object> LevelRewardWindow;  // child 0 / child 0: reward panel; its child 2: level text
    eng::Ref<eng::ParticleSystem> ParticleCoin;

    void start() override;
    // The window's take button.
    void GetRewardWindow();

private:
    eng::Object* RewardPanel() const;
    eng::Routine CloseCorountine();
    void SpeakOfTheLevel();
    bool taken_ = false;       // one reward per window, however fast the button is tapped again
    bool speakAfter_ = false;  // the tutorial's word waits until the window has closed
};
