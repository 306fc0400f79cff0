#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// A plain start screen for the scene "Main": shows the profile, and its Play button starts a match the
// way the menu does (fade out, then "Game" once the tutorial is done, "Tutorial" before). Coming back
// from a match with the replay flag set, it goes straight into the next match after a short loading bar.
class StartScreen : public eng::Component {
    ENG_COMPONENT(StartScreen)
public:
    static void describe(eng::TypeBuilder<StartScreen>& b);

    eng::Ref<eng::Animator> BlackPanel;
    eng::Ref<eng::Text> NicknameText;
    eng::Ref<eng::Text> LevelText;
    eng::Ref<eng::Text> CoinText;
    eng::Ref<eng::Text> HintText;
    eng::Ref<eng::Image> FlagImage;
    eng::Ref<eng::Image> LoadingBar;
    eng::Ref<eng::Object> LoadingScreen;
    float loadingRate = 0.5f;  // bar fill per second
    bool isLoading = false;

    void Play();
    // A developer's shortcut while the guided match is not part of the build: marks the tutorial done.
    void SkipTutorial();

    void awake() override;
    void start() override;
    void update() override;

private:
    void Refresh();
    eng::Routine MatchStartCorountine();
    bool started_ = false;
};
