#pragma once
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"

namespace app {

// Steps that set a session up or reshape it rather than press anything. A recorded session
// (--record) starts with them, so that `--headless --script FILE` alone replays it:
//   seed N | clock YYYY-MM-DDTHH:MM:SS | window WxH | fullscreen | scene NAME | autoplay
//   store empty (the store must start empty: the `set` lines that follow are all of it)
//   set int|float|text KEY VALUE
// and, during the run, the window size, the clock and the gamepad's sticks:
//   window WxH | clock YYYY-MM-DDTHH:MM:SS | pad left|right X Y | pad connected 0|1
bool isSessionVerb(const std::string& verb);
std::string parseSessionStep(const std::vector<std::string>& words, ScriptStep& step);  // "" when fine
std::string runSessionStep(const ScriptStep& step);                                      // "" when done

// Moves the set-up steps at the head of a script into the options. A set-up step that only makes
// sense before the first frame (seed, scene, store, set, autoplay, fullscreen) anywhere later is an error.
std::string applySessionSetup(std::vector<ScriptStep>& steps, Options& options, const std::string& file);

// Key names travel through a script as one word: spaces, '%', '#' and control characters are
// written as %XX.
std::string encodeScriptWord(const std::string& text);
std::string decodeScriptWord(const std::string& word);

}  // namespace app
