/*
 * Turns the command line into an Options value, or into an exit code and a message for the caller
 * to show. CLI11 sorts the arguments first, leaving numbers, assignments, the window size and
 * vsync as plain text. parseOptions then checks those texts with the small helpers above it and
 * returns at the first bad one. Settings that depend on whether an option was given, such as the
 * data folder, are settled last.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"

namespace app {

namespace {

// "KEY=VALUE" with a non-empty key; both must be UTF-8 text, as the store keeps only that.
bool splitAssignment(const std::string& s, std::string& key, std::string& value) {
    // Splits at the first equals sign, so the value may be empty or hold more of them: "a=b=c"
    // gives key "a" and value "b=c", while "=x" is refused.
    auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0 || !eng::isValidUtf8(s)) return false;
    key = s.substr(0, eq);
    value = s.substr(eq + 1);
    return true;
}

// Accepts the text only if all of it is one number in the range of T. An integer out may already
// be changed when this returns false, so callers must not use it then.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        auto read = eng::parseReal<T>(text);
        if (!read || !std::isfinite(*read)) return false;  // nan and inf read fine but mean nothing here
        out = *read;
        return true;
    } else {
        auto r = std::from_chars(text.data(), text.data() + text.size(), out);
        // For "12x" from_chars reads 12 and stops at the x, so the end pointer check refuses it.
        // Empty text and overflow come back as an error code, and so does a minus sign for an
        // unsigned T.
        return r.ec == std::errc() && r.ptr == text.data() + text.size();
    }
}

// Longest run the command line asks for: a year of frames or seconds, far past any real session.
constexpr long kMaxFrames = 60L * 60 * 60 * 24 * 366;
// This is 31,622,400 seconds. kMaxFrames is 60 times as much, 1,897,344,000, which still fits a
// 32-bit long.
constexpr double kMaxSeconds = 60.0 * 60 * 24 * 366;

// Needs a lowercase x between two whole numbers. "1280x720x2" fails because "720x2" is not a
// number. A size such as 100x100 is written to w and h before the range check refuses it, so both
// are meaningless after false.
bool parseWindow(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w >= 160 && h >= 120 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

// A variable that is set but empty counts as unset. With neither variable usable, the folder is
// relative to the current directory.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/redazev";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/redazev";
    return ".redazev";
}

// The scene names only fill the help text; an unknown --scene passes here and is refused in
// GameRun::setUp, once the build list is read.
ParseResult parseOptions(int argc, char** argv, const std::vector<std::string>& scenes) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Redazev: a side-view stickman last-one-standing battle.", "redazev"};
    cli.set_version_flag("--version", std::string("redazev ") + REDAZEV_VERSION);
    std::vector<std::string> ints, floats, texts;
    std::string window;
    std::string frames, seconds, seed;
    std::string sceneList;
    for (const auto& name : scenes) sceneList += (sceneList.empty() ? "" : ", ") + name;
    cli.add_option("--scene", o.scene, "start in this scene (" + sceneList + ")")->type_name("NAME");
    cli.add_flag("--headless", o.headless,
                 "no window and no sound; fixed 1/60 s frames, as fast as possible");
    // Numbers are read as text and checked here, so every bad value gets the same plain message.
    auto* framesOpt = cli.add_option("--frames", frames, "stop after N frames")->type_name("N");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "stop after T seconds of unscaled time")->type_name("T");
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the game's random numbers (0 to 2^64-1)")->type_name("N");
    auto* dataDirOpt = cli.add_option("--data-dir", o.dataDir, "where the store lives")->type_name("DIR");
    cli.add_option("--set-int", ints, "write an int store key before the first scene (repeatable)")->type_name("K=V");
    cli.add_option("--set-float", floats, "write a float store key before the first scene (repeatable)")->type_name("K=V");
    cli.add_option("--set-text", texts, "write a text store key before the first scene (repeatable)")->type_name("K=V");
    cli.add_option("--clock", o.clock, "local date and time at start, as YYYY-MM-DDTHH:MM:SS")->type_name("TIME");
    cli.add_option("--script", o.script, "scripted input file")->type_name("FILE");
    cli.add_option("--dump", o.dump, "write the state as JSON at exit")->type_name("FILE");
    cli.add_option("--screenshot", o.screenshot, "save the last drawn frame as PNG at exit (window only)")
        ->type_name("FILE");
    cli.add_option("--record", o.record,
                   "write the session's input (with its seed, clock, window size and the whole store at "
                   "the start) as a script that replays it headless")
        ->type_name("FILE");
    cli.add_flag("--autoplay", o.autoplay, "a built-in pilot drives the player's fighter");
    cli.add_flag("--dev", o.dev,
                 "developer keys: Ctrl+Shift+D erases all progress (after a question), Ctrl+Shift+G gives 20 "
                 "mission stars");
    cli.add_option("--window", window, "window size (1280x720 unless told)")->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "start fullscreen");
    std::string vsync;
    cli.add_option("--vsync", vsync, "wait for the display's refresh (on by default); off for measuring")
        ->type_name("on|off");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version, with exit code 0. Its various codes for real
        // errors are all folded into 2, the same value as kBadArguments.
        result.exitCode = e.get_exit_code() == 0 ? 0 : 2;
        result.message = e.get_exit_code() == 0 ? (e.get_name() == "CallForHelp" ? cli.help() : e.what())
                                                : std::string("redazev: ") + e.what() + "\n" + "Try --help.";
        if (e.get_name() == "CallForVersion") result.message = e.what();
        return result;
    }
    // Fills in the shared result and returns a copy, so each check below can refuse its input in
    // one return statement.
    auto fail = [&](const std::string& msg) {
        result.exitCode = 2;
        result.message = "redazev: " + msg;
        return result;
    };
    // Tests whether the option was given, not its value: --frames 0 ends the run before its first
    // frame, while no --frames leaves it without a frame limit.
    if (*framesOpt) {
        long n = 0;
        if (!parseNumber(frames, n) || n < 0 || n > kMaxFrames)
            return fail("--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", got \"" +
                        frames + "\"");
        o.frames = n;
    }
    if (*secondsOpt) {
        double t = 0;
        // Both comparisons would be false for nan, so this range check relies on parseNumber
        // having refused it.
        if (!parseNumber(seconds, t) || t < 0 || t > kMaxSeconds)
            return fail("--seconds needs a number from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) +
                        ", got \"" + seconds + "\"");
        o.seconds = t;
    }
    if (*seedOpt) {
        unsigned long long n = 0;
        // The unsigned type makes "-1" an error instead of wrapping round to a huge seed.
        if (!parseNumber(seed, n)) return fail("--seed needs a whole number from 0 to 18446744073709551615, got \"" + seed + "\"");
        o.seed = n;
    }
    for (auto& s : ints) {
        std::string k, v;
        int n = 0;
        // The argument may have been refused for broken UTF-8, so the message quotes it through
        // repairUtf8.
        if (!splitAssignment(s, k, v) || !parseNumber(v, n))
            return fail("--set-int needs KEY=INTEGER, got \"" + eng::repairUtf8(s) + "\"");
        // A repeated key is not merged: both pairs stay, in command line order, and are later
        // handed to the store in that order.
        o.setInts.emplace_back(k, n);
    }
    for (auto& s : floats) {
        std::string k, v;
        float f = 0;
        if (!splitAssignment(s, k, v) || !parseNumber(v, f))
            return fail("--set-float needs KEY=NUMBER (a finite float), got \"" + eng::repairUtf8(s) + "\"");
        o.setFloats.emplace_back(k, f);
    }
    for (auto& s : texts) {
        std::string k, v;
        if (!splitAssignment(s, k, v)) return fail("--set-text needs KEY=TEXT in UTF-8, got \"" + eng::repairUtf8(s) + "\"");
        o.setTexts.emplace_back(k, v);
    }
    // A window size counts as a choice of screen mode too, so applyPlayerSettings then passes on
    // the fullscreen flag even when it is false.
    o.screenChosen = !window.empty() || o.fullscreen;
    if (!window.empty() && !parseWindow(window, o.windowWidth, o.windowHeight))
        return fail("--window needs WIDTHxHEIGHT, got \"" + window + "\"");
    // Empty text covers the option being left out, which means on.
    if (vsync == "on" || vsync.empty())
        o.vsync = true;
    else if (vsync == "off")
        o.vsync = false;
    else
        return fail("--vsync needs on or off, got \"" + vsync + "\"");
    // An empty folder name given on purpose (an unset variable in a launcher) must not fall back to
    // the player's real save.
    if (*dataDirOpt && o.dataDir.empty()) return fail("--data-dir needs a folder, got an empty name");
    // An empty name given with --data-dir was refused just above, so the default applies only when
    // the option is absent.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    return result;
}

}  // namespace app
