/*
 * Queues one world sprite per visible particle, taking place, size, rotation and sheet frame from
 * the ParticleSystem on the same object and drawing nothing without one.
 */
#include "platform/render/ParticleRenderer.h"

#include "platform/core/Fields.h"
#include "platform/render/ParticleSystem.h"

namespace eng {

ENG_REGISTER(ParticleRenderer)

void ParticleRenderer::describe(TypeBuilder<ParticleRenderer>& b) {
    b.field("picture", &ParticleRenderer::picture)
        .field("color", &ParticleRenderer::color)
        .field("sortingOrder", &ParticleRenderer::sortingOrder);
}

void ParticleRenderer::drawWorld(DrawQueue& queue) {
    const ParticleSystem* ps = getComponent<ParticleSystem>();
    if (!ps) return;
    SpriteDraw s;
    s.picture = picture;
    // particles() brings colours, sizes and sheet frames up to date first, so the list has to come
    // from there.
    for (const Particle& p : ps->particles()) {
        Color c{p.color.r * color.r, p.color.g * color.g, p.color.b * color.b, p.color.a * color.a};
        // The product of both alphas decides, so a renderer colour with alpha 0 hides all
        // particles.
        if (c.a <= 0) continue;
        float size = ps->drawnSize(p);
        s.position = ps->worldPosition(p);
        s.size = {size, size};
        s.rotation = ps->drawnRotation(p);
        s.color = c;
        s.uv = ps->frameRect(p.sheetFrame);
        queue.sprite(DrawSpace::World, sortingOrder, s);
    }
}

}  // namespace eng
