#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/DrawGeometry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Picture.h"
#include "platform/ui/UiMesh.h"

// Draws the particle system on its own object inside the UI: the system's own renderer is switched off,
// the system is stepped here with unscaled time (so menu effects keep moving while the game is paused),
// and each drawn frame the live particles become one textured, tinted, turned quad each, masked and
// ordered like any other UI graphic.
class Qel_UIParticleSystem : public eng::UiMesh {
    ENG_COMPONENT(Qel_UIParticleSystem)
public:
    // The texture-sheet settings of the particle system, read when the graphic is set up.
    struct SheetModule {
        bool enabled = false;
        int numTilesX = 1, numTilesY = 1;
        eng::SheetAnimation animation = eng::SheetAnimation::WholeSheet;
        int rowIndex = 0;
        float cycleCount = 1;
    };

    eng::Picture particleTexture;
    eng::Picture particleSprite;  // a whole picture: its outer rectangle is the full texture

    Qel_UIParticleSystem();
    static void describe(eng::TypeBuilder<Qel_UIParticleSystem>& b);

    // Finds the particle system, hides its own drawing and sizes the buffers; false when there is none.
    bool Initialize();

    void awake() override;
    void update() override;
    void buildMesh(eng::Mesh& out) override;
    eng::Picture meshTexture() const override;

    // What a test or a tool may read back.
    const std::array<float, 4>& uvRect() const { return _uv; }
    int32_t sheetFrames() const { return _textureSheetAnimationFrames; }
    eng::ParticleSystem* particleSystem() const { return _particleSystem.get(); }
    // The sheet frame a particle shows now (0 without a sheet).
    int FrameOf(const eng::Particle& p) const;

private:
    std::array<float, 4> FrameUv(const eng::Particle& p) const;

    eng::Object* _transform = nullptr;
    eng::Ref<eng::ParticleSystem> _particleSystem;
    std::vector<eng::Particle> _particles;
    std::array<eng::DrawVertex, 4> _quad{};
    std::array<float, 4> _uv{0, 0, 0, 0};  // uMin, vMin, uMax, vMax; v counts up from the bottom
    SheetModule _textureSheetAnimation;
    int32_t _textureSheetAnimationFrames = 0;
    eng::Vec2 _textureSheedAnimationFrameSize{0, 0};
};
