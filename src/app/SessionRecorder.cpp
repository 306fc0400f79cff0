/*
 * Writes a running session out as script lines that the step parser can read back. A recorder is
 * opened first, then the set-up is written, which also notes the starting screen, sticks and pad
 * link. After that, steps are offered before a frame and changes are collected after it, until the
 * closing call. Lines after the set-up share two frame counters, which decide the frame a replay
 * delivers them to.
 */
#include "app/SessionRecorder.h"

#include <fmt/format.h>

#include "app/SessionSteps.h"
#include "profile/MenuSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/store/KeyValueStore.h"

namespace app {

namespace {

// Shortest text that reads back to the same float.
std::string num(float v) { return fmt::format("{}", v); }

std::string windowText(eng::Vec2 size) {
    return fmt::format("window {}x{}", static_cast<int>(size.x), static_cast<int>(size.y));
}

std::string eventLine(const eng::InputEvent& e) {
    using Kind = eng::InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            return fmt::format("touch down {} {} {}", e.pointer, num(e.x), num(e.y));
        case Kind::PointerMove:
            return fmt::format("touch drag {} {} {}", e.pointer, num(e.x), num(e.y));
        case Kind::PointerUp:
            return fmt::format("touch up {} {} {}", e.pointer, num(e.x), num(e.y));
        case Kind::KeyDown:
            return "key down " + encodeScriptWord(e.key);
        case Kind::KeyUp:
            return "key up " + encodeScriptWord(e.key);
    }
    return {};
}

// Keys and texts are encoded because the parser wants exactly four words: the text "a b" goes out
// as a%20b and an empty one as %00.
std::string storeLine(const std::string& key, const eng::StoredValue& value) {
    const std::string k = encodeScriptWord(key);
    if (auto* i = std::get_if<int32_t>(&value)) return fmt::format("set int {} {}", k, *i);
    if (auto* f = std::get_if<float>(&value)) return fmt::format("set float {} {}", k, num(*f));
    return fmt::format("set text {} {}", k, encodeScriptWord(std::get<std::string>(value)));
}

// Window and pad steps are left out because afterFrame finds their effect by comparing state;
// keeping them here too would write them twice.
bool keptBesideInput(ScriptStep::Kind kind) {
    using K = ScriptStep::Kind;
    return kind == K::Stick || kind == K::Send || kind == K::Clock || kind == K::ClockAt;
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::string& file, std::string& error) {
    // Truncating drops whatever an earlier recording left in the same file.
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        error = fmt::format("--record: cannot write \"{}\"", file);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<SessionRecorder>(new SessionRecorder(std::move(out)));
}

void SessionRecorder::writeSetUp(const Options& o, eng::Engine& engine) {
    out_ << "# A Redazev session; replay it with: redazev --headless --script THIS_FILE\n";
    out_ << "seed " << o.seed.value_or(0) << "\n";
    out_ << "clock " << engine.clock().isoText() << "\n";
    screen_ = eng::screenSize();
    out_ << windowText(screen_) << "\n";
    if (MenuSettings::Fullscreen()) out_ << "fullscreen\n";
    out_ << "scene " << o.scene << "\n";
    if (o.autoplay) out_ << "autoplay\n";
    // The whole store as the session found it, so the replay starts from the same progress anywhere.
    out_ << "store empty\n";
    for (const auto& [key, value] : engine.store().all()) out_ << storeLine(key, value) << "\n";
    sticks_[0] = engine.input().gamepadStick(0);
    sticks_[1] = engine.input().gamepadStick(1);
    padConnected_ = engine.input().gamepadConnected();
}

void SessionRecorder::line(const std::string& text) {
    // With 10 frames done and 4 written this puts "frames 6" first; a second line for the same
    // frame finds no gap and follows directly.
    if (long gap = framesDone_ - framesWritten_; gap > 0) out_ << "frames " << gap << "\n";
    framesWritten_ = framesDone_;
    out_ << text << "\n";
}

void SessionRecorder::carriedOut(const ScriptStep& step) {
    if (keptBesideInput(step.kind)) line(step.source);
}

void SessionRecorder::afterFrame(eng::Engine& engine) {
    // Everything below reached the frame that just ran; it is written before that frame.
    if (auto size = eng::screenSize(); size.x != screen_.x || size.y != screen_.y) {
        screen_ = size;
        line(windowText(size));
    }
    auto& input = engine.input();
    if (input.gamepadConnected() != padConnected_) {
        padConnected_ = input.gamepadConnected();
        line(fmt::format("pad connected {}", padConnected_ ? 1 : 0));
    }
    for (int i = 0; i < 2; ++i) {
        auto v = input.gamepadStick(i);
        // Compared with the last written position, so a stick held still adds no lines.
        if (v.x == sticks_[i].x && v.y == sticks_[i].y) continue;
        sticks_[i] = v;
        line(fmt::format("pad {} {} {}", i == 0 ? "left" : "right", num(v.x), num(v.y)));
    }
    for (const auto& e : input.frameEvents()) line(eventLine(e));
    // Counted last, since raising it earlier would make the gap one too large and replay this
    // frame's input a frame late.
    ++framesDone_;
}

bool SessionRecorder::finish() {
    // Going through line also writes the idle frames since the last input.
    line("quit");
    out_.flush();
    // A stream stays failed after a bad write, so this reports earlier failures as well.
    return static_cast<bool>(out_);
}

}  // namespace app
