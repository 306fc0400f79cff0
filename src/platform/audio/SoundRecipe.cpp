/*
 * Turns JSON descriptions of sound effects into recipes, and recipes into mono float samples. On
 * the reading side loadSoundBank hands the parsed file to parseSoundBank, which goes down through
 * effects, layers and filters; a bad value throws ContentError with the path to the spot, so no
 * partly read bank is returned. On the rendering side renderSound mixes the layers into one
 * buffer, then removes rumble, scales and fades, in that order. Oscillator phase, noise and filter
 * memory are local to one renderLayer call, so layers do not influence one another before the mix.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <set>

#include "platform/core/ContentError.h"
#include "platform/core/FileText.h"

namespace eng {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// The end of the layer that finishes last, not the sum: layers ending at 0.3 s and 0.25 s give
// 0.3. No layers give 0.
float SoundRecipe_length(const SoundRecipe& r) {
    float len = 0.f;
    for (auto& l : r.layers) len = std::max(len, l.length());
    return len;
}

// Loudness of a layer at time t (seconds since the layer started).
float envelopeAt(const SoundEnvelope& e, float t) {
    if (t < 0.f) return 0.f;
    // With attack 0 this test fails at t = 0, so there is no division by zero and the layer starts
    // at full level.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.hold) return 1.f;
    t -= e.hold;
    if (t >= e.release || e.release <= 0.f) return 0.f;
    // Example with attack 0.1, hold 0.2, release 0.4 and curve 2: at t = 0.5 the release is 0.2 s
    // old, half done, so the level is 0.5 squared, 0.25.
    return std::pow(1.f - t / e.release, e.curve);
}

// Glide from a to b over the layer, exponential so pitch and cutoff sweeps sound even.
float glide(float a, float b, float progress) {
    // An end value of 0 means no sweep, so the start value is held; the test also keeps the ratio
    // below positive. From 400 to 100, halfway gives 200, the same ratio on both sides.
    if (b <= 0.f || a <= 0.f) return a;
    return a * std::pow(b / a, std::clamp(progress, 0.f, 1.f));
}

// Small deterministic noise source (xorshift32).
class Noise {
  public:
    // Xorshift can never leave the state 0, so seed 0 is swapped for a fixed non-zero one.
    explicit Noise(unsigned seed) : s_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Maps the 32-bit state onto -1..1.
        return static_cast<float>(s_) / 2147483648.f - 1.f;
    }

  private:
    unsigned s_;
};

// Two-pole state-variable filter (trapezoidal form): stable while its cutoff moves.
class StateVariableFilter {
  public:
    explicit StateVariableFilter(const SoundFilter& f) : f_(f) {}
    float process(float in, float cutoff, int sampleRate) {
        if (f_.type == SoundFilter::Type::None) return in;
        // The tangent below runs off to infinity at half the sample rate, so the cutoff stops
        // short of it: at 44100 Hz the ceiling is 19845 Hz.
        float fc = std::clamp(cutoff, 10.f, 0.45f * static_cast<float>(sampleRate));
        float g = std::tan(std::numbers::pi_v<float> * fc / static_cast<float>(sampleRate));
        // Damping is the inverse of q: a higher q rings more. The floor keeps the division finite.
        float k = 1.f / std::max(f_.q, 0.1f);
        float a1 = 1.f / (1.f + g * (g + k)), a2 = g * a1, a3 = g * a2;
        // ic1_ and ic2_ carry the filter's memory from sample to sample, so a filter object serves
        // one layer and must see its samples in order, one call per sample. v1 is the band-pass
        // output and v2 the low-pass one.
        float v3 = in - ic2_;
        float v1 = a1 * ic1_ + a2 * v3;
        float v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.f * v1 - ic1_;
        ic2_ = 2.f * v2 - ic2_;
        switch (f_.type) {
            case SoundFilter::Type::LowPass:
                return v2;
            case SoundFilter::Type::BandPass:
                return v1 * k;  // unity gain at the centre
            case SoundFilter::Type::HighPass:
                return in - k * v1 - v2;
            default:
                return in;
        }
    }

  private:
    SoundFilter f_;
    float ic1_ = 0.f, ic2_ = 0.f;
};

// Softens the corner of a square or saw step so high tones do not alias into hiss.
float polyBlep(float phase, float dt) {
    // The correction reaches one sample (dt of phase) to either side of the wrap. At phase 0 it is
    // -1, which lifts the saw from -1 to 0, the middle of its jump.
    if (phase < dt) {
        float t = phase / dt;
        return t + t - t * t - 1.f;
    }
    if (phase > 1.f - dt) {
        float t = (phase - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

float oscillator(SoundLayer::Wave wave, float phase, float dt) {
    switch (wave) {
        case SoundLayer::Wave::Sine:
            return std::sin(kTwoPi * phase);
        case SoundLayer::Wave::Triangle:
            return 1.f - 4.f * std::abs(phase - 0.5f);
        case SoundLayer::Wave::Saw:
            return 2.f * phase - 1.f - polyBlep(phase, dt);
        case SoundLayer::Wave::Square: {
            float v = phase < 0.5f ? 1.f : -1.f;
            v += polyBlep(phase, dt);
            // The square also falls at phase 0.5, so the same correction is applied half a cycle
            // on, with the opposite sign.
            v -= polyBlep(std::fmod(phase + 0.5f, 1.f), dt);
            return v;
        }
    }
    return 0.f;
}

void renderLayer(const SoundLayer& layer, int sampleRate, std::vector<float>& out) {
    const float rate = static_cast<float>(sampleRate);
    // The layer's own sounding time, without its delay. The floor keeps the division for progress
    // valid when the envelope has no length.
    const float span = std::max(layer.envelope.length(), 1e-4f);
    const auto first = static_cast<std::size_t>(std::lround(layer.delay * rate));
    const auto count = static_cast<std::size_t>(std::ceil(span * rate));
    Noise noise(layer.seed);
    StateVariableFilter filter(layer.filter);
    // Makes a full-level input come out at 1 again after saturation, while quieter parts are
    // raised: with drive 3, an input of 0.1 becomes about 0.29. Drive 0 would divide by zero,
    // hence the branch.
    const float driveNorm = layer.drive > 0.f ? 1.f / std::tanh(layer.drive) : 1.f;
    float phase = 0.f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float progress = t / span;
        float source = 0.f;
        if (layer.type == SoundLayer::Type::Noise) {
            source = noise.next();
        } else {
            float f = glide(layer.freq, layer.freqEnd, progress);
            // The depth in semitones swings the pitch both ways: 12 takes it from half to double
            // the frequency.
            if (layer.vibratoHz > 0.f)
                f *= std::exp2(layer.vibratoDepth / 12.f * std::sin(kTwoPi * layer.vibratoHz * t));
            // Phase advance per sample, at most half a cycle, so the two correction windows in
            // polyBlep cannot overlap.
            const float dt = std::min(f / rate, 0.5f);
            if (layer.type == SoundLayer::Type::Click) {
                // Clicks are a sine whatever the layer's wave says. The sine starts at 0, so the
                // noise added below is what gives the first samples their attack.
                source = std::sin(kTwoPi * phase);
                if (t < 0.0005f) source += noise.next();  // the strike itself
            } else {
                source = oscillator(layer.wave, phase, dt);
            }
            // Phase is accumulated instead of computed from t, so the wave stays continuous while
            // sweep and vibrato change the frequency. Dropping the whole cycles keeps it in the
            // 0..1 range the oscillator expects.
            phase += dt;
            phase -= std::floor(phase);
        }
        float cutoff = glide(layer.filter.cutoff, layer.filter.cutoffEnd, progress);
        float v = filter.process(source, cutoff, sampleRate) * envelopeAt(layer.envelope, t);
        // Saturation comes after the envelope, so the sound gets cleaner as the layer fades.
        if (layer.drive > 0.f) v = std::tanh(layer.drive * v) * driveNorm;
        // Adds to what other layers left there; the sum may pass 1, since renderSound scales the
        // whole mix later.
        out[first + i] += v * layer.gain;
    }
}

// Takes out DC and sub-bass below ~20 Hz that speakers cannot play and that only eats headroom.
void removeRumble(std::vector<float>& s, int sampleRate) {
    // The share of the previous output that is kept, about 0.997 at 44100 Hz. A constant input
    // contributes no difference, so its output decays towards 0.
    const float r = 1.f - kTwoPi * 20.f / static_cast<float>(sampleRate);
    float prevIn = 0.f, prevOut = 0.f;
    for (float& v : s) {
        float y = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = y;
        v = y;
    }
}

// ---- JSON ----

void checkKeys(const nlohmann::json& j, const std::set<std::string>& allowed, const std::string& file,
               const std::string& where) {
    // The "comment" key that banks, effects and layers accept is only let through here and not
    // read, so it can hold notes.
    if (!j.is_object()) throw ContentError(file, where, "", "expected an object");
    for (auto& [key, value] : j.items())
        if (!allowed.count(key)) throw ContentError(file, where, key, "unknown key");
}

float number(const nlohmann::json& j, const char* key, float fallback, const std::string& file,
             const std::string& where, float lo = 0.f, float hi = 1e6f) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw ContentError(file, where, key, "expected a number");
    float v = it->get<float>();
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The fallback returned above is not checked against the range.
    if (!(v >= lo && v <= hi))
        throw ContentError(file, where, key,
                           "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

template <class E>
E choice(const nlohmann::json& j, const char* key, E fallback, const std::map<std::string, E>& names,
         const std::string& file, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) throw ContentError(file, where, key, "expected a name");
    auto found = names.find(it->get<std::string>());
    if (found == names.end())
        throw ContentError(file, where, key, "unknown value \"" + it->get<std::string>() + "\"");
    return found->second;
}

SoundFilter parseFilter(const nlohmann::json& j, const std::string& file, const std::string& where) {
    checkKeys(j, {"type", "cutoff", "cutoffEnd", "q"}, file, where);
    SoundFilter f;
    // A filter object without a type is a low-pass, while a layer with no filter object keeps the
    // type None and passes through unfiltered.
    f.type = choice<SoundFilter::Type>(j, "type", SoundFilter::Type::LowPass,
                                       {{"lowpass", SoundFilter::Type::LowPass},
                                        {"highpass", SoundFilter::Type::HighPass},
                                        {"bandpass", SoundFilter::Type::BandPass},
                                        {"none", SoundFilter::Type::None}},
                                       file, where);
    f.cutoff = number(j, "cutoff", f.cutoff, file, where, 10.f, 30000.f);
    f.cutoffEnd = number(j, "cutoffEnd", 0.f, file, where, 0.f, 30000.f);
    f.q = number(j, "q", f.q, file, where, 0.1f, 50.f);
    return f;
}

SoundLayer parseLayer(const nlohmann::json& j, const std::string& file, const std::string& where) {
    checkKeys(j,
              {"type", "wave", "delay", "gain", "freq", "freqEnd", "vibratoHz", "vibratoDepth", "drive",
               "seed", "attack", "hold", "release", "curve", "filter", "comment"},
              file, where);
    SoundLayer l;
    l.type = choice<SoundLayer::Type>(j, "type", SoundLayer::Type::Noise,
                                      {{"noise", SoundLayer::Type::Noise},
                                       {"tone", SoundLayer::Type::Tone},
                                       {"click", SoundLayer::Type::Click}},
                                      file, where);
    // The type is required, so the Noise fallback given above does not survive to the result.
    if (!j.contains("type")) throw ContentError(file, where, "type", "missing (noise, tone or click)");
    l.wave = choice<SoundLayer::Wave>(j, "wave", SoundLayer::Wave::Sine,
                                      {{"sine", SoundLayer::Wave::Sine},
                                       {"triangle", SoundLayer::Wave::Triangle},
                                       {"square", SoundLayer::Wave::Square},
                                       {"saw", SoundLayer::Wave::Saw}},
                                      file, where);
    l.delay = number(j, "delay", 0.f, file, where, 0.f, 10.f);
    l.gain = number(j, "gain", 1.f, file, where, 0.f, 10.f);
    l.freq = number(j, "freq", l.freq, file, where, 1.f, 20000.f);
    l.freqEnd = number(j, "freqEnd", 0.f, file, where, 0.f, 20000.f);
    l.vibratoHz = number(j, "vibratoHz", 0.f, file, where, 0.f, 100.f);
    l.vibratoDepth = number(j, "vibratoDepth", 0.f, file, where, 0.f, 24.f);
    l.drive = number(j, "drive", 0.f, file, where, 0.f, 50.f);
    l.seed = static_cast<unsigned>(number(j, "seed", 1.f, file, where, 0.f, 1e9f));
    // Click defaults must be set before the envelope keys are read, because those values serve as
    // the fallbacks below: a click that gives only "release" still has attack 0 and curve 4.
    if (l.type == SoundLayer::Type::Click) {
        l.envelope.attack = 0.f;
        l.envelope.release = 0.02f;
        l.envelope.curve = 4.f;
    }
    l.envelope.attack = number(j, "attack", l.envelope.attack, file, where, 0.f, 10.f);
    l.envelope.hold = number(j, "hold", l.envelope.hold, file, where, 0.f, 10.f);
    l.envelope.release = number(j, "release", l.envelope.release, file, where, 0.001f, 10.f);
    l.envelope.curve = number(j, "curve", l.envelope.curve, file, where, 0.1f, 20.f);
    if (auto it = j.find("filter"); it != j.end()) l.filter = parseFilter(*it, file, where + "/filter");
    return l;
}

}  // namespace

float SoundRecipe::length() const {
    return SoundRecipe_length(*this);
}

std::vector<float> renderSound(const SoundRecipe& recipe, int sampleRate) {
    // The extra sample leaves room for rounding and keeps the buffer from being empty: 0.25 s at
    // 1000 Hz gives 251 samples.
    const auto total =
        static_cast<std::size_t>(std::ceil(recipe.length() * static_cast<float>(sampleRate))) + 1;
    std::vector<float> out(total, 0.f);
    for (auto& layer : recipe.layers) renderLayer(layer, sampleRate, out);
    // Has to come before the peak is measured, because it changes the levels.
    removeRumble(out, sampleRate);

    float peak = 0.f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    // A silent mix is left as it is instead of being divided by about zero. Otherwise a peak of
    // 1.4 with a target of 0.7 halves every sample, so layer gains matter only relative to one
    // another.
    if (peak > 1e-9f) {
        const float scale = recipe.peak / peak;
        for (float& v : out) v *= scale;
    }
    const auto fade = std::min(
        out.size(), static_cast<std::size_t>(std::ceil(recipe.fadeOut * static_cast<float>(sampleRate))));
    // Works backwards from the last sample, which becomes 0. With a fade of 4 samples the final
    // ones are multiplied by 0.75, 0.5, 0.25 and 0. A fadeOut of 0 skips the loop.
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

SoundRecipe parseSoundRecipe(const nlohmann::json& j, const std::string& effect, const std::string& file) {
    checkKeys(j, {"layers", "peak", "fadeOut", "comment"}, file, effect);
    SoundRecipe r;
    r.peak = number(j, "peak", r.peak, file, effect, 0.01f, 0.99f);
    r.fadeOut = number(j, "fadeOut", r.fadeOut, file, effect, 0.f, 2.f);
    auto it = j.find("layers");
    if (it == j.end() || !it->is_array() || it->empty())
        throw ContentError(file, effect, "layers", "expected a list of at least one layer");
    for (std::size_t i = 0; i < it->size(); ++i)
        r.layers.push_back(parseLayer((*it)[i], file, effect + "/layers[" + std::to_string(i) + "]"));
    return r;
}

SoundBank parseSoundBank(const nlohmann::json& j, const std::string& file) {
    checkKeys(j, {"master", "effects", "comment"}, file, "");
    SoundBank bank;
    bank.master = number(j, "master", 1.f, file, "", 0.f, 1.f);
    auto it = j.find("effects");
    if (it == j.end() || !it->is_object())
        throw ContentError(file, "", "effects", "expected an object of effects");
    // One faulty effect throws out of the whole load. An empty effects object is accepted and
    // gives an empty bank.
    for (auto& [name, recipe] : it->items()) bank.effects[name] = parseSoundRecipe(recipe, name, file);
    return bank;
}

SoundBank loadSoundBank(const std::filesystem::path& file) {
    std::string why;
    const auto text = readFileText(file, &why);
    if (!text) throw ContentError(file.string(), "", "", "cannot read the file: " + why);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors are rethrown as ContentError, so callers handle them like an unreadable
        // file or a bad value.
        throw ContentError(file.string(), "", "", e.what());
    }
    return parseSoundBank(j, file.string());
}

}  // namespace eng
