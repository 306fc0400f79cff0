/*
 * Decides which pieces may pair, and turns Box2D's contacts into trigger and collision notices.
 * While the solver runs, BeginContact records the point, normal and velocity of solid contacts.
 * Afterwards collectEvents folds the touching contacts into one entry per collider pair, compares
 * them with the pairs of the step before and lists the events. Then deliver passes each event to
 * both sides through tell. Handlers thus run outside the solver, but they may disable or destroy
 * either collider, so both are checked again between calls.
 */
#include "platform/physics/PhysicsWorldImpl.h"

// Which pieces may touch, how contacts began, and the enter / stay / leave and collision
// notifications to the components of both sides.
namespace eng {

using namespace physics_detail;

// A trigger contact whose two sides have nothing that acts on trigger notices would only be kept up
// to date every step (a crowd of fighters in the air overlap one another by the thousand), so none is
// made.
bool PhysicsWorld::Impl::Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (!a || !b) return true;
    if (!w_.collides(a->layer(), b->layer())) return false;
    if (!fa->IsSensor() && !fb->IsSensor()) return true;
    // One listening side is enough to keep a trigger contact. A side with a negative slot_ has no
    // record to ask, so its pair is let through.
    return a->slot_ < 0 || b->slot_ < 0 || w_.rec(*a).hearsTriggers || w_.rec(*b).hearsTriggers;
}

void PhysicsWorld::Impl::Listener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Trigger notices carry no point or velocity, and collectEvents finds them from the touching
    // contacts alone.
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    b2Vec2 p(0, 0);
    for (int i = 0; i < n; ++i) p += wm.points[i];
    // Two contact points are averaged to their middle: x of 1 and 3 gives 2.
    if (n > 0) p *= 1.f / static_cast<float>(n);
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
    // Box2D's normal points from fixture A to fixture B, and the velocity is B's minus A's;
    // collisionEvent and deliver rely on this order when they flip signs.
    w_.begins.push_back({a, b, fromB2(p), fromB2(wm.normal), fromB2(vb - va)});
}

// Drops the remembered pairs of a collider that is leaving the world, so that none keeps a pointer
// to it. Trigger pairs leave a notice for the next collectEvents; solid pairs end silently, as
// there is no collision exit event.
void PhysicsWorld::Impl::removePairsOf(const Collider& c) {
    // collectEvents stamps paired colliders with steps + 1 and then raises steps, so any other
    // stamp means the collider is in no remembered pair and the search can be skipped.
    if (c.slot_ >= 0 && rec(c).pairedAt != steps) return;
    bool any = false;
    for (auto& p : pairs)
        if (p.ka == &c || p.kb == &c) {
            if (p.trigger) pendingLeaves.push_back({Ref<Collider>(p.ka), Ref<Collider>(p.kb)});
            p.ka = p.kb = nullptr;
            any = true;
        }
    if (!any) return;
    std::erase_if(pairs, [](const Pair& p) { return p.ka == nullptr; });
    // Erasing shifts the positions the index stores, so it is filled again from scratch.
    pairIndex.clear(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) pairIndex.insert(PairKey(pairs[i].ka, pairs[i].kb), i);
}

void PhysicsWorld::Impl::collectEvents(std::vector<Event>& events) {
    std::vector<Pair>& now = nowPairs;
    now.clear();
    nowIndex.clear(static_cast<size_t>(world.GetContactCount()));
    for (b2Contact* ct = world.GetContactList(); ct; ct = ct->GetNext()) {
        if (!ct->IsTouching()) continue;
        b2Fixture* fa = ct->GetFixtureA();
        b2Fixture* fb = ct->GetFixtureB();
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        if (!a || !b || a == b) continue;
        // Colliders of several pieces can touch through several contacts; only the first one found
        // makes an entry, so each pair is told once.
        if (!nowIndex.insert(PairKey(a, b), now.size())) continue;
        rec(*a).pairedAt = rec(*b).pairedAt = steps + 1;
        now.push_back({a, b, fa->IsSensor() || fb->IsSensor(), ct});
    }
    // Leaves of colliders removed since the last collection come before this step's own events.
    for (auto& l : pendingLeaves) events.emplace_back(EventKind::TriggerExit, std::move(l.a), std::move(l.b));
    pendingLeaves.clear();
    for (auto& p : pairs) {
        size_t at = nowIndex.find(PairKey(p.ka, p.kb));
        // A pair that switched between trigger and solid counts as ended and begun anew: from
        // trigger to solid it gives TriggerExit, then CollisionEnter.
        bool ended = at == PairTable::kNone || now[at].trigger != p.trigger;
        if (ended && p.trigger) events.emplace_back(EventKind::TriggerExit, p);
    }
    for (auto& p : now) {
        size_t at = pairIndex.find(PairKey(p.ka, p.kb));
        bool fresh = at == PairTable::kNone || pairs[at].trigger != p.trigger;
        if (!fresh) continue;
        if (p.trigger)
            events.emplace_back(EventKind::TriggerEnter, p);
        else
            events.push_back(collisionEvent(p));
    }
    // A pair that has just entered also gets its first stay in the same step, after all the enter
    // events.
    for (auto& p : now)
        if (p.trigger) events.emplace_back(EventKind::TriggerStay, p);
    // Box2D may free a contact in a later step, so the pointer must not survive in the remembered
    // pairs. It is cleared only now because collisionEvent reads it above.
    for (auto& p : now) p.contact = nullptr;
    pairs.swap(now);
    pairIndex.swap(nowIndex);
    ++steps;
}

