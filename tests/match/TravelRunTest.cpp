#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/RunBinary.h"

namespace {

using namespace apptest;

// The area east of an area: the next column, or along the east coast to the row next to it.
std::string eastOf(const std::string& area) {
    static const std::map<std::string, std::string> coast = {{"D1", "D2"}, {"D2", "D1"}, {"D3", "D4"}, {"D4", "D3"}};
    if (area[0] < 'D') return std::string(1, static_cast<char>(area[0] + 1)) + area[1];
    return coast.at(area);
}

struct Place {
    std::string area;
    double x = 0;
};

Place placeIn(const std::filesystem::path& dump) {
    auto d = nlohmann::json::parse(readFile(dump));
    Place p;
    for (auto& o : d["objects"]) {
        if (o["path"] == "GameManager") p.area = o["components"]["Qel_GameManager"]["currentNameLevel"];
        if (o["path"] == "Player") p.x = o["position"][0];
    }
    return p;
}

// The fighter walks east through the real sticks, jumping over what stands in the way, until it
// crosses the area's east end: the match is then in the next area, with the fighter at its west end.
TEST(TravelRun, WalkingOffTheEastEndReachesTheNextArea) {
    auto dir = freshDir("travel-run");
    std::string script = "frames 2\ndump " + (dir / "start.json").string() + "\nstick move right\n";
    for (int i = 0; i < 24; ++i)
        script += "frames 28\nkey down space\nframes 2\nkey up space\ndump " +
                  (dir / ("s" + std::to_string(i) + ".json")).string() + "\n";
    writeFile(dir / "walk.txt", script);
    auto r = runRedazev("--headless --scene Game --seed 4 --set-int TutorialStage=3 --data-dir " +
                        (dir / "d").string() + " --script " + (dir / "walk.txt").string() + " --dump " +
                        (dir / "end.json").string());
    ASSERT_EQ(r.code, 0) << r.output;

    Place start = placeIn(dir / "start.json");
    ASSERT_EQ(start.area.size(), 2u);
    Place arrived;
    for (int i = 0; i < 24 && arrived.area.empty(); ++i) {
        Place p = placeIn(dir / ("s" + std::to_string(i) + ".json"));
        if (p.area != start.area) arrived = p;
    }
    EXPECT_EQ(arrived.area, eastOf(start.area));
    // At the new area's exit back: its west end, or its east end along the coast.
    if (start.area[0] < 'D') EXPECT_LT(arrived.x, -12);
    else EXPECT_GT(arrived.x, 12);
    std::filesystem::remove_all(dir);
}

}  // namespace
