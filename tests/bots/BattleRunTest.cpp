#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/app/RunBinary.h"

namespace {

using namespace apptest;

struct Battle {
    size_t mostBots = 0;               // living bots at once
    std::set<std::string> deadBots;    // bots seen lying dead
    int playerKills = 0;
    bool playerDead = false;
};

void read(const std::filesystem::path& dump, Battle& b) {
    auto d = nlohmann::json::parse(readFile(dump));
    for (auto& o : d["objects"]) {
        const auto& c = o["components"];
        if (o["path"] == "GameManager") {
            b.mostBots = std::max(b.mostBots, c["Qel_GameManager"]["AllBots"].size());
            b.playerKills = std::max(b.playerKills, c["Qel_GameManager"]["CountKill"].get<int>());
        }
        if (o["path"] == "Player") b.playerDead = b.playerDead || c["Qel_PlayerController"]["isDead"].get<bool>();
        if (c.contains("Qel_EnemyController") && c["Qel_EnemyController"]["isDeath"].get<bool>())
            b.deadBots.insert(o["path"].get<std::string>());
    }
}

// Whole matches of a minute with the pilot at the controls: it wanders into other areas, bots come
// to meet it there, and fighters fall, bots and player alike. A few seeds, since where the pilot
// goes in a minute is up to the island; between them bots must have shown up and died.
TEST(BattleRun, BotsArriveFightAndDie) {
    size_t bots = 0, deaths = 0, kills = 0;
    for (int seed : {19, 10}) {
        auto dir = freshDir("battle-" + std::to_string(seed));
        std::string script;
        for (int i = 0; i < 11; ++i) script += "frames 300\ndump " + (dir / ("d" + std::to_string(i) + ".json")).string() + "\n";
        writeFile(dir / "run.txt", script);
        auto r = runRedazev("--headless --scene Game --set-int TutorialStage=3 --autoplay --frames 3600 --seed " +
                            std::to_string(seed) + " --script " + (dir / "run.txt").string() + " --dump " +
                            (dir / "end.json").string() + " --data-dir " + dir.string());
        ASSERT_EQ(r.code, 0) << r.output;
        Battle b;
        for (int i = 0; i < 11; ++i) read(dir / ("d" + std::to_string(i) + ".json"), b);
        read(dir / "end.json", b);
        bots += b.mostBots;
        deaths += b.deadBots.size() + (b.playerDead ? 1 : 0);
        kills += static_cast<size_t>(b.playerKills);
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(bots, 0u) << "no bot ever arrived";
    EXPECT_GT(deaths, 0u) << "nobody died";
    RecordProperty("bots", static_cast<int>(bots));
    RecordProperty("deaths", static_cast<int>(deaths));
    RecordProperty("kills", static_cast<int>(kills));
}

}  // namespace
