/*
 * Parses, applies and runs the script steps that set up a session or change its surroundings.
 * Parsing checks the words and keeps them in the step; the later stages read them without checking
 * again, so a step has to be parsed before it is used. The set-up steps at the head are then moved
 * into the options, and those left over are run between frames. Keys and texts stay encoded in the
 * step until they reach the options.
 */
#include "app/SessionSteps.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/core/NumberText.h"
#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace app {

namespace {

using K = ScriptStep::Kind;

// The whole text must be digits: "12x" stops at the x and is refused, as are an empty text, a sign
// and a value too large for the type.
bool wholeNumber(const std::string& s, unsigned long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Refusing NaN here matters to the pad check, where a NaN would pass the test for being greater
// than 1.
bool realNumber(const std::string& s, double& out) {
    auto read = eng::parseReal<double>(s);
    if (!read || !std::isfinite(*read)) return false;
    out = *read;
    return true;
}

// A float as a script writes it; a value past a float's range is no number here.
bool floatNumber(const std::string& s, float& out) {
    auto read = eng::parseReal<float>(s);
    if (!read || !std::isfinite(*read)) return false;
    out = *read;
    return true;
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails on "720x2".
// The limits themselves are allowed, and w and h are written only on success.
bool windowSize(const std::string& s, double& w, double& h) {
    auto x = s.find('x');
    unsigned long long a = 0, b = 0;
    if (x == std::string::npos || !wholeNumber(s.substr(0, x), a) || !wholeNumber(s.substr(x + 1), b)) return false;
    if (a < 160 || b < 120 || a > 16384 || b > 16384) return false;
    w = static_cast<double>(a);
    h = static_cast<double>(b);
    return true;
}

// These kinds have no case in runSessionStep, so they must all be used up before the first frame.
bool setUpOnly(K kind) {
    return kind == K::Seed || kind == K::Scene || kind == K::Set || kind == K::Autoplay || kind == K::Fullscreen ||
           kind == K::Store;
}
// The clock and window are allowed in both places: at the head they become options, later they are
// run as steps.
bool setUpStep(K kind) { return setUpOnly(kind) || kind == K::ClockAt || kind == K::Window; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// "clock" is not listed although parseSessionStep takes it, so the caller has to pass that verb on
// by its own choice.
bool isSessionVerb(const std::string& verb) {
    return verb == "seed" || verb == "window" || verb == "scene" || verb == "set" || verb == "autoplay" ||
           verb == "pad" || verb == "fullscreen" || verb == "store";
}

// Needs at least the verb in w. The kind is set before the words are checked, so after an error
// the step is half filled and must not be used.
std::string parseSessionStep(const std::vector<std::string>& w, ScriptStep& s) {
    const std::string& verb = w[0];
    auto form = [&](const char* text) { return fmt::format("\"{}\" takes the form: {}", verb, text); };
    if (verb == "seed") {
        s.kind = K::Seed;
        unsigned long long seed = 0;
        if (w.size() != 2 || !wholeNumber(w[1], seed)) return form("seed N (a whole number, 0 or more)");
    } else if (verb == "clock") {
        s.kind = K::ClockAt;
        // A throwaway clock tries the text with the same set call that runSessionStep makes later,
        // leaving the engine's clock alone while parsing.
        eng::LocalClock probe;
        if (w.size() != 2 || !probe.set(w[1])) return form("clock +SECONDS or clock YYYY-MM-DDTHH:MM:SS");
    } else if (verb == "window") {
        s.kind = K::Window;
        if (w.size() != 2 || !windowSize(w[1], s.number, s.number2)) return form("window WIDTHxHEIGHT");
    } else if (verb == "scene") {
        s.kind = K::Scene;
        if (w.size() != 2) return form("scene NAME");
    } else if (verb == "set") {
        s.kind = K::Set;
        if (w.size() != 4 || (w[1] != "int" && w[1] != "float" && w[1] != "text"))
            return form("set int|float|text KEY VALUE");
        float v = 0;
        long long i = 0;
        if (w[1] == "float" && !floatNumber(w[3], v)) return "set float needs a number a float can hold";
        // Read into a wider type so that 3000000000 parses and is then refused by the range test.
        // This is what lets applySessionSetup call std::stoi without a range error.
        if (w[1] == "int") {
            auto r = std::from_chars(w[3].data(), w[3].data() + w[3].size(), i);
            if (r.ec != std::errc() || r.ptr != w[3].data() + w[3].size() || i < INT32_MIN || i > INT32_MAX)
                return "set int needs a whole number";
        }
    } else if (verb == "autoplay") {
        s.kind = K::Autoplay;
        if (w.size() != 1) return form("autoplay");
    } else if (verb == "fullscreen") {
        s.kind = K::Fullscreen;
        if (w.size() != 1) return form("fullscreen");
    } else if (verb == "store") {
        s.kind = K::Store;
        if (w.size() != 2 || w[1] != "empty") return form("store empty");
    } else if (verb == "pad") {
        s.kind = K::Pad;
        bool stick = w.size() == 4 && (w[1] == "left" || w[1] == "right");
        bool link = w.size() == 3 && w[1] == "connected" && (w[2] == "0" || w[2] == "1");
        if (!stick && !link) return form("pad left|right X Y, or pad connected 0|1");
        if (stick && (!realNumber(w[2], s.number) || !realNumber(w[3], s.number2) || std::fabs(s.number) > 1 ||
                      std::fabs(s.number2) > 1))
            return "pad needs X and Y between -1 and 1";
    } else {
        return fmt::format("unknown step \"{}\"", verb);
    }
    // The verb is dropped, so indexes shift by one: "set int coins 5" leaves int, coins and 5 in
    // args[0] to args[2].
    s.args.assign(w.begin() + 1, w.end());
    return {};
}

std::string runSessionStep(const ScriptStep& s) {
    auto& engine = eng::engine();
    switch (s.kind) {
        case K::ClockAt:
            engine.clock().set(s.args[0]);
            return {};
        case K::Window:
            eng::setScreenSize({static_cast<float>(s.number), static_cast<float>(s.number2)});
            return {};
        case K::Pad:
            if (s.args[0] == "connected") {
                engine.input().setGamepadConnected(s.args[1] == "1");
            } else {
                // Left is 0 and right is 1, the same order in which SessionRecorder reads the
                // sticks.
                engine.input().setGamepadStick(s.args[0] == "left" ? 0 : 1,
                                               {static_cast<float>(s.number), static_cast<float>(s.number2)});
            }
            return {};
        default:
            // Reached by set-up kinds that come up during the run; the text returned is the step's
            // error.
            return fmt::format("\"{}\" belongs before the first frame", s.source);
    }
}

// The head ends at the first step of another kind: in "seed 1, frames 5, scene A" only the seed is
// moved, and the scene gives the error. When a step is repeated in the head the later value wins,
// except that set lines are all appended in order.
std::string applySessionSetup(std::vector<ScriptStep>& steps, Options& o, const std::string& file) {
    size_t head = 0;
    for (; head < steps.size() && setUpStep(steps[head].kind); ++head) {
        const ScriptStep& s = steps[head];
        switch (s.kind) {
            case K::Seed:
                // Cannot throw for a parsed step, as wholeNumber has already accepted the same
                // digits.
                o.seed = std::stoull(s.args[0]);
                break;
            case K::ClockAt:
                o.clock = s.args[0];
                break;
            case K::Window:
                // The recorded screen: its size, and the window rather than the stored screen mode.
                o.windowWidth = static_cast<int>(s.number);
                o.windowHeight = static_cast<int>(s.number2);
                o.screenChosen = true;
                break;
            case K::Fullscreen:
                o.fullscreen = true;
                o.screenChosen = true;
                break;
            case K::Store:
                o.emptyStore = true;
                break;
            case K::Scene:
                o.scene = s.args[0];
                break;
            case K::Autoplay:
                o.autoplay = true;
                break;
            case K::Set:
                if (s.args[0] == "int") o.setInts.emplace_back(decodeScriptWord(s.args[1]), std::stoi(s.args[2]));
                if (s.args[0] == "float") {
                    float v = 0;
                    // The result can be ignored because parsing refused any text that fails here.
                    floatNumber(s.args[2], v);
                    o.setFloats.emplace_back(decodeScriptWord(s.args[1]), v);
                }
                if (s.args[0] == "text")
                    o.setTexts.emplace_back(decodeScriptWord(s.args[1]), decodeScriptWord(s.args[2]));
                break;
            default:
                break;
        }
    }
    // Taking the head out keeps the runner from meeting steps that are already in the options.
    steps.erase(steps.begin(), steps.begin() + static_cast<long>(head));
    for (const auto& s : steps)
        if (setUpOnly(s.kind))
            return fmt::format("{}:{}: \"{}\" belongs at the head of the script, before the first frame", file,
                               s.line, s.source);
    return {};
}

std::string encodeScriptWord(const std::string& text) {
    std::string out;
    // The unsigned type keeps bytes from 0x80 up, such as UTF-8 letters, as they are; as negative
    // chars they would count as below a space and be escaped. The percent sign is escaped too, so
    // "50%" becomes "50%25" and reads back unchanged.
    for (unsigned char c : text) {
        if (c <= ' ' || c == '%' || c == '#' || c == 0x7f)
            out += fmt::format("%{:02X}", c);
        else
            out += static_cast<char>(c);
    }
    // An empty word would vanish from the line, so %00 stands in for it and decodeScriptWord drops
    // the zero byte again.
    return out.empty() ? "%00" : out;
}

std::string decodeScriptWord(const std::string& word) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        int hi = 0, lo = 0;
        // Both hex digits must be present: "%20" gives 2 * 16 + 0, a space, while "%4" at the end
        // or "%zz" stays as written.
        if (word[i] == '%' && i + 2 < word.size() && (hi = hexValue(word[i + 1])) >= 0 &&
            (lo = hexValue(word[i + 2])) >= 0) {
            char c = static_cast<char>(hi * 16 + lo);
            if (c != 0) out += c;
            i += 2;
        } else {
            out += word[i];
        }
    }
    return out;
}

}  // namespace app
