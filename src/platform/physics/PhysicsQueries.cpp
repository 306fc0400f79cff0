/*
 * Answers circle, point and ray queries on the world's pieces, filtered by a layer mask. Each one
 * first flushes, so colliders still waiting to be attached take part, but pieces already attached
 * are not moved to follow their objects. The broad phase proposes fixtures by their boxes and an
 * exact shape test decides; touchesCircle goes through the per-layer lists instead when these are
 * short. Several queries return only the first collider found, which need not be the nearest,
 * while raycast does return the nearest hit.
 */
#include <bit>

#include "platform/physics/PhysicsWorldImpl.h"

// Circle, point and ray queries against the world's pieces (triggers included unless asked).
namespace eng {

using namespace physics_detail;

// Adds each overlapping collider to `out` once, however many of its pieces overlap. With firstOnly
// the search ends at the first one.
void PhysicsWorld::Impl::overlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly,
                                       std::vector<Collider*>& out) {
    flush();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.f);
    b2Transform xf(toB2(center), b2Rot(0));
    struct Query : b2QueryCallback {
        Impl* w;
        const b2CircleShape* circle;
        const b2Transform* xf;
        uint32_t mask;
        bool firstOnly;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            // Returning true tells Box2D to go on with the next fixture, false ends the query.
            if (!w->passes(f, mask, true)) return true;
            Collider* c = colliderOf(f);
            if (std::find(out->begin(), out->end(), c) != out->end()) return true;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                if (b2TestOverlap(circle, 0, f->GetShape(), i, *xf, f->GetBody()->GetTransform())) {
                    out->push_back(c);
                    return !firstOnly;
                }
            return true;
        }
    } q;
    q.w = this;
    q.circle = &circle;
    q.xf = &xf;
    q.mask = mask;
    q.firstOnly = firstOnly;
    q.out = &out;
    b2AABB box;
    box.lowerBound = toB2(center - Vec2{radius, radius});
    box.upperBound = toB2(center + Vec2{radius, radius});
    world.QueryAABB(&q, box);
}

// The same test as overlapCircle, answered from the pieces filed under the mask's layers when they are
// few (a probe for lying weapons among a crowd of fighters), else from the broad phase. Either way a
// piece counts when its layer passes and its shape overlaps the circle, so the answers agree.
bool PhysicsWorld::Impl::touchesCircle(Vec2 center, float radius, uint32_t mask) {
    constexpr size_t kFewPieces = 64;
    flush();
    refileIfLayersChanged();
    size_t pieces = 0;
    // `layers & (layers - 1)` clears the lowest set bit, so the loop visits just the layers in the
    // mask: 0b1010 gives layer 1, then layer 3.
    for (uint32_t layers = mask; layers; layers &= layers - 1)
        pieces += piecesByLayer[static_cast<size_t>(std::countr_zero(layers))];
    if (pieces > kFewPieces) {
        queryScratch.clear();
        overlapCircle(center, radius, mask, true, queryScratch);
        return !queryScratch.empty();
    }
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.f);
    b2Transform xf(toB2(center), b2Rot(0));
    // A margin well over the overlap test's own tolerance, so no piece it would count is skipped.
    const float reach = circle.m_radius + 2 * b2_linearSlop;
    b2AABB box;
    box.lowerBound = toB2(center - Vec2{reach, reach});
    box.upperBound = toB2(center + Vec2{reach, reach});
    for (uint32_t layers = mask; layers; layers &= layers - 1) {
        for (const ColliderRec* r : byLayer[static_cast<size_t>(std::countr_zero(layers))])
            for (b2Fixture* f : r->fixtures) {
                const b2Body* body = f->GetBody();
                if (!body->IsEnabled()) continue;  // no longer in the broad phase
                // The box first: most pieces are far away.
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    if (!b2TestOverlap(f->GetAABB(i), box)) continue;
                    // The filter looks at the whole fixture, so once it fails the remaining
                    // children need no test.
                    if (!passes(f, mask, true)) break;
                    if (b2TestOverlap(&circle, 0, f->GetShape(), i, xf, body->GetTransform())) return true;
                }
            }
    }
    return false;
}

// Null when nothing overlaps. The list is shared scratch storage, so it is cleared before use and
// only the collider pointer leaves this method.
Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    std::vector<Collider*>& out = impl_->queryScratch;
    out.clear();
    impl_->overlapCircle(center, radius, layerMask, true, out);
    return out.empty() ? nullptr : out.front();
}

bool PhysicsWorld::touchesCircle(Vec2 center, float radius, uint32_t layerMask) {
    return impl_->touchesCircle(center, radius, layerMask);
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    std::vector<Collider*> out;
    impl_->overlapCircle(center, radius, layerMask, false, out);
    return out;
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, uint32_t layerMask) {
    impl_->flush();
    struct Query : b2QueryCallback {
        Impl* w;
        b2Vec2 p;
        uint32_t mask;
        Collider* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            if (!w->passes(f, mask, true) || !f->TestPoint(p)) return true;
            found = colliderOf(f);
            return false;
        }
    } q;
    q.w = impl_.get();
    q.p = toB2(point);
    q.mask = layerMask;
    b2AABB box;
    // The broad phase takes a box, so the point is widened by a hair on each side; TestPoint then
    // decides with the exact point.
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    impl_->world.QueryAABB(&q, box);
    return q.found;
}

RaycastHit PhysicsWorld::raycast(Vec2 from, Vec2 direction, float distance, uint32_t layerMask,
                                 bool hitTriggers) {
    RaycastHit hit;
    Vec2 dir = direction.normalized();
    // A ray without length or direction hits nothing, and Box2D must not be given one.
    if (distance <= 0 || dir == Vec2{}) return hit;
    impl_->flush();
    struct Ray : b2RayCastCallback {
        Impl* w;
        uint32_t mask;
        bool triggers;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            // -1 makes Box2D ignore this fixture and carry on with the ray at its present length.
            if (!w->passes(f, mask, triggers)) return -1;
            best = f;
            point = p;
            normal = n;
            fraction = frac;
            // Returning the fraction cuts the ray off at this hit, so later reports can only be as
            // near or nearer, and the last one kept is the nearest.
            return frac;
        }
    } ray;
    ray.w = impl_.get();
    ray.mask = layerMask;
    ray.triggers = hitTriggers;
    impl_->world.RayCast(&ray, toB2(from), toB2(from + dir * distance));
    if (!ray.best) return hit;
    hit.collider = colliderOf(ray.best);
    hit.point = fromB2(ray.point);
    hit.normal = fromB2(ray.normal);
    // The fraction is a share of the ray's length, and dir has length 1: 0.25 of a distance of 8
    // is 2 metres.
    hit.distance = ray.fraction * distance;
    return hit;
}

}  // namespace eng
