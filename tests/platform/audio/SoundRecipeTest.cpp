/*
 * Renders sound recipes to samples at 44100 Hz and judges them by measurement: peak, RMS level,
 * brightness and audible length. The shipped bank is checked effect by effect and its shots are
 * compared with each other, while recipes built in code have known numbers to compare with. Since
 * no stored samples are involved, an effect may be retuned as long as it stays within these
 * limits. A last test can write the effects out as WAV files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/ContentError.h"
#include "platform/audio/SoundRecipe.h"

namespace eng {
namespace {

constexpr int kRate = 44100;

// Loaded on the first call and shared by all tests of the run, so the references handed out stay
// valid until the program ends.
const SoundBank& shippedBank() {
    static const SoundBank bank =
        loadSoundBank(std::filesystem::path(REDAZEV_ASSETS_DIR) / "data" / "sounds.json");
    return bank;
}

// An unknown name is recorded as a failure and gives an empty vector, because ASSERT cannot be
// used in a function that returns a value. Callers have to cope with the empty result.
std::vector<float> render(std::string_view name) {
    auto it = shippedBank().effects.find(name);
    EXPECT_NE(it, shippedBank().effects.end()) << name;
    return it == shippedBank().effects.end() ? std::vector<float>{} : renderSound(it->second, kRate);
}

float peakOf(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// The end is cut to the length of the signal, so callers may pass a window that runs past it. An
// empty range gives 0 instead of a division by zero.
float rmsOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.f;
}

// Mean frequency estimate without an FFT: for a sine of frequency f the ratio of the slope's energy to
// the signal's energy is 2 sin(pi f / rate), so brighter sounds give larger values.
float brightnessHz(const std::vector<float>& s) {
    double e = 0, d = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        e += double(s[i]) * s[i];
        d += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    // The root of d / e is 2 sin(pi f / rate), so half of it goes into asin: 1000 Hz gives about
    // 0.0712, which turns back into 1000. The sum e leaves out the first sample, so the ratio can
    // exceed 1, where asin is undefined; hence the min.
    double ratio = std::sqrt(d / e) / 2;
    return float(std::asin(std::min(ratio, 1.0)) * kRate / M_PI);
}

// Loudest 50 ms stretch in dB: how loud the effect feels next to the others.
float loudnessDb(const std::vector<float>& s) {
    // 2205 samples, moved on by a quarter window so that a short burst is not split between two
    // windows. The floor of 1e-6 below makes silence -120 dB instead of minus infinity.
    const std::size_t w = kRate / 20;
    float best = 0;
    for (std::size_t i = 0; i < s.size(); i += w / 4) best = std::max(best, rmsOf(s, i, i + w));
    return 20 * std::log10(std::max(best, 1e-6f));
}

// Length until the sound has decayed to -40 dB of its peak for good.
float audibleSeconds(const std::vector<float>& s) {
    // One hundredth of the peak is -40 dB. The loop keeps the last sample above it, so a quiet gap
    // in the middle does not end the sound.
    float limit = peakOf(s) * 0.01f;
    std::size_t last = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > limit) last = i;
    return float(last) / kRate;
}

// Writes 16-bit mono PCM. The RIFF size is 36 more than the data because it counts the header that
// follows it. Numbers are copied as they lie in memory, which needs a little-endian machine.
void writeWav(const std::filesystem::path& file, const std::vector<float>& s) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Clamping comes first: a sample of 1.2 would scale to 39320, which does not fit in 16 bits.
    for (float v : s) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
}

const char* const kGameEffects[] = {"shot_pistol", "shot_shotgun", "shot_ak47", "shot_sniper", "punch",
                                    "bat",         "hit",          "pickup",    "button",      "reload",
                                    "empty",       "jump",         "land",      "zone_alarm",  "victory",
                                    "defeat",      "coin"};

class ShippedEffect : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedEffect, IsAudibleUnclippedAndEndsInSilence) {
    auto s = render(GetParam());
    // At least 10 ms, 441 samples. It has to be an ASSERT, since the check of the tail steps back
    // 220 samples from the end.
    ASSERT_GT(s.size(), kRate / 100u);
    EXPECT_GT(rmsOf(s), 0.02f) << "too quiet";
    EXPECT_GT(peakOf(s), 0.2f);
    EXPECT_LT(peakOf(s), 1.0f) << "clips";
    EXPECT_LT(s.size(), std::size_t(kRate * 2.5)) << "too long for an effect";
    // The last 5 ms fade to nothing so the mixer never hears a step at the end.
    EXPECT_LT(peakOf({s.end() - kRate / 200, s.end()}), 0.02f);
    EXPECT_EQ(s.back(), 0.f);
    // Starts promptly: something is heard within the first 20 ms.
    EXPECT_GT(peakOf({s.begin(), s.begin() + std::min<std::ptrdiff_t>(std::ssize(s), kRate / 50)}), 0.01f);
}

// The effect names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SoundRecipe, ShippedEffect, ::testing::ValuesIn(kGameEffects),
                         [](const auto& info) { return std::string(info.param); });

TEST(SoundRecipe, SniperIsDeeperAndLongerThanPistolAndShotsDiffer) {
    auto pistol = render("shot_pistol"), shotgun = render("shot_shotgun"), ak = render("shot_ak47"),
         sniper = render("shot_sniper");
    // These limits compare the shots with each other, so changing one recipe can make a check fail
    // that names another.
    EXPECT_GT(audibleSeconds(sniper), 2 * audibleSeconds(pistol));
    EXPECT_LT(brightnessHz(sniper), 0.7f * brightnessHz(pistol));
    EXPECT_GT(audibleSeconds(shotgun), audibleSeconds(pistol));
    EXPECT_LT(audibleSeconds(ak), audibleSeconds(shotgun));
    // No two shots share the same length and brightness.
    std::vector<std::pair<float, float>> sig;
    for (auto* s : {&pistol, &shotgun, &ak, &sniper}) sig.emplace_back(audibleSeconds(*s), brightnessHz(*s));
    for (std::size_t i = 0; i < sig.size(); ++i)
        for (std::size_t j = i + 1; j < sig.size(); ++j)
            EXPECT_TRUE(std::abs(sig[i].first - sig[j].first) > 0.01f ||
                        std::abs(sig[i].second - sig[j].second) > 0.1f * sig[i].second)
                << i << " vs " << j;
}

TEST(SoundRecipe, RenderingIsDeterministicAndFollowsTheRecipe) {
    SoundRecipe r;
    SoundLayer tone;
    tone.type = SoundLayer::Type::Tone;
    tone.freq = 1000;
    tone.delay = 0.1f;
    tone.envelope = {0.01f, 0.2f, 0.1f, 1.f};
    r.layers = {tone};
    r.peak = 0.5f;
    auto s = renderSound(r, kRate);
    EXPECT_EQ(s, renderSound(r, kRate));
    // 0.1 s delay + 0.01 + 0.2 + 0.1 s of envelope = 0.41 s.
    EXPECT_NEAR(float(s.size()) / kRate, 0.41f, 0.002f);
    EXPECT_NEAR(peakOf(s), 0.5f, 1e-3f);
    EXPECT_EQ(peakOf({s.begin(), s.begin() + kRate / 10 - 1}), 0.f) << "delay is silent";
    // Taken from inside the steady part, which lasts from 0.11 to 0.31 s, so the ramps do not
    // disturb the measurement. A sine of peak 0.5 has an RMS of about 0.354.
    std::vector<float> held(s.begin() + kRate * 0.15, s.begin() + kRate * 0.3);
    EXPECT_NEAR(brightnessHz(held), 1000.f, 20.f);
    EXPECT_NEAR(rmsOf(held), 0.5f / std::sqrt(2.f), 0.01f);

    // A low-pass takes the top off noise.
    SoundLayer noise;
    noise.envelope = {0.f, 0.3f, 0.01f, 1.f};
    // Both recipes start from the same layer, so the filter is the only difference between the two
    // measurements.
    SoundRecipe plain{{noise}}, dark{{noise}};
    dark.layers[0].filter = {SoundFilter::Type::LowPass, 500.f, 0.f, 0.707f};
    EXPECT_LT(brightnessHz(renderSound(dark, kRate)), 0.25f * brightnessHz(renderSound(plain, kRate)));
}

// Each text has one fault. The error names the innermost field: an unknown filter kind is reported
// as "type", not as "filter", and a layer without a type names the absent key.
TEST(SoundRecipe, BadRecipesNameTheEffectAndField) {
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"layers": [{"type": "bell"}]})", "type"},
        {R"({"layers": [{"type": "tone", "wave": "pulse"}]})", "wave"},
        {R"({"layers": [{"type": "tone", "frq": 200}]})", "frq"},
        {R"({"layers": [{"freq": 200}]})", "type"},
        {R"({"layers": [{"type": "noise", "filter": {"type": "comb"}}]})", "type"},
        {R"({"layers": [{"type": "noise", "release": -1}]})", "release"},
        {R"({"layers": [{"type": "noise"}], "peak": 1.5})", "peak"},
        {R"({"layers": []})", "layers"},
    };
    for (auto& c : cases) {
        try {
            parseSoundRecipe(nlohmann::json::parse(c.json), "boom", "sounds.json");
            // Records the failure and lets the loop go on, so one run shows every text that was
            // wrongly accepted.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.field(), c.field) << c.json;
            EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos) << e.what();
        }
    }
}

// Not a check: with REDAZEV_WRITE_WAV=<dir> writes every shipped effect as a WAV for listening.
TEST(SoundRecipe, WriteWavsWhenAsked) {
    const char* dir = std::getenv("REDAZEV_WRITE_WAV");
    if (!dir || !*dir) GTEST_SKIP() << "set REDAZEV_WRITE_WAV=<dir> to write the effects as WAV files";
    // The output stream does not create directories, so this has to come before the first file.
    std::filesystem::create_directories(dir);
    for (auto& [name, recipe] : shippedBank().effects) {
        auto s = renderSound(recipe, kRate);
        writeWav(std::filesystem::path(dir) / (name + ".wav"), s);
        std::printf("%-14s %5.3f s  audible %5.3f s  peak %.2f  loudness %6.1f dB  brightness %6.0f Hz\n",
                    name.c_str(), double(s.size()) / kRate, audibleSeconds(s), peakOf(s), loudnessDb(s),
                    brightnessHz(s));
    }
}

}  // namespace
}  // namespace eng
