/*
 * Simulates particles and tells a renderer where and how to draw them. Each update() passes its
 * time step to advance(), which ages the live particles, then emits the new ones from bursts and
 * the steady rate through spawn(). A new particle is moved ahead by the part of the step since its
 * birth, so emission does not depend on the frame rate. Colour, size and sheet frame are worked
 * out only when particles() is read. playing_ lasts until the last particle is gone, emitting_
 * until the cycle ends or stop() is called, and paused_ holds back update() alone.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace eng {

// ---- scene-file codecs of the particle types ----

template <>
struct FieldCodec<MinMaxFloat> : PlainCodec<MinMaxFloat> {
    static constexpr const char* kName = "number or [min, max]";
    static void load(MinMaxFloat& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number())
            v = MinMaxFloat(jsonNumber(j, ctx, nullptr));
        else if (j.is_array() && j.size() == 2)
            v = {jsonNumber(j[0], ctx, "[min, max]"), jsonNumber(j[1], ctx, "[min, max]")};
        else
            throw ctx.error("expected a number or [min, max]");
    }
    static nlohmann::json dump(const MinMaxFloat& v, const DumpContext&) {
        // Equal bounds are written as a plain number, the short form that load() accepts.
        return v.min == v.max ? nlohmann::json(v.min) : nlohmann::json{v.min, v.max};
    }
};

template <>
struct FieldCodec<ParticleBurst> : PlainCodec<ParticleBurst> {
    static constexpr const char* kName = "burst";
    static void load(ParticleBurst& v, const nlohmann::json& j, LoadContext& ctx) {
        const char* expected =
            "expected a burst {\"time\", \"count\"[, \"cycles\", \"interval\"]} or [time, count]";
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number_integer()) {
            v = {jsonNumber(j[0], ctx, "[time, count]"), jsonInteger<int>(j[1], ctx)};
            return;
        }
        // The keys are checked before they are read, because operator[] on a const json object
        // must not be given a missing key.
        if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !j.contains("count") ||
            !j["count"].is_number_integer())
            throw ctx.error(expected);
        // An unknown key is an error, so a misspelt optional key does not silently fall back to
        // its default.
        for (auto& [k, x] : j.items())
            if (k != "time" && k != "count" && k != "cycles" && k != "interval") throw ctx.error(expected);
        v.time = jsonNumber(j["time"], ctx, "the burst");
        v.count = jsonInteger<int>(j["count"], ctx);
        v.cycles = j.contains("cycles") ? jsonInteger<int>(j["cycles"], ctx) : 1;
        v.interval = j.contains("interval") ? jsonNumber(j["interval"], ctx, "the burst") : 0.01f;
    }
    static nlohmann::json dump(const ParticleBurst& v, const DumpContext&) {
        return {{"time", v.time}, {"count", v.count}, {"cycles", v.cycles}, {"interval", v.interval}};
    }
};

template <>
struct FieldCodec<GradientKey> : PlainCodec<GradientKey> {
    static constexpr const char* kName = "[time, colour]";
    static void load(GradientKey& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number()) throw ctx.error("expected [time, colour]");
        v.time = jsonNumber(j[0], ctx, "[time, colour]");
        v.color = parseColor(j[1], ctx);
    }
    static nlohmann::json dump(const GradientKey& v, const DumpContext& ctx) {
        return {v.time, FieldCodec<Color>::dump(v.color, ctx)};
    }
};

// Enums written by name in scene files.
template <class E, size_t N>
struct NamedEnumCodec : PlainCodec<E> {
    static constexpr const char* kName = "name";
    using Names = std::array<const char*, N>;
    // A name's place in the list is the enum's value, so names must stand in the order of the
    // enumerators, counted from 0. Anything but a listed string ends in an error that shows the
    // choices.
    static void load(E& v, const nlohmann::json& j, LoadContext& ctx, const Names& names) {
        if (j.is_string())
            for (size_t i = 0; i < N; ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
        std::string list;
        for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
        throw ctx.error("expected one of " + list);
    }
    static nlohmann::json dump(const E& v, const Names& names) { return names[static_cast<size_t>(v)]; }
};

// Defines the codec of one enum from its names. A specialisation must be declared before anything
// instantiates FieldCodec for that type, so these stand above describe().
#define ENG_NAMED_ENUM(E, ...)                                                                  \
    template <>                                                                                 \
    struct FieldCodec<E> : NamedEnumCodec<E, std::size({__VA_ARGS__})> {                        \
        static constexpr std::array<const char*, std::size({__VA_ARGS__})> kNames{__VA_ARGS__}; \
        static void load(E& v, const nlohmann::json& j, LoadContext& ctx) {                     \
            NamedEnumCodec::load(v, j, ctx, kNames);                                            \
        }                                                                                       \
        static nlohmann::json dump(const E& v, const DumpContext&) {                            \
            return NamedEnumCodec::dump(v, kNames);                                             \
        }                                                                                       \
    };

ENG_NAMED_ENUM(ParticleShape, "point", "circle", "cone")
ENG_NAMED_ENUM(SimulationSpace, "local", "world")
ENG_NAMED_ENUM(ScalingMode, "hierarchy", "local", "shape")
ENG_NAMED_ENUM(SheetAnimation, "wholeSheet", "singleRow")
#undef ENG_NAMED_ENUM

ENG_REGISTER(ParticleSystem)

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& b) {
    using P = ParticleSystem;
    b.field("duration", &P::duration)
        .field("loop", &P::loop)
        .field("playOnAwake", &P::playOnAwake)
        .field("startLifetime", &P::startLifetime)
        .field("startSpeed", &P::startSpeed)
        .field("startSize", &P::startSize)
        .field("startColor", &P::startColor)
        .field("startRotation", &P::startRotation)
        .field("rotationSpeed", &P::rotationSpeed)
        .field("gravityModifier", &P::gravityModifier)
        .field("maxParticles", &P::maxParticles)
        .field("simulationSpace", &P::simulationSpace)
        .field("scalingMode", &P::scalingMode)
        .field("useUnscaledTime", &P::useUnscaledTime)
        .field("randomSeed", &P::randomSeed)
        .field("rateOverTime", &P::rateOverTime)
        .field("bursts", &P::bursts)
        .field("shape", &P::shape)
        .field("shapeRadius", &P::shapeRadius)
        .field("shapeAngle", &P::shapeAngle)
        .field("shapeDirection", &P::shapeDirection)
        .field("colorOverLifetime", &P::colorOverLifetime)
        .field("sizeOverLifetime", &P::sizeOverLifetime)
        .field("textureSheetAnimation", &P::textureSheetAnimation)
        .field("tilesX", &P::tilesX)
        .field("tilesY", &P::tilesY)
        .field("sheetAnimation", &P::sheetAnimation)
        .field("sheetRowIndex", &P::sheetRowIndex)
        .field("sheetCycles", &P::sheetCycles);
}

namespace {

// Equal bounds use up no random number, so turning a constant into a range shifts all later draws
// of a seeded system.
float draw(Random& rng, const MinMaxFloat& v) {
    return v.min == v.max ? v.min : rng.range(v.min, v.max);
}

Vec2 rotate(Vec2 v, float deg) {
    float a = deg * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Needs at least one key, in ascending time; refresh() checks for an empty list. Times outside the
// keys take the nearest end's colour. With keys at 0 and 0.5, t = 0.125 lies a quarter of the way
// between them. Two keys at the same time make a hard step, where the earlier key still holds at
// that exact time.
Color gradientAt(const std::vector<GradientKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            return Color::lerp(keys[i - 1].color, keys[i].color,
                               span > 0 ? (t - keys[i - 1].time) / span : 1.f);
        }
    return keys.back().color;
}

// Like gradientAt(), with x as the time and y as the value: keys (0, 1) and (1, 0) give 0.75 at t
// = 0.25.
float curveAt(const std::vector<Vec2>& keys, float t) {
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            return lerp(keys[i - 1].y, keys[i].y, span > 0 ? (t - keys[i - 1].x) / span : 1.f);
        }
    return keys.back().y;
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// ---- control ----

void ParticleSystem::awake() {}

// Seeded at the first particle, so a seed set after creation still counts.
void ParticleSystem::ensureSeeded() {
    // A randomSeed of 0 takes a seed from the engine's generator. Seeding happens once: play() and
    // simulate() carry the sequence on rather than repeat it.
    if (seeded_) return;
    rng_.seed(randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : engine().random().next());
    seeded_ = true;
}

// A system still playing when it was disabled goes on from where it was.
void ParticleSystem::onEnable() {
    if (playOnAwake && !playing_) play();
}

// While emitting, this only lifts a pause. After stop() it begins a new cycle at time 0 and keeps
// the particles still alive.
void ParticleSystem::play() {
    paused_ = false;
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

// Particles left alive age out as usual. playing_ is cleared by the next advance() that finds none
// left, even when they are removed here.
void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

// Works without play(), since advance() ages particles whether or not the system is playing. Those
// beyond maxParticles are dropped.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn(0);
}

void ParticleSystem::simulate(float dt, bool restart) {
    if (restart) {
        particles_.clear();
        // play() returns early while the system is emitting, so this must be cleared for the cycle
        // to start from 0.
        playing_ = false;
        play();
    }
    advance(dt);
    // update() leaves the simulated state alone from here until play() is called.
    paused_ = true;
}

void ParticleSystem::update() {
    if (paused_) return;
    const Time& t = engine().time();
    float dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    if (dt > 0) advance(dt);
}

// ---- simulation ----

void ParticleSystem::advance(float dt) {
    if (dt <= 0) return;
    // Ageing comes before emission: spawn() already moves new particles to the end of the step,
    // and they would otherwise be aged twice.
    ageParticles(dt);
    if (playing_ && emitting_) {
        // The minimum length keeps a zero duration from making empty pieces, with which the loop
        // below would never end.
        float len = std::max(duration, 0.05f);
        float remaining = dt, consumed = 0;  // consumed: of dt, before the current piece
        // Whole cycles that end before any particle of theirs could still live emit nothing visible.
        float keep = std::max(startLifetime.min, startLifetime.max) + len;
        if (loop && remaining > keep) {
            // Only whole cycles are skipped, so time_ stays right. With a length of 1, a longest
            // lifetime of 2 and a step of 10.5, keep is 3 and 7 is skipped, leaving 3.5 to emit.
            float skip = std::floor((remaining - keep) / len) * len;
            remaining -= skip;
            consumed += skip;
        }
        while (remaining > 0 && emitting_) {
            // A piece stops at the end of the cycle, so emitOver() never has to deal with a wrap.
            float piece = std::min(remaining, len - time_);
            emitOver(time_, time_ + piece, dt, consumed);
            consumed += piece;
            remaining -= piece;
            time_ += piece;
            if (time_ >= len) {
                if (loop)
                    time_ = 0;  // bursts come again in the next cycle
                else
                    emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::ageParticles(float dt) {
    Vec2 g = gravityIn();
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        // Uses the velocity from before the step, so the velocity must be changed after this line.
        p.position += p.velocity * dt + g * (0.5f * dt * dt);  // exact under constant gravity
        p.velocity += g * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());
    // The looks are left for particles() to work out, so several steps between two reads cost one
    // refresh.
    looksStale_ = true;
}

// Returns the live list, not a copy: references to its elements do not outlast the next step or
// emission.
const std::vector<Particle>& ParticleSystem::particles() const {
    if (looksStale_) {
        for (auto& p : particles_) refresh(p);
        looksStale_ = false;
    }
    return particles_;
}

// Emission in the piece [from, to) of the system's time, which ends `consumed + (to - from)` into a step
// of `stepDt`: each particle is aged by the part of the step after its birth.
void ParticleSystem::emitOver(float from, float to, float stepDt, float consumed) {
    // In a step of 0.1 whose first piece starts at 0.3, a birth at 0.34 gives an age of 0.06.
    auto ageAt = [&](float birth) { return stepDt - (consumed + (birth - from)); };
    for (auto& b : bursts) {
        // A cycle count below 1 still fires once.
        for (int k = 0; k < std::max(1, b.cycles); ++k) {
            float t = b.time + static_cast<float>(k) * b.interval;
            // The end is left out, so a burst on the border of two pieces fires in just one of
            // them.
            if (t >= from && t < to)
                for (int i = 0; i < b.count; ++i) spawn(ageAt(t));
        }
    }
    if (rateOverTime > 0 && to > from) {
        // The carry is the fraction of a particle left over from the last piece. At a rate of 10
        // over 0.25 seconds with 0.4 carried, the total is 2.9: two are born, 0.06 and 0.16 after
        // the start, and 0.9 is carried on.
        float carry = rateCarry_;
        float total = carry + rateOverTime * (to - from);
        int n = static_cast<int>(std::floor(total));
        for (int j = 1; j <= n; ++j) spawn(ageAt(from + (static_cast<float>(j) - carry) / rateOverTime));
        rateCarry_ = total - static_cast<float>(n);
    }
}

// Local ignores the scale of the parents. Shape uses the full scale here, for places, and differs
// only in drawnSize().
Vec2 ParticleSystem::emitScale() const {
    Vec3 s = scalingMode == ScalingMode::Local ? object().localScale() : object().lossyScale();
    return {s.x, s.y};
}

Vec2 ParticleSystem::gravityIn() const {
    Vec2 g{0, -kGravity * gravityModifier};
    // Positions are kept in the object's frame, so gravity is turned back by the object's rotation
    // and still pulls straight down once worldPosition() turns it again. At 90 degrees it points
    // along local -x.
    if (simulationSpace == SimulationSpace::Local) g = rotate(g, -object().rotation());
    return g;
}

// Creates a particle born `age` seconds ago. When the system is full it returns before drawing any
// random number. The draws below have a fixed order, and changing it changes what a given seed
// produces.
void ParticleSystem::spawn(float age) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    ensureSeeded();
    Particle p;
    // The lower bound keeps the lifetime above zero, as refresh() works with the age as a fraction
    // of it.
    p.startLifetime = std::max(draw(rng_, startLifetime), 1e-4f);
    p.remainingLifetime = p.startLifetime - std::max(age, 0.f);
    float speed = draw(rng_, startSpeed);
    p.startSize = draw(rng_, startSize);
    p.startColor = startColor;
    p.rotation = draw(rng_, startRotation);
    p.angularVelocity = draw(rng_, rotationSpeed);
    Vec2 point, dir;
    switch (shape) {
        case ParticleShape::Point:
            dir = rotate({1, 0}, rng_.range(0.f, 360.f));
            break;
        case ParticleShape::Circle: {
            dir = rotate({1, 0}, rng_.range(0.f, 360.f));
            // The square root spreads points evenly over the disc: a quarter of the draws land
            // within half the radius, which is a quarter of the area. Without it they would crowd
            // at the centre.
            point = dir * (shapeRadius * std::sqrt(rng_.value()));
            break;
        }
        case ParticleShape::Cone: {
            Vec2 axis = rotate({1, 0}, shapeDirection);
            // shapeAngle is measured to each side of the axis, so the full opening is twice as
            // wide.
            dir = rotate(axis, rng_.range(-shapeAngle, shapeAngle));
            // Starting points lie on a line across the axis, up to shapeRadius to each side.
            point = Vec2{-axis.y, axis.x} * (shapeRadius * rng_.range(-1.f, 1.f));
            break;
        }
    }
    if (simulationSpace == SimulationSpace::World) {
        // Into the world through the object's transform; a mirrored parent mirrors the spray.
        Vec2 s = emitScale();
        Vec2 scaledPoint{point.x * s.x, point.y * s.y};
        // Only the sign of the scale reaches the direction, so scaling the object moves the
        // starting points but leaves the speed as drawn.
        Vec2 scaledDir = Vec2{dir.x * (s.x < 0 ? -1.f : 1.f), dir.y * (s.y < 0 ? -1.f : 1.f)};
        float rot = object().rotation();
        p.position = object().position().xy() + rotate(scaledPoint, rot);
        p.velocity = rotate(scaledDir, rot) * speed;
    } else {
        p.position = point;
        p.velocity = dir * speed;
    }
    if (age > 0) {
        // Already dead by the end of the step. The random numbers are used up by then, so later
        // particles get the same ones either way.
        if (p.remainingLifetime <= 0) return;
        Vec2 g = gravityIn();
        // The same motion as in ageParticles(), so a particle ends up where it would be had it
        // been born on a step's start.
        p.position += p.velocity * age + g * (0.5f * age * age);
        p.velocity += g * age;
        p.rotation += p.angularVelocity * age;
    }
    refresh(p);
    particles_.push_back(p);
}

// Works from the starting colour and size each time, so repeated calls do not build up.
void ParticleSystem::refresh(Particle& p) const {
    float life = p.normalizedAge();
    p.color = colorOverLifetime.empty() ? p.startColor
                                        : multiply(p.startColor, gradientAt(colorOverLifetime, life));
    p.size = sizeOverLifetime.empty() ? p.startSize : p.startSize * curveAt(sizeOverLifetime, life);
    p.sheetFrame = 0;
    int frames = sheetFrames();
    if (frames <= 1) return;
    float x = life * sheetCycles;
    // The fraction of the current pass through the frames; sheetCycles passes fit into one life.
    float progress = x - std::floor(x);
    // At the very end of a single pass the fraction falls back to 0, which would flash the first
    // frame; 1 is clamped to the last frame below.
    if (life >= 1 && sheetCycles == 1) progress = 1;
    // In a sheet 4 tiles wide, row 1 at progress 0.6 gives column 2 and so frame 2 + 4 = 6.
    int f = sheetAnimation == SheetAnimation::SingleRow
                ? std::min(static_cast<int>(progress * tilesX), tilesX - 1) + sheetRowIndex * tilesX
                : std::min(static_cast<int>(progress * frames), frames - 1);
    // A row index past the end of the sheet wraps round to the first rows.
    p.sheetFrame = f % frames;
}

// ---- drawing helpers ----

int ParticleSystem::sheetFrames() const {
    // Tile counts below 1 count as 1, here and in frameRect(), so neither the frame count nor a
    // divisor is 0.
    return textureSheetAnimation ? std::max(1, tilesX) * std::max(1, tilesY) : 1;
}

// Frames run left to right, then down from the top row. Frame 6 of a 4 by 2 sheet is column 2, row
// 1: x 0.5, y 0.5, width 0.25, height 0.5.
Rect ParticleSystem::frameRect(int frame) const {
    if (!textureSheetAnimation) return {0, 0, 1, 1};
    int tx = std::max(1, tilesX), ty = std::max(1, tilesY);
    float w = 1.f / static_cast<float>(tx), h = 1.f / static_cast<float>(ty);
    return {w * static_cast<float>(frame % tx), h * static_cast<float>(frame / tx), w, h};
}

// World particles stay where they are when the object moves, while local ones follow it. Scale is
// applied before rotation, in the same order as in spawn().
Vec2 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    Vec2 s = emitScale();
    return object().position().xy() + rotate({p.position.x * s.x, p.position.y * s.y}, object().rotation());
}

float ParticleSystem::drawnSize(const Particle& p) const {
    if (scalingMode == ScalingMode::Shape) return p.size;
    // Particles are square, so the x scale alone sets the size; mirroring does not flip them.
    return p.size * std::fabs(emitScale().x);
}

float ParticleSystem::drawnRotation(const Particle& p) const {
    return simulationSpace == SimulationSpace::Local ? p.rotation + object().rotation() : p.rotation;
}

}  // namespace eng
