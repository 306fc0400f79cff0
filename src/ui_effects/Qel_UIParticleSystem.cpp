/*
 * Draws a particle system as part of the UI, one textured quad per particle. Initialize, run from
 * awake, binds the system, turns off its own renderer and caches the texture sheet's layout. After
 * that update advances the simulation, and buildMesh copies the live particles and turns them into
 * quads, asking FrameUv for the part of the picture each one shows. The sheet layout is a copy, so
 * a change to the system's sheet settings takes effect only when Initialize runs again.
 */
#include "ui_effects/Qel_UIParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

ENG_REGISTER(Qel_UIParticleSystem)

void Qel_UIParticleSystem::describe(eng::TypeBuilder<Qel_UIParticleSystem>& b) {
    b.inherit<eng::UiGraphic>()
        .field("particleTexture", &Qel_UIParticleSystem::particleTexture)
        .field("particleSprite", &Qel_UIParticleSystem::particleSprite);
}

// Particles never catch touches meant for the buttons under them.
Qel_UIParticleSystem::Qel_UIParticleSystem() { raycastTarget = false; }

void Qel_UIParticleSystem::awake() {
    // Without a particle system on the object there is nothing to draw, so the component turns
    // itself off.
    if (!Initialize()) setEnabled(false);
}

bool Qel_UIParticleSystem::Initialize() {
    if (!_transform) _transform = &object();
    if (!_particleSystem) {
        auto* system = object().getComponent<eng::ParticleSystem>();
        if (!system) return false;
        _particleSystem = system;
        auto* renderer = object().getComponent<eng::ParticleRenderer>();
        if (!renderer) renderer = &object().addComponent<eng::ParticleRenderer>();
        // The renderer's picture plays the part of its material's main texture.
        if (!renderer->picture.empty()) particleTexture = renderer->picture;
        // The system must not draw itself in the world as well: this graphic draws it.
        renderer->setEnabled(false);
        system->scalingMode = eng::ScalingMode::Hierarchy;
        // The buffer's size also caps what buildMesh draws, so it follows maxParticles; a negative
        // maximum counts as zero.
        _particles.assign(static_cast<size_t>(std::max(system->maxParticles, 0)), eng::Particle{});
    } else if (_particles.empty()) {
        _particles.assign(static_cast<size_t>(std::max(_particleSystem->maxParticles, 0)), eng::Particle{});
    }

    if (!particleTexture.empty())
        _uv = {0, 0, 1, 1};
    else if (!particleSprite.empty())
        _uv = {0, 0, 1, 1};  // a sprite is a whole picture here, so its outer rectangle is all of it

    const auto& ps = *_particleSystem;
    _textureSheetAnimation = {ps.textureSheetAnimation, ps.tilesX, ps.tilesY, ps.sheetAnimation, ps.sheetRowIndex,
                              ps.sheetCycles};
    // Zero means no sheet, and FrameOf and FrameUv test for it before they divide. It therefore
    // stays zero when the sheet is off or either tile count is not positive.
    _textureSheetAnimationFrames = 0;
    _textureSheedAnimationFrameSize = {0, 0};
    if (_textureSheetAnimation.enabled && _textureSheetAnimation.numTilesX > 0 &&
        _textureSheetAnimation.numTilesY > 0) {
        _textureSheetAnimationFrames = _textureSheetAnimation.numTilesX * _textureSheetAnimation.numTilesY;
        _textureSheedAnimationFrameSize = {1.f / static_cast<float>(_textureSheetAnimation.numTilesX),
                                           1.f / static_cast<float>(_textureSheetAnimation.numTilesY)};
    }
    return true;
}

// The texture wins over the sprite when both are set.
eng::Picture Qel_UIParticleSystem::meshTexture() const {
    if (!particleTexture.empty()) return particleTexture;
    if (!particleSprite.empty()) return particleSprite;
    return {};
}

// Stepped here rather than by the system itself, with real time: a menu effect keeps moving under a
// paused game. simulate() leaves the system paused, so it is never stepped twice in a frame after this.
void Qel_UIParticleSystem::update() {
    if (!_particleSystem) return;
    float dt = eng::engine().time().unscaledDeltaTime;
    if (dt > 0) _particleSystem->simulate(dt, false);
}

