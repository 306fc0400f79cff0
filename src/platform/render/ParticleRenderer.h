#pragma once
#include "platform/core/Component.h"
#include "platform/render/Draw.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace eng {

template <class T>
class TypeBuilder;

// Draws the live particles of the ParticleSystem on the same object as world sprites: one square of the
// particle's size per particle, its sheet frame cut from `picture`, tinted by the particle's colour times
// `color`. Higher `sortingOrder` draws on top. Disable it to hide the particles (the UI graphic does).
class ParticleRenderer : public Component, public WorldDrawable {
    ENG_COMPONENT(ParticleRenderer)
  public:
    Picture picture;  // empty: plain squares
    Color color;
    int sortingOrder = 0;

    static void describe(TypeBuilder<ParticleRenderer>& b);
    void drawWorld(DrawQueue& queue) override;
};

}  // namespace eng
