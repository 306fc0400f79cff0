#include "platform/host/DesktopHostPanel.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiSystem.h"

namespace eng {

void DesktopHostPanel::describe(TypeBuilder<DesktopHostPanel>& b) {
    b.field("Receiver", &DesktopHostPanel::Receiver)
        .field("VideoPanel", &DesktopHostPanel::VideoPanel)
        .field("VideoCountdown", &DesktopHostPanel::VideoCountdown)
        .field("VideoBar", &DesktopHostPanel::VideoBar)
        .field("VideoClip", &DesktopHostPanel::VideoClip)
        .field("ClipFrames", &DesktopHostPanel::ClipFrames)
        .field("clipSeconds", &DesktopHostPanel::clipSeconds)
        .field("framesPerSecond", &DesktopHostPanel::framesPerSecond)
        .field("PromoPanel", &DesktopHostPanel::PromoPanel)
        .field("QuitPanel", &DesktopHostPanel::QuitPanel)
        .field("BackWindows", &DesktopHostPanel::BackWindows)
        .field("BackButtons", &DesktopHostPanel::BackButtons)
        .field("MainPage", &DesktopHostPanel::MainPage)
        .field("countdownText", &DesktopHostPanel::countdownText)
        .field("endedText", &DesktopHostPanel::endedText)
        .operation("CloseVideo", &DesktopHostPanel::CloseVideo)
        .operation("ClosePromo", &DesktopHostPanel::ClosePromo)
        .operation("CloseQuit", &DesktopHostPanel::CloseQuit)
        .operation("ConfirmQuit", &DesktopHostPanel::ConfirmQuit);
}

namespace {
// Both helpers accept an empty reference, so a scene may leave out a panel: show does nothing and
// shown says false.
void show(Ref<Object>& o, bool on) {
    if (o) o->setActive(on);
}
bool shown(const Ref<Object>& o) { return o && o->activeInScene(); }
}  // namespace

// A request during a running clip is dropped and gets no answer. During the end hold playing_ is
// already false, so a new clip may start; resetting endHold_ keeps the old hold from hiding it.
void DesktopHostPanel::ShowVideo(int placement) {
    if (playing_ || !VideoPanel) return;  // one clip at a time, like a phone's advert player
    playing_ = true;
    placement_ = placement;
    played_ = 0;
    endHold_ = -1;
    show(VideoPanel, true);
    // Updating at once sets the bar, picture and countdown before the panel is first seen, instead
    // of leaving the last clip's values there.
    update();
}

// Answers "1" or "0" by whether a promotion panel is assigned, not by whether it is showing.
void DesktopHostPanel::PromoReady() {
    if (Receiver) Receiver->send("VideoHandleAds1", std::string(PromoPanel ? "1" : "0"));
}

void DesktopHostPanel::TogglePromo() { show(PromoPanel, !shown(PromoPanel)); }

void DesktopHostPanel::Back() {
    if (shown(QuitPanel)) return CloseQuit();
    for (size_t i = 0; i < BackWindows.size(); ++i) {
        if (!shown(BackWindows[i])) continue;
        Button* close = i < BackButtons.size() ? BackButtons[i].get() : nullptr;
        if (close && close->object().activeInScene() && close->interactable) close->click();
        return;
    }
    if (!MainPage) return show(QuitPanel, true);
    // What a finger could press now is the window on top: its close button closes it; the main page
    // asks before quitting; any other window (one not to be left yet, or nothing at all while the
    // screen fades) ignores the key.
    const std::vector<Object*> top = scene().system<UiSystem>().keyFocus().reachable();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if (auto* b = (*it)->getComponent<Button>(); b && b->closesWindow) return b->click();
    for (Object* o : top)
        if (o == MainPage.get() || o->isDescendantOf(*MainPage)) return show(QuitPanel, true);
}

void DesktopHostPanel::CloseVideo() {
    // Closed before its end, the clip earns nothing.
    playing_ = false;
    // During the end hold the reward has already been sent, so closing then merely hides the panel
    // sooner.
    endHold_ = -1;
    show(VideoPanel, false);
}

void DesktopHostPanel::ClosePromo() { show(PromoPanel, false); }
void DesktopHostPanel::CloseQuit() { show(QuitPanel, false); }
void DesktopHostPanel::ConfirmQuit() { engine().requestQuit(); }

void DesktopHostPanel::showClipFrame() {
    if (!VideoClip || ClipFrames.empty()) return;
    // Loops the frames: at 1.5 s and 6 frames per second the product is 9, which with 4 frames
    // shows index 1.
    const auto i = static_cast<size_t>(played_ * framesPerSecond) % ClipFrames.size();
    // Compares names so the picture is assigned only when the frame changes, not on every update.
    if (VideoClip->picture.name != ClipFrames[i].name) VideoClip->picture = ClipFrames[i];
}

void DesktopHostPanel::update() {
    // Real time: the clip plays on while a tutorial message pauses the game.
    const float dt = engine().time().unscaledDeltaTime;
    // Zero or more means a finished clip is on view; the countdown below must not run then.
    if (endHold_ >= 0) {
        endHold_ -= dt;
        if (endHold_ < 0) show(VideoPanel, false);
        return;
    }
    if (!playing_) return;
    if (!shown(VideoPanel)) {  // hidden by someone else: as if closed early
        playing_ = false;
        return;
    }
    played_ += dt;
    const float left = std::max(0.f, clipSeconds - played_);
    // A clip length of zero or less shows a full bar instead of dividing by it, and the clip ends
    // in this same update.
    if (VideoBar) VideoBar->fillAmount = clipSeconds > 0 ? std::min(1.f, played_ / clipSeconds) : 1.f;
    showClipFrame();
    if (left > 0) {
        if (VideoCountdown) {
            std::string t = countdownText;
            // Rounding up keeps the text from reaching 0 while the clip runs: 4.7 s left reads 5,
            // and 0.2 s reads 1. A text without the marker is shown as it is.
            if (auto at = t.find("{s}"); at != std::string::npos)
                t.replace(at, 3, std::to_string(static_cast<int>(std::ceil(left))));
            VideoCountdown->text = t;
        }
        return;
    }
    // Played to the end: the reward is answered now; the panel stays a moment to say so.
    playing_ = false;
    if (VideoCountdown) VideoCountdown->text = endedText;
    endHold_ = 0.6f;
    // Sent last, with playing_ and endHold_ already set, so a receiver that asks for another clip
    // while handling the answer can start it without this hold overwriting the new state.
    if (Receiver) Receiver->send("VideoHandleAds", std::to_string(placement_));
}

ENG_REGISTER(DesktopHostPanel)

}  // namespace eng
