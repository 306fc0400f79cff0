/*
 * Turns a text script into a list of steps, one per line, and plays those steps into the running
 * engine as touches, keys, sends, clock moves and waits. loadScript reads the file up to a size
 * limit and hands the text to parseScript, which checks each line before anything runs and gives
 * back either the steps or one error. ScriptRunner then takes the steps in order: beforeFrame has
 * to be called once per frame, since it counts the waits down and runs steps until one of them
 * starts a new wait. Checks made while parsing are what let run index the arguments and convert
 * numbers without testing them again.
 */
#include "app/Script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "app/SessionSteps.h"
#include "platform/core/NumberText.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/LocalClock.h"

namespace app {

namespace {

// Splits on whitespace, so a blank line gives an empty list; parseScript skips those, which is why
// parseLine may read w[0] at once.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Leaves `out` alone on failure. NaN has to be refused here because it passes range tests such as
// `x < 0 || x > max`: both comparisons are false.
bool number(const std::string& s, double& out) {
    auto read = eng::parseReal<double>(s);
    if (!read || !std::isfinite(*read)) return false;
    out = *read;
    return true;
}

// Bounds that keep every step's number convertible and meaningful: a year of frames, a finger id, a
// clock move of a century either way.
constexpr double kMaxFrames = 60.0 * 60 * 60 * 24 * 366;
constexpr double kMaxFinger = 1000;
constexpr double kMaxClockMove = 100.0 * 366 * 24 * 60 * 60;
// 31,622,400 seconds, the same span as kMaxFrames at 60 frames a second.
constexpr double kMaxWait = kMaxFrames / 60;  // a year
// A script is a person's or a recorder's text: past this it is not a script (or a device like /dev/zero).
constexpr std::streamsize kMaxScriptBytes = 64 << 20;

bool oneOf(const std::string& s, std::initializer_list<const char*> options) {
    for (auto* o : options)
        if (s == o) return true;
    return false;
}

// Parses one non-empty line into a step, or returns what is wrong with it.
std::string parseLine(const std::vector<std::string>& w, ScriptStep& s) {
    const std::string& verb = w[0];
    // Counts the verb as a word, so "frames 10" has size 2. An empty string means the form fits.
    auto need = [&](size_t n, const char* form) -> std::string {
        return w.size() == n ? "" : fmt::format("\"{}\" takes the form: {}", verb, form);
    };
    if (verb == "frames") {
        s.kind = ScriptStep::Kind::Frames;
        if (auto e = need(2, "frames N"); !e.empty()) return e;
        // 2.5 is refused by the floor test and -1 by the range; 0 is allowed and makes no wait at
        // all.
        if (!number(w[1], s.number) || s.number < 0 || s.number > kMaxFrames || s.number != std::floor(s.number))
            return fmt::format("frames needs a whole number of frames from 0 to {:.0f}", kMaxFrames);
    } else if (verb == "wait") {
        s.kind = ScriptStep::Kind::Wait;
        if (auto e = need(2, "wait SECONDS"); !e.empty()) return e;
        if (!number(w[1], s.number) || s.number < 0 || s.number > kMaxWait)
            return fmt::format("wait needs a number of seconds from 0 to {:.0f} (a year)", kMaxWait);
    } else if (verb == "tap") {
        s.kind = ScriptStep::Kind::Tap;
        if (auto e = need(2, "tap PATH"); !e.empty()) return e;
    } else if (verb == "touch") {
        s.kind = ScriptStep::Kind::Touch;
        if (auto e = need(5, "touch down|drag|up ID X Y"); !e.empty()) return e;
        double id = 0;
        if (!oneOf(w[1], {"down", "drag", "up"})) return "touch needs down, drag or up";
        if (!number(w[2], id) || id < 0 || id > kMaxFinger || id != std::floor(id))
            return fmt::format("touch needs a whole finger id from 0 to {:.0f}", kMaxFinger);
        if (!number(w[3], s.number) || !number(w[4], s.number2) || s.number < 0 || s.number > 1 ||
            s.number2 < 0 || s.number2 > 1)
            return "touch needs X and Y as fractions of the screen (0..1)";
        s.id = static_cast<int>(id);
    } else if (verb == "stick") {
        s.kind = ScriptStep::Kind::Stick;
        if (auto e = need(3, "stick move|attack left|right|center|release"); !e.empty()) return e;
        if (!oneOf(w[1], {"move", "attack"})) return "stick needs move or attack";
        if (!oneOf(w[2], {"left", "right", "center", "release"}))
            return "stick needs left, right, center or release";
    } else if (verb == "key") {
        s.kind = ScriptStep::Kind::Key;
        if (auto e = need(3, "key down|up NAME"); !e.empty()) return e;
        if (!oneOf(w[1], {"down", "up"})) return "key needs down or up";
    } else if (verb == "send") {
        s.kind = ScriptStep::Kind::Send;
        // Only a minimum is checked: the text may be several words or none, and parseScript
        // rebuilds the arguments from the raw line.
        if (w.size() < 3) return "\"send\" takes the form: send PATH OPERATION TEXT";
    } else if (verb == "clock") {
        s.kind = ScriptStep::Kind::Clock;
        if (auto e = need(2, "clock +SECONDS"); !e.empty()) return e;
        // A clock value without a leading '+' belongs to the session steps. Returning here skips
        // the args assignment at the end, so parseSessionStep alone decides what the step holds.
        if (!w[1].empty() && w[1][0] != '+') return parseSessionStep(w, s);
        if (w[1].empty() || w[1][0] != '+' || !number(w[1].substr(1), s.number) ||
            std::fabs(s.number) > kMaxClockMove)
            return fmt::format("clock needs +SECONDS, at most {:.0f} (a century)", kMaxClockMove);
    } else if (verb == "dump") {
        s.kind = ScriptStep::Kind::Dump;
        if (auto e = need(2, "dump FILE"); !e.empty()) return e;
    } else if (verb == "quit") {
        s.kind = ScriptStep::Kind::Quit;
        if (auto e = need(1, "quit"); !e.empty()) return e;
    } else if (isSessionVerb(verb)) {
        return parseSessionStep(w, s);
    } else {
        return fmt::format("unknown step \"{}\"", verb);
    }
    // The verb is dropped: "key down space" leaves args as "down", "space", so args[0] is the word
    // after the verb.
    s.args.assign(w.begin() + 1, w.end());
    return {};
}

}  // namespace

ScriptParse parseScript(const std::string& text, const std::string& fileName) {
    ScriptParse result;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // A '#' starts a comment wherever it stands, even inside the text of a send.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = words(line);
        if (w.empty()) continue;
        ScriptStep step{};
        step.line = lineNo;
        step.source = line.substr(line.find_first_not_of(" \t"));
        step.source.erase(step.source.find_last_not_of(" \t\r") + 1);
        // The first bad line discards the steps already parsed, so a script with a mistake near
        // its end does not run halfway.
        if (auto err = parseLine(w, step); !err.empty()) {
            result.error = fmt::format("{}:{}: {}", fileName, lineNo, err);
            result.steps.clear();
            return result;
        }
        if (step.kind == ScriptStep::Kind::Send) {
            // The text is the rest of the line after the operation name, spaces kept.
            auto pos = line.find(w[2], line.find(w[1]) + w[1].size()) + w[2].size();
            std::string rest = pos < line.size() ? line.substr(pos) : "";
            // Only the ends are trimmed. With no text both searches find nothing and `rest` stays
            // empty.
            rest.erase(0, rest.find_first_not_of(" \t"));
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
            // There are three arguments even when the text is empty, so run can read args[2].
            step.args = {w[1], w[2], rest};
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

ScriptParse loadScript(const std::filesystem::path& file) {
    std::error_code ec;
    // On some systems a folder opens like a file and fails only when read, so it is told apart
    // first. The error_code overload keeps a failed lookup from throwing.
    if (std::filesystem::is_directory(file, ec))
        return {{}, fmt::format("{}: cannot read the script: it is a folder", file.string())};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, fmt::format("{}: cannot read the script", file.string())};
    // Read in pieces up to the limit, so an endless file (a device, a pipe that never ends) stops.
    std::string text;
    char buffer[1 << 16];
    // The last read usually comes up short and sets the fail state, yet its bytes count: 100,000
    // bytes arrive as 65,536, then 34,464, and the next read gets 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // Tested before appending, so the text never grows past the limit; a script of exactly 64
        // MB still passes.
        if (static_cast<std::streamsize>(text.size()) + in.gcount() > kMaxScriptBytes)
            return {{}, fmt::format("{}: the script is longer than {} MB", file.string(), kMaxScriptBytes >> 20)};
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets eof and fail but not bad, so this catches only a real read error.
    if (in.bad()) return {{}, fmt::format("{}: cannot read the script", file.string())};
    return parseScript(text, file.string());
}

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScriptHooks hooks)
    : steps_(std::move(steps)), hooks_(std::move(hooks)) {}

// Returns an error message, or nothing when all went well. next_ has already moved past a failing
// step, so calling again would go on with the one after it.
std::optional<std::string> ScriptRunner::beforeFrame() {
    // "frames 3" sets 3; the next two calls count down to 2 and 1 and return, and the third
    // reaches 0 and goes on to the following step.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return std::nullopt;
    if (waitingTime_) {
        // The small margin keeps rounding in the clock from costing an extra frame when the time
        // lands a hair under the target.
        if (eng::gameTime().unscaledTime + 1e-9 < waitUntil_) return std::nullopt;
        waitingTime_ = false;
    }
    // Steps without a wait run together in one frame, so a touch and a key on neighbouring lines
    // arrive in the same frame.
    while (next_ < steps_.size() && !quit_) {
        const ScriptStep& s = steps_[next_++];
        if (auto err = run(s)) return fmt::format("script line {}: {}", s.line, *err);
        if (waitFrames_ > 0 || waitingTime_) break;
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const ScriptStep& s) {
    auto& input = eng::engine().input();
    using K = ScriptStep::Kind;
    switch (s.kind) {
        case K::Frames:
            // The parser's limit of 1,897,344,000 fits even a 32-bit long.
            waitFrames_ = static_cast<long>(s.number);
            break;
        case K::Wait:
            waitingTime_ = true;
            // Counted from the frame the step runs in, not from the end of the previous wait. With
            // frames of 0.1 s, two "wait 0.25" steps take 0.3 s each. Even "wait 0" ends this
            // frame's steps.
            waitUntil_ = eng::gameTime().unscaledTime + s.number;
            break;
        case K::Tap: {
            if (!hooks_.tap)
                return std::string("tap: this run has no screen to tap");
            if (auto err = hooks_.tap(s.args[0]); !err.empty()) return err;
            waitFrames_ = 2;  // the touch goes down this frame and up the next
            break;
        }
        case K::Touch: {
            eng::InputEvent e;
            // The parser lets through only down, drag and up, so the last branch is drag.
            e.kind = s.args[0] == "down" ? eng::InputEvent::Kind::PointerDown
                     : s.args[0] == "up" ? eng::InputEvent::Kind::PointerUp
                                         : eng::InputEvent::Kind::PointerMove;
            e.pointer = s.id;
            e.x = static_cast<float>(s.number);
            e.y = static_cast<float>(s.number2);
            input.push(e);
            break;
        }
        case K::Stick:
            if (!hooks_.stick)
                return std::string("stick: this run has no sticks to hold");
            if (auto err = hooks_.stick(s.args[0], s.args[1]); !err.empty()) return err;
            break;
        case K::Key: {
            eng::InputEvent e;
            e.kind = s.args[0] == "down" ? eng::InputEvent::Kind::KeyDown : eng::InputEvent::Kind::KeyUp;
            // Decoded first, so the "text:" test and the lower-casing work on the real characters.
            e.key = decodeScriptWord(s.args[1]);
            // Key names are lower case; typed text ("text:...") keeps its letters as typed.
            if (e.key.rfind("text:", 0) != 0)
                for (auto& ch : e.key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            input.push(e);
            break;
        }
        case K::Send: {
            eng::Scene* scene = eng::engine().scene();
            eng::Object* target = scene ? scene->find(s.args[0]) : nullptr;
            if (!target) return fmt::format("no object at \"{}\"", s.args[0]);
            // `n` is only a trial conversion; the operation still receives the text as written.
            if (double n = 0; target->operationTakesNumber(s.args[1]) && !number(s.args[2], n)) {
                failCode_ = kBadArguments;  // the script is wrong, not the game
                return fmt::format("\"{}\" takes a number, got \"{}\"", s.args[1], s.args[2]);
            }
            if (target->send(s.args[1], s.args[2]) == 0)
                return fmt::format("no component of \"{}\" offers \"{}\"", s.args[0], s.args[1]);
            break;
        }
        case K::Clock:
            eng::engine().clock().advance(s.number);
            break;
        case K::Dump:
            // Without a dump hook the step counts as done, while tap and stick fail without
            // theirs.
            if (hooks_.dump) {
                if (auto err = hooks_.dump(s.args[0]); !err.empty()) return err;
            }
            break;
        case K::Quit:
            quit_ = true;
            break;
        default:
            // The remaining kinds are session steps, which report failure as a non-empty string.
            if (auto err = runSessionStep(s); !err.empty()) return err;
            break;
    }
    // Reached only when the step succeeded, and called before any wait it started has passed.
    if (hooks_.carriedOut) hooks_.carriedOut(s);
    return std::nullopt;
}

}  // namespace app
