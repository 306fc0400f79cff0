/*
 * Hands a sprite to the world queue in world units. spriteDraw() builds the entry from the
 * object's transform, drawnSize() and pivot(), and drawWorld() queues it unless the colour is
 * fully transparent.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/ArtCatalog.h"
#include "platform/core/Fields.h"

namespace eng {

ENG_REGISTER(SpriteRenderer)

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& b) {
    b.field("picture", &SpriteRenderer::picture)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("size", &SpriteRenderer::size);
}

Vec2 SpriteRenderer::drawnSize() const {
    // One nonzero axis is enough for size to be used as it stands, both axes included.
    if (size.x != 0 || size.y != 0) return size;
    if (picture.empty()) return {1, 1};
    return ArtCatalog::shared().pixelSize(picture) / kPixelsPerUnit;
}

Vec2 SpriteRenderer::pivot() const {
    const ArtInfo* info = ArtCatalog::shared().find(picture);
    if (!info) return {0.5f, 0.5f};
    // A pivot 0.25 from the top becomes 0.75 from the bottom.
    return {info->pivot.x, 1 - info->pivot.y};  // the catalogue measures from the top left
}

SpriteDraw SpriteRenderer::spriteDraw() const {
    SpriteDraw s;
    s.picture = picture;
    s.position = object().position().xy();
    s.rotation = object().rotation();
    Vec3 scale = object().lossyScale();
    Vec2 sz = drawnSize();
    // Mirroring travels as a negative size, so a flip and a negative scale cancel out: 3 * -2 * -1
    // = 6.
    s.size = {sz.x * scale.x * (flipX ? -1.f : 1.f), sz.y * scale.y * (flipY ? -1.f : 1.f)};
    s.pivot = pivot();
    s.color = color;
    return s;
}

void SpriteRenderer::drawWorld(DrawQueue& queue) {
    if (color.a <= 0) return;
    queue.sprite(DrawSpace::World, sortingOrder, spriteDraw());
}

}  // namespace eng
