#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace eng {

template <class T>
class TypeBuilder;

// A value that is either a constant or drawn between two ends for each particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float v) : min(v), max(v) {}
    constexpr MinMaxFloat(float a, float b) : min(a), max(b) {}
    bool operator==(const MinMaxFloat&) const = default;
};

struct ParticleBurst {
    float time = 0;  // seconds into the system's duration
    int count = 10;
    int cycles = 1;  // repeats
    float interval = 0.01f;
    bool operator==(const ParticleBurst&) const = default;
};

struct GradientKey {
    float time = 0;  // 0..1 of a particle's life
    Color color;
    bool operator==(const GradientKey&) const = default;
};

enum class ParticleShape { Point, Circle, Cone };
enum class SimulationSpace { Local, World };
enum class ScalingMode { Hierarchy, Local, Shape };
enum class SheetAnimation { WholeSheet, SingleRow };

// A live particle. Position and velocity are in world units, or in the system's local frame when the
// system simulates in local space. Size, colour and sheet frame are the current ones.
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    float startSize = 1;
    float size = 1;
    Color startColor;
    Color color;
    float remainingLifetime = 1;
    float startLifetime = 1;
    int sheetFrame = 0;
    float normalizedAge() const {
        return startLifetime > 0 ? clamp01(1 - remainingLifetime / startLifetime) : 1.f;
    }
};

// Emits and moves particles: a duration that may loop, a rate over time and bursts, a start state drawn
// per particle, gravity, colour and size over life, and texture-sheet frames. Steps with game time (or
// unscaled time) in the per-frame pass; simulate() advances it by hand and pauses it (the UI particle
// graphic drives it that way). ParticleRenderer draws it. Draws come from its own seeded generator.
class ParticleSystem : public Component {
    ENG_COMPONENT(ParticleSystem)
  public:
    static void describe(TypeBuilder<ParticleSystem>& b);

    // Main.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    Color startColor;
    MinMaxFloat startRotation{0};  // degrees
    MinMaxFloat rotationSpeed{0};  // degrees per second
    float gravityModifier = 0;     // times 9.81 units/s² downwards
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ScalingMode scalingMode = ScalingMode::Hierarchy;
    bool useUnscaledTime = false;
    int randomSeed = 0;  // 0: seeded from the engine's generator
    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape, in the object's frame: directions are angles from local +x, 90 = up.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0;      // circle radius; cone: width of the base
    float shapeAngle = 25;      // cone half angle
    float shapeDirection = 90;  // cone axis
    // Over lifetime (empty: off).
    std::vector<GradientKey> colorOverLifetime;  // multiplies the start colour
    std::vector<Vec2> sizeOverLifetime;          // [life 0..1, factor]
    // Texture sheet.
    bool textureSheetAnimation = false;
    int tilesX = 1, tilesY = 1;
    SheetAnimation sheetAnimation = SheetAnimation::WholeSheet;
    int sheetRowIndex = 0;
    float sheetCycles = 1;

    static constexpr float kGravity = 9.81f;

    void play();
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    // Advances by dt seconds now and leaves the system paused (play() resumes its own stepping).
    void simulate(float dt, bool restart = false);

    bool isAlive() const { return emitting_ || !particles_.empty(); }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    // The live particles, their colour, size and sheet frame brought up to their age first.
    const std::vector<Particle>& particles() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }

    int sheetFrames() const;
    Rect frameRect(int frame) const;  // part of the picture, from its top left, row by row
    // Where a particle is in the world and how big it is drawn, after the object's transform.
    Vec2 worldPosition(const Particle& p) const;
    float drawnSize(const Particle& p) const;
    float drawnRotation(const Particle& p) const;

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    void advance(float dt);
    void ensureSeeded();
    void ageParticles(float dt);
    void emitOver(float from, float to, float stepDt, float consumed);
    void spawn(float age);
    void refresh(Particle& p) const;
    Vec2 emitScale() const;
    Vec2 gravityIn() const;

    // Looks (colour, size, frame) follow a particle's age; they are worked out when someone reads the
    // particles (the drawing), not at every step.
    mutable std::vector<Particle> particles_;
    mutable bool looksStale_ = false;
    Random rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
};

}  // namespace eng
