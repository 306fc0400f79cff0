/*
 * Sends named calls with whole-number arguments to the host application and takes its answers back
 * as text. Asking for a video only passes ShiPin_Id out; payment comes later, when VideoHandleAds
 * receives an id and runs the callback that answerVideo stored under it. That table is static, so
 * a window can register without holding a bridge. In awake the living bridge keeps the static
 * reference, and a second one destroys its own object.
 */
#include "host_bridge/AndroidAdsBridge.h"

#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"

void AndroidAdsBridge::describe(eng::TypeBuilder<AndroidAdsBridge>& b) {
    b.field("HuiTuiID", &AndroidAdsBridge::HuiTuiID)
        .operation("ShiPinShow", &AndroidAdsBridge::ShiPinShow)
        .operation("SetHuTui", &AndroidAdsBridge::SetHuTui)
        .operation("HuTui", &AndroidAdsBridge::HuTui)
        .operation("Quit", &AndroidAdsBridge::Quit)
        .operation("VideoHandleAds", &AndroidAdsBridge::VideoHandleAds)
        .operation("VideoHandleAds1", &AndroidAdsBridge::VideoHandleAds1);
}

eng::Ref<AndroidAdsBridge> AndroidAdsBridge::m_AndroidAdsBridge;

namespace {

// A whole decimal number and nothing else ("2", "-1"); anything else is no answer.
bool readNumber(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it can't use, so "2x" yields 2 with p short of end,
    // and that test turns it down.
    return ec == std::errc() && p == end && !text.empty();
}

void callHost(std::string_view method, std::initializer_list<int> args = {}) {
    eng::engine().host().call(method, std::span<const int>(args.begin(), args.size()));
}

}  // namespace

void AndroidAdsBridge::awake() {
    // A bridge of this scene that is still alive wins; a leftover one of an earlier scene is gone.
    if (m_AndroidAdsBridge && m_AndroidAdsBridge.get() != this) {
        scene().destroy(object());
        return;
    }
    m_AndroidAdsBridge = this;
}

void AndroidAdsBridge::start() { SetHuTui(); }

void AndroidAdsBridge::update() {
    // The gamepad's B and Back are the back key of the menu.
    const eng::Input& in = eng::engine().input();
    // OutGame goes out with 0 from the back keys and with 1 from Quit, so the two requests differ
    // for the host.
    if (in.backPressed() || in.gamepadDown("b") || in.gamepadDown("back")) callHost("OutGame", {0});
}

void AndroidAdsBridge::ShiPinShow() { callHost("ShowVideoAD", {ShiPin_Id}); }
void AndroidAdsBridge::SetHuTui() { callHost("SetHuiTuiID"); }
void AndroidAdsBridge::HuTui() { callHost("SetHuiTui"); }
void AndroidAdsBridge::Quit() { callHost("OutGame", {1}); }

void AndroidAdsBridge::VideoHandleAds(std::string text) {
    int id = 0;
    if (!readNumber(text, id)) return;
    if (id != 1 && id != 2) return;
    // The payer is tested before the call because the callback may reach into a window that no
    // longer exists.
    if (auto it = videoAnswers_.find(id); it != videoAnswers_.end() && it->second.payer) it->second.pay();
    eng::log().write(id == 2 ? "ship2" : "ship1");
}

void AndroidAdsBridge::answerVideo(int id, eng::Component& payer, std::function<void()> pay) {
    videoAnswers_[id] = {eng::Ref<eng::Component>(payer), std::move(pay)};
}

void AndroidAdsBridge::VideoHandleAds1(std::string text) {
    // Any other text leaves HuiTuiID as it was.
    if (text == "0") HuiTuiID = 0;
    if (text == "1") HuiTuiID = 1;
}

ENG_REGISTER(AndroidAdsBridge)
