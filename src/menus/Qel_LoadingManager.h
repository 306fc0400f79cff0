#pragma once
#include "menus/Qel_Main_Game.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The loading overlay of the menu scene. On the first menu visit since launch it lets the loading
// window play; the window's animation calls LoadingWindowPlayed when it has played through, which
// starts the continue routine (fade, main page, daily reward, the welcome text for a new player). On
// a return from a match it opens the main page at once. Its restart button reloads the scene.
class Qel_LoadingManager : public eng::Component {
    ENG_COMPONENT(Qel_LoadingManager)
public:
    static void describe(eng::TypeBuilder<Qel_LoadingManager>& b);

    eng::Ref<eng::Object> StartLogo;
    eng::Ref<eng::Object> LoadingWindow;
    eng::Ref<eng::Animator> BlackPanel;
    eng::Ref<Qel_Main_Game> mManager;

    void awake() override;
    void start() override;
    // Bound to the loading window's last animation event.
    void LoadingWindowPlayed();
    eng::Routine ContinueGameCorountine();
    void RestartButton();

private:
    eng::Routine RestartCorountine();
    bool continued_ = false;
};
