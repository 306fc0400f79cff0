/*
 * Builds the JSON scene documents that the match tests load. matchScene calls area and textObj for
 * the repeated pieces and joins them into one tree of named objects. The manager's fields refer to
 * other objects by slash-separated paths into that tree, so renaming or moving an object means
 * changing its path too. The result is a plain value that a test may alter before loading it.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace match_test {

using nlohmann::json;

// The brace depth matters: nlohmann reads a list of string-led pairs as an object, so the extra
// outer braces around the type make an array holding one component. With one level fewer,
// components would be an object.
inline json textObj(const std::string& name) { return {{"name", name}, {"components", {{{"type", "Text"}}}}}; }

// An area with its two edge exits (left first) and a floor between them.
inline json area(const std::string& name, bool active, float halfLength = 20) {
    // The sign of the offset points outward: with the default half length, W sits at x = -20 with
    // offset -1 and E at x = 20 with offset 1. The camera test relies on this, since a collider
    // with offset x 0 does not count as an end.
    auto exitAt = [](const std::string& to, float x, float offset) {
        return json{{"name", to},
                    {"position", {x, 0}},
                    {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"offset", {offset, 0}}}}}};
    };
    return {{"name", name},
            {"active", active},
            {"children",
             {exitAt("W", -halfLength, -1), {{"name", "Floor"}}, exitAt("E", halfLength, 1)}}};
}

// A small battle scene: player, camera rig, four areas, the HUD parts and the match manager.
inline json matchScene(int fighters = 30, const std::vector<bool>& areasActive = {false, false, false, false}) {
    json levels = json::array();
    const char* names[] = {"A1", "B2", "C3", "D4"};
    json levelRefs = json::array();
    for (int i = 0; i < 4; ++i) {
        // areasActive needs at least four entries, because vector indexing does not check the
        // range.
        levels.push_back(area(names[i], areasActive[i]));
        levelRefs.push_back(std::string("Levels/") + names[i]);
    }
    // DeadInfo and GameOver start inactive, so a test that finds one shown knows the match itself
    // opened it.
    json ui = {
        {"name", "UI"},
        {"children",
         {textObj("Count"), textObj("Kills"), textObj("Nick"), textObj("Timer"),
          {{"name", "DeadInfo"},
           {"active", false},
           {"children",
            {{{"name", "Entry"},
              {"children", {{{"name", "Flag"}, {"components", {{{"type", "Image"}}}}}, textObj("Name")}}}}}},
          {{"name", "GameOver"},
           {"active", false},
           {"children",
            {{{"name", "Trophy"},
              {"components",
               {{{"type", "Image"}},
                {{"type", "GameOverTrophy"}, {"Win", "result_win"}, {"TopTen", "result_top"}, {"Rest", "result_rest"}}}}},
             textObj("Title"), textObj("Top"), textObj("KillsGO"), textObj("Reward"), {{"name", "Video"}}}}},
          {{"name", "Input"}},
          {{"name", "Buttons"}},
          {{"name", "Settings"}},
          {{"name", "TravelGroup"}, {"children", {{{"name", "Travel"}, {"active", false}}, {{"name", "House"}, {"active", false}}}}}}}};
    json gm = {{"type", "Qel_GameManager"},
               {"GeneralCountPlayers", fighters},
               {"CountWave", 1},
               {"AllLevels", levelRefs},
               {"AllFlags", {"us", "de", "fr"}},
               {"GeneralCountPlayersText", "UI/Count"},
               {"CountKillsText", "UI/Kills"},
               {"Nickname", "UI/Nick"},
               {"UiTimer", "UI/Timer"},
               {"DeadInfoObj", "UI/DeadInfo"},
               {"GameOverWindow", "UI/GameOver"},
               {"Title", "UI/GameOver/Title"},
               {"NumberTop", "UI/GameOver/Top"},
               {"CountKillsGameOver", "UI/GameOver/KillsGO"},
               {"RewardCoin", "UI/GameOver/Reward"},
               {"VideoRewardedButton", "UI/GameOver/Video"},
               {"InputPlayer", "UI/Input"},
               {"AllButtonsUi", "UI/Buttons"},
               {"SettingWindows", "UI/Settings"},
               {"TravelButton", "UI/TravelGroup/Travel"},
               {"TravelButtonHouse", "UI/TravelGroup/House"}};
    // The top-level names are the first part of each path, as in Levels/A1 or UI/Count.
    return {{"objects",
             {{{"name", "Player"}, {"tag", "Player"}, {"position", {0, 0}}},
              {{"name", "CameraRig"},
               {"components", {{{"type", "Qel_CameraManager"}}}},
               {"children", {{{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}}}}},
              {{"name", "Levels"}, {"children", levels}},
              ui,
              {{"name", "Tutorial"},
               {"components", {{{"type", "Qel_TutorialManager"}, {"TutorialText", "Tutorial/Box/Text"}, {"TutorialObj", "Tutorial/Box"}}}},
               {"children", {{{"name", "Box"}, {"active", false}, {"children", {textObj("Text")}}}}}},
              {{"name", "GameManager"}, {"components", {gm}}}}}};
}

}  // namespace match_test