PhysicsWorld::Impl::Event PhysicsWorld::Impl::collisionEvent(const Pair& p) {
    Event e(EventKind::CollisionEnter, p);
    for (auto& bg : begins) {
        if (bg.a == p.ka && bg.b == p.kb) {
            e.point = bg.point;
            e.normal = bg.normal;
            e.relativeVelocity = bg.relativeVelocity;
            return e;
        }
        // The contact was recorded with the sides the other way round, so normal and velocity both
        // change sign to fit the pair's order.
        if (bg.a == p.kb && bg.b == p.ka) {
            e.point = bg.point;
            e.normal = -bg.normal;
            e.relativeVelocity = -bg.relativeVelocity;
            return e;
        }
    }
    // Began in an earlier step while filtered out: describe it as it is now.
    b2WorldManifold wm;
    p.contact->GetWorldManifold(&wm);
    int n = p.contact->GetManifold()->pointCount;
    b2Vec2 pt(0, 0);
    for (int i = 0; i < n; ++i) pt += wm.points[i];
    if (n > 0) pt *= 1.f / static_cast<float>(n);
    bool flipped = colliderOf(p.contact->GetFixtureA()) != p.ka;
    b2Vec2 va = p.contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(pt);
    b2Vec2 vb = p.contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(pt);
    e.point = fromB2(pt);
    e.normal = flipped ? -fromB2(wm.normal) : fromB2(wm.normal);
    e.relativeVelocity = flipped ? fromB2(va - vb) : fromB2(vb - va);
    return e;
}

// Calls one notice on the components of the collider's own object, then on those of its body's
// object if that is a different one. Component kinds are checked first, so a pair nobody listens
// to costs no copying.
template <class F>
void PhysicsWorld::Impl::tell(Collider& own, Collider& other, Component::Pass notice, F&& call) {
    std::array<Object*, 2> targets{&own.object(), nullptr};
    if (Rigidbody2D* rb = own.attachedRigidbody(); rb && &rb->object() != &own.object())
        targets[1] = &rb->object();
    auto listens = [&](const Object& o) {
        for (auto& comp : o.components())
            if (!Component::kindSkips(comp->kindId(), notice)) return true;
        return false;
    };
    if (!(targets[0] && listens(*targets[0])) && !(targets[1] && listens(*targets[1]))) return;
    Ref<Collider> ownRef(own), otherRef(other);
    // The handlers may add or remove components: the list is copied, into storage kept between calls.
    std::vector<std::shared_ptr<Component>> comps = std::move(tellScratch);
    for (Object* o : targets) {
        if (!o || o->destroyed()) continue;
        comps.assign(o->components().begin(), o->components().end());
        for (auto& comp : comps) {
            if (!ownRef || !otherRef) break;
            if (Component::kindSkips(comp->kindId(), notice)) continue;
            // An earlier handler may have disabled a component that is still in the copied list.
            if (!comp->isActiveAndEnabled() || o->destroyed()) continue;
            call(*comp);
        }
        if (!ownRef || !otherRef) break;
    }
    comps.clear();
    // The storage was moved out for the duration of the loop, so a nested call would start with
    // its own list instead of overwriting this one.
    tellScratch = std::move(comps);
}

void PhysicsWorld::Impl::deliver(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    // A trigger exit is delivered even to a collider that is no longer live, since being removed
    // is one way of leaving; both colliders must still exist.
    if (e.kind != EventKind::TriggerExit && (!live(a) || !live(b))) return;
    switch (e.kind) {
        case EventKind::TriggerEnter:
            tell(*a, *b, Component::kTriggerEnterPass, [&](Component& c) { c.onTriggerEnter(*b); });
            // The handlers of the first side may have destroyed or disabled either collider, so
            // the second side is told only after a new check.
            if (e.a && e.b && live(a) && live(b))
                tell(*b, *a, Component::kTriggerEnterPass, [&](Component& c) { c.onTriggerEnter(*a); });
            break;
        case EventKind::TriggerStay:
            tell(*a, *b, Component::kTriggerStayPass, [&](Component& c) { c.onTriggerStay(*b); });
            if (e.a && e.b && live(a) && live(b))
                tell(*b, *a, Component::kTriggerStayPass, [&](Component& c) { c.onTriggerStay(*a); });
            break;
        case EventKind::TriggerExit:
            tell(*a, *b, Component::kTriggerExitPass, [&](Component& c) { c.onTriggerExit(*b); });
            if (e.a && e.b)
                tell(*b, *a, Component::kTriggerExitPass, [&](Component& c) { c.onTriggerExit(*a); });
            break;
        case EventKind::CollisionEnter: {
            // The event's normal runs from a to b and its velocity is b's minus a's. For a at rest
            // and b moving at (0, -3), a sees (0, -3) and b sees (0, 3); each side's normal points
            // towards itself.
            Collision forA{b, a, e.point, -e.normal, e.relativeVelocity};
            Collision forB{a, b, e.point, e.normal, -e.relativeVelocity};
            tell(*a, *b, Component::kCollisionEnterPass, [&](Component& c) { c.onCollisionEnter(forA); });
            if (e.a && e.b && live(a) && live(b))
                tell(*b, *a, Component::kCollisionEnterPass, [&](Component& c) { c.onCollisionEnter(forB); });
            break;
        }
    }
}

}  // namespace eng
