#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

// How one layer of a synthesized effect changes its loudness: a linear rise, a flat hold, then a fall
// shaped by `curve` (1 = linear, larger = falls away faster at first, like a struck object).
struct SoundEnvelope {
    float attack = 0.002f;
    float hold = 0.f;
    float release = 0.1f;
    float curve = 2.f;
    float length() const { return attack + hold + release; }
};

// A resonant filter whose cutoff glides exponentially from `cutoff` to `cutoffEnd` over the layer.
struct SoundFilter {
    enum class Type { None, LowPass, HighPass, BandPass };
    Type type = Type::None;
    float cutoff = 20000.f;
    float cutoffEnd = 0.f;  // 0: no glide
    float q = 0.707f;
};

// One voice of an effect. Noise layers give bursts and hiss; tones give pitched sweeps; clicks are a
// short ringing ping (a damped sine that starts at full level) for mechanical and button sounds.
struct SoundLayer {
    enum class Type { Noise, Tone, Click };
    enum class Wave { Sine, Triangle, Square, Saw };
    Type type = Type::Noise;
    Wave wave = Wave::Sine;
    float delay = 0.f;  // seconds from the start of the effect
    float gain = 1.f;
    float freq = 440.f;   // tone and click: start pitch (Hz)
    float freqEnd = 0.f;  // 0: no sweep; the sweep is exponential
    float vibratoHz = 0.f;
    float vibratoDepth = 0.f;  // semitones
    float drive = 0.f;         // soft saturation, 0 = clean
    unsigned seed = 1;         // noise: same recipe, same sound
    SoundEnvelope envelope;
    SoundFilter filter;
    float length() const { return delay + envelope.length(); }
};

// A whole effect: layers mixed, scaled so the loudest sample reaches `peak`, then faded out over
// `fadeOut` seconds so it never ends on a click.
struct SoundRecipe {
    std::vector<SoundLayer> layers;
    float peak = 0.7f;
    float fadeOut = 0.01f;
    float length() const;
};

// Renders a recipe to mono samples in -1..1 at the given rate. Pure: no device, same output every time.
std::vector<float> renderSound(const SoundRecipe& recipe, int sampleRate);

// Reads recipes from JSON (the format of assets/data/sounds.json). Unknown keys, layer types, waves or
// filter types throw ContentError naming the effect, so a designer's typo does not go unheard.
SoundRecipe parseSoundRecipe(const nlohmann::json& j, const std::string& effect, const std::string& file);
struct SoundBank {
    float master = 1.f;  // scales every effect's volume on play
    std::map<std::string, SoundRecipe, std::less<>> effects;
};
SoundBank parseSoundBank(const nlohmann::json& j, const std::string& file);
SoundBank loadSoundBank(const std::filesystem::path& file);

}  // namespace eng