// Gives the sheet tile for the particle's age. On a 4 by 2 sheet with one cycle, a particle 60%
// through its life gets floor(0.6 * 8) = 4 for the whole sheet; in single-row mode with row 1 it
// gets floor(0.6 * 4) + 4 = 6.
int Qel_UIParticleSystem::FrameOf(const eng::Particle& p) const {
    if (_textureSheetAnimationFrames == 0) return 0;
    const auto& sheet = _textureSheetAnimation;
    float life = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1.f;
    float x = life * sheet.cycleCount;
    // Keeping the fraction restarts the frames at each cycle and holds progress below 1, so the
    // tile stays within its row or sheet.
    float progress = x - std::floor(x);
    int frame = 0;
    if (sheet.animation == eng::SheetAnimation::SingleRow)
        frame = static_cast<int>(std::floor(progress * static_cast<float>(sheet.numTilesX))) +
                sheet.rowIndex * sheet.numTilesX;
    else if (sheet.animation == eng::SheetAnimation::WholeSheet)
        frame = static_cast<int>(std::floor(progress * static_cast<float>(_textureSheetAnimationFrames)));
    // A row index outside the sheet wraps round. The remainder keeps the sign of a negative frame,
    // so the count is added back: with 8 tiles, -3 becomes 5.
    frame %= _textureSheetAnimationFrames;
    return frame < 0 ? frame + _textureSheetAnimationFrames : frame;
}

std::array<float, 4> Qel_UIParticleSystem::FrameUv(const eng::Particle& p) const {
    if (_textureSheetAnimationFrames == 0) return _uv;
    int frame = FrameOf(p);
    int tilesX = _textureSheetAnimation.numTilesX;
    float w = _textureSheedAnimationFrameSize.x, h = _textureSheedAnimationFrameSize.y;
    // Tiles are numbered along a row first. Tile 6 of a 4 by 2 sheet is column 2, row 1, so its
    // corner is at (0.5, 0.5).
    float uMin = w * static_cast<float>(frame % tilesX), vMin = h * static_cast<float>(frame / tilesX);
    return {uMin, vMin, uMin + w, vMin + h};
}

void Qel_UIParticleSystem::buildMesh(eng::Mesh& out) {
    // Cleared ahead of the early returns, so a hidden or empty effect leaves no quads from the
    // last build.
    out.vertices.clear();
    out.indices.clear();
    if (!_particleSystem || !object().activeInScene()) return;
    const auto& live = _particleSystem->particles();
    // The system may hold more particles than the buffer has room for; those beyond it are not
    // drawn.
    size_t n = std::min(live.size(), _particles.size());
    if (n == 0) return;
    std::copy_n(live.begin(), n, _particles.begin());

    const auto& ps = *_particleSystem;
    const bool local = ps.simulationSpace == eng::SimulationSpace::Local;
    float canvasScale = 1;
    if (ps.scalingMode == eng::ScalingMode::Shape)
        if (auto* canvas = eng::uiCanvas(object())) canvasScale = canvas->scaleFactor();
    out.vertices.reserve(n * 4);
    out.indices.reserve(n * 6);

    for (size_t i = 0; i < n; ++i) {
        const eng::Particle& p = _particles[i];
        // The mesh is in this object's own space, so positions simulated in another space are
        // brought into it first.
        eng::Vec2 pos = local ? p.position : _transform->inverseTransformPoint(p.position);
        // Under Shape scaling the canvas factor is divided out: at a factor of 2, a position of
        // 100 becomes 50.
        if (ps.scalingMode == eng::ScalingMode::Shape && canvasScale != 0) pos = pos * (1.f / canvasScale);
        auto [uMin, vMin, uMax, vMax] = FrameUv(p);

        // Sheet rows count up from the bottom of the picture; the mesh's picture space counts down.
        const eng::Vec2 uvs[4] = {{uMin, 1 - vMin}, {uMin, 1 - vMax}, {uMax, 1 - vMax}, {uMax, 1 - vMin}};
        // The corners of uvs and the positions set below must keep the same order, or the picture
        // would be turned or mirrored on its quad.
        for (int k = 0; k < 4; ++k) _quad[k] = eng::DrawVertex{{}, p.color, uvs[k]};

        float h = p.size * 0.5f;
        // Rotation is in degrees and is negated on the way to radians. At 90, right becomes (0,
        // -h) and up becomes (h, 0), so corner 0 moves from (-h, -h) to (-h, h) around the centre.
        float a = -p.rotation * 0.017453292f;
        if (a != 0) {
            eng::Vec2 right = eng::Vec2{std::cos(a), std::sin(a)} * h;
            eng::Vec2 up = eng::Vec2{std::cos(a + 1.5707964f), std::sin(a + 1.5707964f)} * h;
            _quad[0].position = pos - right - up;
            _quad[1].position = pos - right + up;
            _quad[2].position = pos + right + up;
            _quad[3].position = pos + right - up;
        } else {
            // An unrotated particle gives the same corners without the sines and cosines.
            _quad[0].position = {pos.x - h, pos.y - h};
            _quad[1].position = {pos.x - h, pos.y + h};
            _quad[2].position = {pos.x + h, pos.y + h};
            _quad[3].position = {pos.x + h, pos.y - h};
        }
        out.addQuad(_quad);
    }
}
