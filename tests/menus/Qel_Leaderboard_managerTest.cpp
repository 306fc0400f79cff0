#include "menus/Qel_Leaderboard_manager.h"

#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using nlohmann::json;
using profile_test::ProfileFixture;

json text(const std::string& value) { return {{"name", "T"}, {"components", {{{"type", "Text"}, {"text", value}}}}}; }
json image(const std::string& picture) {
    return {{"name", "I"}, {"components", {{{"type", "Image"}, {"picture", picture}}}}};
}

// Rows named by their computer-made nickname, listed in scene order with their kills.
json board(const std::vector<std::pair<std::string, int>>& rows) {
    json table = json::array(), paths = json::array();
    for (auto& [name, kills] : rows) {
        table.push_back({{"name", name},
                         {"children", {text(""), image("avatar3"), text(name), image("de"), text(std::to_string(kills))}}});
        paths.push_back("Board/Table/" + name);
    }
    json player = {{"name", "Player"},
                   {"children", {image(""), text(""), image("avatar5"), text(""), image("us"), text("")}}};
    return {{"objects",
             {{{"name", "Board"},
               {"active", false},
               {"components", {{{"type", "Qel_Leaderboard_manager"}, {"Player", "Board/Player"}, {"AllOtherPlayers", paths}}}},
               {"children", {player, {{"name", "Table"}, {"children", table}}}}}}}};
}

class LeaderboardTest : public ProfileFixture {
protected:
    void open(const std::vector<std::pair<std::string, int>>& rows, int kills) {
        Qel_GlobalData::LeadboardKills = kills;
        Qel_GlobalData::Nickname = "Me";
        Qel_GlobalData::nameFlag = "fr";
        load(board(rows), "Main");
        scene().find("Board")->setActive(true);
    }
    std::string playerPart(size_t i) { return textOf(*scene().find("Board/Player"), i); }
    std::string rank() { return playerPart(1); }
    static std::string textOf(const eng::Object& row, size_t i) { return row.child(i)->getComponent<eng::Text>()->text; }
    static std::string pictureOf(const eng::Object& row, size_t i) {
        return row.child(i)->getComponent<eng::Image>()->picture.name;
    }
    // The table from the top: each row's name text and kills text.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (auto& row : scene().find("Board/Table")->children())
            out.push_back(textOf(*row, 2) + " " + textOf(*row, 4));
        return out;
    }
};

const std::vector<std::pair<std::string, int>> kRows = {{"Bo", 900}, {"Al", 5000}, {"Cy", 900}, {"Di", 1200}};

TEST_F(LeaderboardTest, RanksThePlayerByKills) {
    struct Row {
        int kills;
        const char* rank;
        const char* takenOver;  // the row that became the player's, or "" for none
    };
    const Row rows[] = {
        {0, "810", ""},           // below every entry: 810 minus the kills
        {899, "-89", ""},         // 810 or more kills below every entry leave a rank of 0 or below
        {900, "3", "Cy"},         // a tie goes to the player; of equal rows the one sorted last is taken
        {1199, "3", "Cy"},        //
        {1200, "2", "Di"},        //
        {99999, "1", "Al"},       // above every entry: the top row, rank 1
    };
    for (const auto& r : rows) {
        open(kRows, r.kills);
        EXPECT_EQ(rank(), r.rank) << r.kills << " kills";
        EXPECT_EQ(playerPart(3), "Me");
        EXPECT_EQ(playerPart(5), std::to_string(r.kills));
        EXPECT_EQ(pictureOf(*scene().find("Board/Player"), 4), "fr");
        if (*r.takenOver) {
            const eng::Object& row = *scene().find(std::string("Board/Table/") + r.takenOver);
            EXPECT_EQ(textOf(row, 2), "Me") << r.kills << " kills";
            EXPECT_EQ(textOf(row, 4), std::to_string(r.kills));
            EXPECT_EQ(pictureOf(row, 1), "avatar5") << "the player's avatar";
            EXPECT_EQ(pictureOf(row, 3), "fr");
        } else {
            for (auto& line : listed()) EXPECT_EQ(line.rfind("Me", 0), std::string::npos) << r.kills << " kills";
        }
    }
}

TEST_F(LeaderboardTest, ListsTheRowsFromTheMostKillsDownWithTheirPlaces) {
    open(kRows, 0);
    // Of two equal rows the one listed later in the scene ends above: it is the one a tie hands over.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Al 5000", "Di 1200", "Cy 900", "Bo 900"}));
    const auto& table = scene().find("Board/Table")->children();
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(textOf(*table[i], 0), std::to_string(i + 1));
}

TEST_F(LeaderboardTest, ShowingTheWindowAgainFindsTheSameRow) {
    open(kRows, 1000);
    EXPECT_EQ(rank(), "3");
    auto& window = *scene().find("Board");
    window.setActive(false);
    window.setActive(true);
    EXPECT_EQ(rank(), "3");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Al 5000", "Di 1200", "Me 1000", "Bo 900"}));
}

}  // namespace
