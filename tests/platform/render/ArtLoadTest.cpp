// Every picture of assets/art decodes through SDL2_image at the size art.json states, shows
// something, and keeps to the SVG features SDL2_image's reader draws (it skips the rest silently,
// which would leave a picture quietly wrong rather than failing).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder comes from a macro the build has to define; without it this file does not compile.
const fs::path kArtDir = fs::path(REDAZEV_ASSETS_DIR) / "art";

// Reads the raw bytes, with no line-end conversion. A file that cannot be opened gives an empty
// string rather than an error, so callers notice it only through the checks they make on the text.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ArtLoadTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // No subsystem is needed to decode; SDL is left running for the other suites.
        SDL_Init(0);
        // With exceptions turned off, a missing or malformed art.json becomes a discarded value
        // instead of stopping the suite here. The is_object() check in the first test then reports
        // it.
        index_ = nlohmann::json::parse(readText(kArtDir / "art.json"), nullptr, false);
    }

    // Parsed once for the suite and shared by its tests, which is why it is static. It is not
    // const, so operator[] with an unknown key would add a null entry that later tests would see.
    static inline nlohmann::json index_;
};

// Converts to RGBA32 first because the decoder may hand back another layout; in RGBA32 the bytes
// lie in memory as r, g, b, a on any machine, so alpha is byte 3. Alpha of 8 or less counts as
// invisible, and a failed conversion counts as nothing visible. The caller keeps ownership of the
// surface passed in.
bool anyVisiblePixel(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool visible = false;
    for (int y = 0; y < rgba->h && !visible; ++y) {
        // Rows are stepped by pitch, which is in bytes and can be larger than w * 4.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] > 8) {
                visible = true;
                break;
            }
    }
    SDL_FreeSurface(rgba);
    return visible;
}

TEST_F(ArtLoadTest, EveryEntryDecodesAtItsStatedSize) {
    ASSERT_TRUE(index_.is_object()) << "art.json is missing or not an object";
    ASSERT_GT(index_.size(), 100u);
    for (auto& [name, e] : index_.items()) {
        SCOPED_TRACE(name);
        // An ASSERT returns from the whole test, so the first entry lacking a key ends the run.
        // The lookups below rely on these four keys being there.
        ASSERT_TRUE(e.contains("file") && e.contains("w") && e.contains("h") && e.contains("pivot"));
        EXPECT_EQ(e["file"].get<std::string>(), name + ".svg");
        const fs::path file = kArtDir / e["file"].get<std::string>();
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_EQ(s->w, e["w"].get<int>());
        EXPECT_EQ(s->h, e["h"].get<int>());
        EXPECT_TRUE(anyVisiblePixel(s)) << "fully transparent";
        // Freed before the anchor checks, because the ASSERT_EQ below would leave the test without
        // reaching a later free.
        SDL_FreeSurface(s);
        // Only pivot is required above; the others are checked where an entry has them. Each is a
        // pair of numbers from 0 to 1, both ends included.
        for (const char* key : {"pivot", "end", "shoulder", "grip", "muzzle", "door"}) {
            if (!e.contains(key)) continue;
            ASSERT_EQ(e[key].size(), 2u) << key;
            for (int i = 0; i < 2; ++i) {
                const double v = e[key][i].get<double>();
                EXPECT_TRUE(v >= 0.0 && v <= 1.0) << key << " " << v;
            }
        }
    }
}

TEST_F(ArtLoadTest, FilesKeepToWhatTheSvgReaderDraws) {
    // The reader ignores these elements and attributes; gradients have to come before their use.
    const std::regex unsupported(
        R"(<(text|filter|mask|clipPath|style|image|use|pattern)\b|href=|class=|url\(http)");
    // Stricter than SVG itself: width, height and viewBox must follow one another in this order
    // with single spaces, in whole numbers without units, and the viewBox must start at 0 0. A
    // file with width="64px" fails here.
    const std::regex header(R"re(<svg [^>]*width="(\d+)" height="(\d+)" viewBox="0 0 (\d+) (\d+)")re");
    for (auto& [name, e] : index_.items()) {
        SCOPED_TRACE(name);
        const std::string text = readText(kArtDir / e["file"].get<std::string>());
        EXPECT_FALSE(std::regex_search(text, unsupported));
        // The match points into text, so text has to outlive it and must not change while m is
        // read.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, header)) << "no explicit width, height and viewBox";
        EXPECT_EQ(std::stoi(m[1]), e["w"].get<int>());
        EXPECT_EQ(std::stoi(m[2]), e["h"].get<int>());
        // The groups are compared as text. Equal size and viewBox mean that one drawing unit is
        // one pixel at the stated size.
        EXPECT_EQ(m[1], m[3]);
        EXPECT_EQ(m[2], m[4]);
        // If there is no closing tag, find gives npos, the largest value, so a file that uses a
        // gradient without any defs fails the comparison too. Checking the first use is enough,
        // since the others come later.
        const auto defsEnd = text.find("</defs>");
        const auto firstUse = text.find("url(#");
        if (firstUse != std::string::npos) {
            EXPECT_LT(defsEnd, firstUse) << "gradient used before <defs> closes";
        }
    }
}

TEST_F(ArtLoadTest, FolderReadmeAndIndexAgree) {
    // A picture counts as documented only if its file name fills a table cell with one space on
    // either side; a mention in running text is not enough.
    const std::string readme = readText(kArtDir / "README.md");
    std::set<std::string> files;
    for (auto& f : fs::directory_iterator(kArtDir))
        if (f.path().extension() == ".svg") files.insert(f.path().filename().string());
    std::set<std::string> listed;
    for (auto& [name, e] : index_.items()) {
        listed.insert(e["file"].get<std::string>());
        EXPECT_NE(readme.find("| " + e["file"].get<std::string>() + " |"), std::string::npos) << name;
    }
    // Comparing whole sets catches both directions: a picture nobody listed and an entry without a
    // picture. Subfolders are not searched.
    EXPECT_EQ(files, listed);
}

TEST_F(ArtLoadTest, EverySkinDressesEveryPartItCovers) {
    // A skin missing one piece would show a bare stick on one limb only; its pieces share the
    // pivot of the rig part they cover.
    for (int skin = 0; skin < 10; ++skin)
        for (const char* part : {"head", "torso", "upper_arm", "thigh"}) {
            const std::string name = "skin" + std::to_string(skin) + "_" + part;
            SCOPED_TRACE(name);
            ASSERT_TRUE(index_.contains(name));
            // The reference is skin 0's piece. Skin 0 goes first through the loop and is checked
            // by contains(), so its entries exist by the time the other skins look them up and
            // operator[] adds nothing.
            EXPECT_EQ(index_[name]["pivot"], index_["skin0_" + std::string(part)]["pivot"]);
        }
    for (const char* part : {"head", "torso", "upper_arm", "forearm", "hand", "thigh", "shin", "foot",
                             "armor_vest", "armor_helmet"})
        EXPECT_TRUE(index_.contains(part)) << part;
}

}  // namespace
