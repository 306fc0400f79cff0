#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/render/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace eng {

template <class T>
class TypeBuilder;

// What the desktop host shows inside the game window: a rewarded clip that plays for `clipSeconds`
// with its countdown and answers "VideoHandleAds" with the placement id when it has played to the
// end (closing it early answers nothing); the cross-promotion panel; the quit question; and the back
// key. The back key presses the close button (a button marked `closesWindow`) of the window on top;
// with the main page (`MainPage`) on top it asks before quitting; a window without a close button
// shown (one not to be left yet) and a fading screen ignore it. `BackWindows` may list windows to
// look at first, topmost first, with the button that closes each in `BackButtons`; without a main
// page, no window of that list shown means the main page. Answers go to `Receiver`, the object the
// game's host bridge sits on.
class DesktopHostPanel : public Component {
    ENG_COMPONENT(DesktopHostPanel)
  public:
    static void describe(TypeBuilder<DesktopHostPanel>& b);

    Ref<Object> Receiver;
    Ref<Object> VideoPanel;
    Ref<Text> VideoCountdown;
    Ref<Image> VideoBar;
    Ref<Image> VideoClip;
    std::vector<Picture> ClipFrames;
    float clipSeconds = 5;
    float framesPerSecond = 6;
    Ref<Object> PromoPanel;
    Ref<Object> QuitPanel;
    std::vector<Ref<Object>> BackWindows;
    std::vector<Ref<Button>> BackButtons;
    Ref<Object> MainPage;
    // Shown on the clip while it plays ("{s}" is the whole seconds left) and once it has ended.
    std::string countdownText = "Reward in {s}";
    std::string endedText = "Reward earned!";

    // Host methods, as the desktop host hands them on.
    void ShowVideo(int placement);
    void PromoReady();
    void TogglePromo();
    void Back();

    // Controls of the panels.
    void CloseVideo();
    void ClosePromo();
    void CloseQuit();
    void ConfirmQuit();

    bool playing() const { return playing_; }

    void update() override;

  private:
    void showClipFrame();
    bool playing_ = false;
    int placement_ = 0;
    float played_ = 0;
    float endHold_ = -1;  // seconds the ended clip stays up before the panel closes
};

}  // namespace eng
