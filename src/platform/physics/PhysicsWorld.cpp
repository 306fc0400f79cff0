#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace eng {

using namespace physics_detail;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The frame a body lives in: the object's world position and the direction its local x axis takes
// through its parents. Under a mirrored parent (negative scale) turning the object one way turns it the
// other way in the world, so the angle counts the local rotation backwards there. The object's own scale
// stays out of the frame; it shapes the colliders instead.
struct BodyFrame {
    Vec2 position;
    float angle = 0;        // degrees
    float parentAngle = 0;  // degrees, of the parents' x axis
    bool mirrored = false;  // the parents flip handedness
};

BodyFrame frameOf(const Object& o) {
    BodyFrame f;
    f.position = o.position().xy();
    if (const Object* p = o.parent()) {
        // Subtracting the transformed origin leaves the parents' axes without their translation.
        Vec2 p0 = p->transformPoint({0, 0});
        Vec2 px = p->transformPoint({1, 0}) - p0;
        Vec2 py = p->transformPoint({0, 1}) - p0;
        // A negative cross product means the axes have swapped handedness. A parent scaled (-1, 1)
        // has axes (-1, 0) and (0, 1), giving -1, so it is mirrored with parentAngle 180; a local
        // rotation of 30 then becomes 180 - 30 = 150.
        f.mirrored = px.x * py.y - px.y * py.x < 0;
        f.parentAngle = px == Vec2{} ? 0.f : std::atan2(px.y, px.x) * kRadToDeg;
    }
    f.angle = f.parentAngle + (f.mirrored ? -o.localRotation() : o.localRotation());
    return f;
}

// The local rotation that gives the object the frame angle `deg`.
float localRotationFor(const BodyFrame& f, float deg) {
    return f.mirrored ? f.parentAngle - deg : deg - f.parentAngle;
}

// Maps the shape object's local points into the body's frame, with scale included because Box2D
// bodies have none. For a body at (2, 0) turned 90 degrees and a shape object at (2, 3), the
// offset (0, 3) is turned back to (3, 0).
Affine2 relativeAffine(const Object& shapeObj, const Object& bodyObj) {
    Vec2 p0 = shapeObj.transformPoint({0, 0});
    Vec2 px = shapeObj.transformPoint({1, 0}) - p0;
    Vec2 py = shapeObj.transformPoint({0, 1}) - p0;
    BodyFrame frame = frameOf(bodyObj);
    Vec2 pb = frame.position;
    float r = -frame.angle * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    auto rot = [&](Vec2 v) { return Vec2{cs * v.x - sn * v.y, sn * v.x + cs * v.y}; };
    Vec2 o = rot(p0 - pb), ex = rot(px), ey = rot(py);
    return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// Box2D quietly replaces a polygon whose hull collapses with a unit box; such pieces are left out.
bool usablePolygon(const std::vector<b2Vec2>& pts) {
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const b2Vec2& u = pts[i];
        const b2Vec2& v = pts[(i + 1) % pts.size()];
        // Twice the signed area; the absolute value below accepts either winding.
        area += u.x * v.y - v.x * u.y;
    }
    if (std::abs(area) / 2 < 4 * b2_linearSlop * b2_linearSlop) return false;
    int distinct = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool unique = true;
        // Corners closer than the slop count as one, since Box2D welds near-identical points and
        // needs three left.
        for (size_t k = 0; k < i && unique; ++k)
            if (b2DistanceSquared(pts[i], pts[k]) < b2_linearSlop * b2_linearSlop) unique = false;
        distinct += unique;
    }
    return distinct >= 3;
}

int depthOf(const Object& o) {
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// The search starts at the object itself and goes up. A Rigidbody2D without a Box2D body is passed
// over, so its colliders fall to a body further up or to a static one.
Rigidbody2D* PhysicsWorld::Impl::nearestBody(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (auto& comp : p->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

void PhysicsWorld::Impl::destroyFixtures(ColliderRec& r) {
    if (r.body)
        for (b2Fixture* f : r.fixtures) r.body->DestroyFixture(f);
    r.fixtures.clear();
}

void PhysicsWorld::Impl::detach(ColliderRec& r) {
    destroyFixtures(r);
    unfile(r);
    if (r.ownBody) world.DestroyBody(r.ownBody);
    if (r.rb) massDirty.push_back(r.rb);
    r.ownBody = nullptr;
    r.body = nullptr;
    r.rb = nullptr;
    r.poseKnown = r.placedKnown = false;
    r.c->attached_ = nullptr;
    r.pending = true;
    anyPending = true;
}

void PhysicsWorld::Impl::attach(ColliderRec& r) {
    Collider& c = *r.c;
    r.pending = false;
    r.rb = nearestBody(c.object());
    c.attached_ = r.rb;
    if (r.rb) {
        r.body = r.rb->body_;
        massDirty.push_back(r.rb);
    } else {
        // With no rigidbody above it, the collider gets a static body of its own. The stored
        // position and angle let refreshCollider notice later moves.
        b2BodyDef def;
        def.type = b2_staticBody;
        r.syncedPosition = c.object().position();
        r.syncedRotation = frameOf(c.object()).angle;
        def.position = toB2(r.syncedPosition.xy());
        def.angle = r.syncedRotation * kDegToRad;
        r.ownBody = r.body = world.CreateBody(&def);
    }
    build(r);
}

bool PhysicsWorld::Impl::hearsTriggers(const ColliderRec& r) const {
    auto hears = [](const Object& o) {
        for (auto& comp : o.components())
            if (comp->type().hearsTriggers) return true;
        return false;
    };
    return hears(r.c->object()) || (r.rb && hears(r.rb->object()));
}

// A component that acts on trigger notices joined the scene at run time: the pieces it now hears
// through are paired again with what they overlap.
void PhysicsWorld::Impl::reheardIfListenersJoined() {
    if (scene.triggerListeners() == heardAtListeners) return;
    heardAtListeners = scene.triggerListeners();
    for (auto& r : colliders) {
        if (r->pending || r->hearsTriggers) continue;
        r->hearsTriggers = hearsTriggers(*r);
        if (r->hearsTriggers)
            for (b2Fixture* f : r->fixtures) f->Refilter();
    }
}

// The Box2D shapes of the collider as it stands, in its body's frame.
void PhysicsWorld::Impl::makeShapes(ColliderRec& r) {
    scratchShapes.clear();
    r.c->shapes(scratchShapes);
    made.clear();
    for (const ColliderShape& s : scratchShapes) {
        MadeShape m;
        if (s.circle) {
            m.circle.m_p = toB2(r.rel.apply(s.center));
            m.circle.m_radius = s.radius * r.rel.scale();
            if (m.circle.m_radius < b2_linearSlop) continue;
            m.isCircle = true;
        } else {
            scratchPoints.clear();
            for (Vec2 p : s.points) scratchPoints.push_back(toB2(r.rel.apply(p)));
            if (!usablePolygon(scratchPoints)) continue;
            m.polygon.Set(scratchPoints.data(), static_cast<int32>(scratchPoints.size()));
        }
        made.push_back(m);
    }
}

namespace {
bool sameShape(const b2Shape& have, const MadeShape& want) {
    if (want.isCircle) {
        if (have.GetType() != b2Shape::e_circle) return false;
        const auto& c = static_cast<const b2CircleShape&>(have);
        return c.m_radius == want.circle.m_radius && c.m_p == want.circle.m_p;
    }
    if (have.GetType() != b2Shape::e_polygon) return false;
    const auto& p = static_cast<const b2PolygonShape&>(have);
    if (p.m_count != want.polygon.m_count || !(p.m_centroid == want.polygon.m_centroid)) return false;
    for (int i = 0; i < p.m_count; ++i)
        if (!(p.m_vertices[i] == want.polygon.m_vertices[i]) ||
            !(p.m_normals[i] == want.polygon.m_normals[i]))
            return false;
    return true;
}
}  // namespace

// Whether the fixtures already hold the shapes the collider asks for, trigger or solid aside: a
// fighter's body piece is symmetric, so turning round mirrors it into the same shapes.
bool PhysicsWorld::Impl::fixturesMatch(const ColliderRec& r) const {
    if (r.fixtures.size() != made.size() || r.layer != r.c->layer()) return false;
    const Collider& c = *r.c;
    for (size_t i = 0; i < made.size(); ++i) {
        const b2Fixture* f = r.fixtures[i];
        if (f->GetFriction() != std::max(0.f, c.friction) ||
            f->GetRestitution() != std::max(0.f, c.bounciness) || !sameShape(*f->GetShape(), made[i]))
            return false;
    }
    return true;
}

// Fixtures are made anew, with fresh contacts, whenever what they were built from changes. In a crowd
// (see inCrowd) fixtures that would come out the same shapes are kept with their contacts instead,
// switched between trigger and solid where that is the change: there every fighter's turns, jumps and
// landings would otherwise drop and pair again hundreds of contacts.
void PhysicsWorld::Impl::build(ColliderRec& r) {
    Collider& c = *r.c;
    r.hearsTriggers = hearsTriggers(r);
    r.rel = relativeAffine(c.object(), bodyObject(r));
    notePose(r);
    r.key.clear();
    c.shapeKey(r.key);
    r.trigger = c.isTrigger;
    r.friction = c.friction;
    r.bounciness = c.bounciness;
    makeShapes(r);
    if (crowded && fixturesMatch(r)) {
        // A switch between trigger and solid: the contacts that stay possible are kept, the others go
        // at the step's contact update, and new ones are looked for.
        if (!r.fixtures.empty() && r.fixtures.front()->IsSensor() != c.isTrigger)
            for (b2Fixture* f : r.fixtures) {
                f->SetSensor(c.isTrigger);
                f->Refilter();
            }
        return;
    }
    destroyFixtures(r);
    r.layer = c.layer();
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = std::max(0.f, c.friction);
    fd.restitution = std::max(0.f, c.bounciness);
    fd.isSensor = c.isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (MadeShape& m : made) {
        if (m.isCircle)
            fd.shape = &m.circle;
        else
            fd.shape = &m.polygon;
        r.fixtures.push_back(r.body->CreateFixture(&fd));
    }
    if (r.rb) massDirty.push_back(r.rb);
    file(r, r.layer);
}

void PhysicsWorld::Impl::file(ColliderRec& r, int layer) {
    if (r.filedLayer != layer) {
        unfile(r);
        if (layer < 0 || layer > 31) return;
        auto& list = byLayer[static_cast<size_t>(layer)];
        r.filedLayer = layer;
        r.filedSlot = list.size();
        list.push_back(&r);
    }
    if (r.filedLayer < 0) return;  // a layer out of range is never filed
    // The fixtures may have been made anew.
    size_t& pieces = piecesByLayer[static_cast<size_t>(r.filedLayer)];
    pieces = pieces - r.filedPieces + r.fixtures.size();
    r.filedPieces = r.fixtures.size();
}

void PhysicsWorld::Impl::unfile(ColliderRec& r) {
    if (r.filedLayer < 0) return;
    auto& list = byLayer[static_cast<size_t>(r.filedLayer)];
    list[r.filedSlot] = list.back();
    list[r.filedSlot]->filedSlot = r.filedSlot;
    list.pop_back();
    piecesByLayer[static_cast<size_t>(r.filedLayer)] -= r.filedPieces;
    r.filedPieces = 0;
    r.filedLayer = -1;
}

// An object may change layer between two steps; the queries file its pieces again first.
void PhysicsWorld::Impl::refileIfLayersChanged() {
    if (scene.layerChanges() == filedAtLayerChanges) return;
    filedAtLayerChanges = scene.layerChanges();
    // r->layer stays as it was, so refreshCollider still sees the change and refilters the
    // contacts. Pending records are listed when they are built.
    for (auto& r : colliders)
        if (!r->pending) file(*r, r->c->layer());
}

void PhysicsWorld::Impl::notePose(ColliderRec& r) {
    r.shapeSeen = r.c->object().worldChanges();
    r.bodySeen = bodyObject(r).worldChanges();
    r.poseKnown = true;
}

bool PhysicsWorld::Impl::poseHeld(const ColliderRec& r) const {
    return r.poseKnown && r.c->object().worldChanges() == r.shapeSeen &&
           bodyObject(r).worldChanges() == r.bodySeen;
}

bool PhysicsWorld::Impl::changed(ColliderRec& r) {
    Collider& c = *r.c;
    if (c.isTrigger != r.trigger || c.friction != r.friction || c.bounciness != r.bounciness) return true;
    if (!c.keyIs(r.key, scratchKey)) return true;
    if (poseHeld(r)) return false;
    if (!relativeAffine(c.object(), bodyObject(r)).near(r.rel)) return true;
    notePose(r);
    return false;
}

void PhysicsWorld::Impl::refreshCollider(ColliderRec& r) {
    if (r.pending) return;
    Collider& c = *r.c;
    if (r.rb && !c.object().isDescendantOf(r.rb->object())) {  // moved out from under its body
        detach(r);
        attach(r);
        return;
    }
    if (r.ownBody && !(r.placedKnown && c.object().worldChanges() == r.placedSeen)) {
        Vec3 p = c.object().position();
        float rot = frameOf(c.object()).angle;
        if (p != r.syncedPosition || rot != r.syncedRotation) {
            r.ownBody->SetTransform(toB2(p.xy()), rot * kDegToRad);
            r.syncedPosition = p;
            r.syncedRotation = rot;
        }
        r.placedSeen = c.object().worldChanges();
        r.placedKnown = true;
    }
    if (changed(r)) {
        build(r);
    } else if (c.layer() != r.layer) {
        r.layer = c.layer();
        for (b2Fixture* f : r.fixtures) f->Refilter();
        file(r, r.layer);
    }
}

void PhysicsWorld::Impl::syncBody(Rigidbody2D& rb) {
    rb.applySettings();
    const Object& o = rb.object();
    if (rb.placedKnown_ && o.worldChanges() == rb.placedSeen_) return;
    Vec3 p = o.position();
    float r = frameOf(o).angle;
    if (p != rb.syncedPosition_ || r != rb.syncedRotation_) {
        rb.body_->SetTransform(toB2(p.xy()), r * kDegToRad);
        rb.syncedPosition_ = p;
        rb.syncedRotation_ = r;
    }
    rb.placedSeen_ = o.worldChanges();
    rb.placedKnown_ = true;
}

void PhysicsWorld::Impl::writeBack() {
    std::vector<PlacedBody>& order = placeOrder;
    order.clear();
    for (Rigidbody2D* rb : bodies)
        if (rb->body_->GetType() != b2_staticBody && rb->body_->IsEnabled())
            order.push_back({depthOf(rb->object()), order.size(), rb, 0, false});
    // Parents first, so a child body is placed after the parent it hangs under has moved; bodies of one
    // depth in the list's order.
    std::sort(order.begin(), order.end(), [](const PlacedBody& x, const PlacedBody& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.index < y.index;
    });
    for (PlacedBody& placed : order) {
        Object& o = placed.rb->object();
        b2Body* body = placed.rb->body_;
        b2Vec2 p = body->GetPosition();
        float z = o.position().z;
        o.setPosition({p.x, p.y, z});
        float deg = body->GetAngle() * kRadToDeg;
        BodyFrame frame = frameOf(o);
        if (std::abs(deg - frame.angle) > 1e-6f) o.setLocalRotation(localRotationFor(frame, deg));
        placed.parentAngle = frame.parentAngle;
        placed.mirrored = frame.mirrored;
    }
    // What is placed later hangs beside or under a body, never above it, so the parents' part of each
    // frame stands as it was found: only the own turn is read again.
    for (const PlacedBody& placed : order) {
        Rigidbody2D& rb = *placed.rb;
        const Object& o = rb.object();
        rb.syncedPosition_ = o.position();
        rb.syncedRotation_ = placed.parentAngle + (placed.mirrored ? -o.localRotation() : o.localRotation());
        rb.placedSeen_ = o.worldChanges();
        rb.placedKnown_ = true;
    }
}

void PhysicsWorld::Impl::applyMasses() {
    if (massDirty.empty()) return;
    // A body is queued once per changed collider; sorting and removing duplicates recomputes its
    // mass once.
    std::sort(massDirty.begin(), massDirty.end());
    massDirty.erase(std::unique(massDirty.begin(), massDirty.end()), massDirty.end());
    for (Rigidbody2D* rb : massDirty)
        if (rb->body_) rb->applyMass();
    massDirty.clear();
}

// A default body definition is static at the origin with angle 0, so its local points equal world
// points. It is made when the first joint to the world needs it.
b2Body* PhysicsWorld::Impl::groundBody() {
    if (!ground) {
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }
    return ground;
}

// Returns without a joint while a needed body is missing; sync tries again each time, so
// components may be enabled in any order.
void PhysicsWorld::Impl::makeJoint(HingeJoint2D& j) {
    auto* own = j.object().getComponent<Rigidbody2D>();
    if (!own || !own->body_) return;
    Rigidbody2D* other = j.connectedBody.get();
    if (other == own) return;
    if (other && !other->body_) return;
    b2Body* bodyA = other ? other->body_ : groundBody();
    b2Body* bodyB = own->body_;
    b2Vec2 worldAnchor = toB2(j.object().transformPoint(j.anchor));
    b2Vec2 connectedWorld = worldAnchor;
    if (!j.autoConnectedAnchor)
        connectedWorld =
            other ? toB2(other->object().transformPoint(j.connectedAnchor)) : toB2(j.connectedAnchor);
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint(connectedWorld);
    def.localAnchorB = bodyB->GetLocalPoint(worldAnchor);
    // Makes the present pose angle 0. With the own body at 50 degrees and the other at 20, the
    // reference is 30, and limits of -45 and 45 allow relative angles from -15 to 75.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.enableLimit = j.useLimits;
    // Box2D requires the lower limit not to exceed the upper, so swapped values are put in order.
    def.lowerAngle = std::min(j.lowerAngle, j.upperAngle) * kDegToRad;
    def.upperAngle = std::max(j.lowerAngle, j.upperAngle) * kDegToRad;
    def.collideConnected = j.enableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint_ = world.CreateJoint(&def);
}

// Must run before the body is destroyed: DestroyBody also frees its joints, which would leave
// joint_ dangling. The component stays listed, so a later sync can make the joint again.
void PhysicsWorld::Impl::dropJointsOf(b2Body* body) {
    for (HingeJoint2D* j : joints)
        if (j->joint_ && (j->joint_->GetBodyA() == body || j->joint_->GetBodyB() == body)) {
            world.DestroyJoint(j->joint_);
            j->joint_ = nullptr;
        }
}

// Gives pending colliders their fixtures, then updates masses, which depend on attach having
// queued the bodies.
void PhysicsWorld::Impl::flush() {
    if (anyPending) {
        anyPending = false;
        for (auto& r : colliders)
            if (r->pending) attach(*r);
    }
    applyMasses();
}

// Bodies follow objects moved by code and new colliders join; cheap enough for every frame start.
void PhysicsWorld::Impl::syncBodies() {
    for (Rigidbody2D* rb : bodies) syncBody(*rb);
    flush();
}

void PhysicsWorld::Impl::sync() {
    syncBodies();
    reheardIfListenersJoined();
    for (auto& r : colliders) refreshCollider(*r);
    applyMasses();
    for (HingeJoint2D* j : joints)
        if (!j->joint_) makeJoint(*j);
}

// The swept (time-of-impact) step keeps a fast body from passing into a floor within a step. Its cost
// grows with the square of a crowd (every contact is looked at again after each impact), so beyond
// the moving bodies a match ever has (two dozen fighters and their loot) it is left out: a body
// landing in such a crowd may sink into the floor by a step's travel before it is pushed out.
// Only a Rigidbody2D makes a moving body (fixed colliders' own bodies and the joints' ground are fixed).
bool PhysicsWorld::Impl::inCrowd() const {
    int moving = 0;
    for (const Rigidbody2D* rb : bodies)
        if (rb->body_->GetType() == b2_dynamicBody && rb->body_->IsEnabled() && ++moving > kSweptCrowd)
            return true;
    return false;
}

void PhysicsWorld::Impl::step(float dt) {
    crowded = inCrowd();
    sync();
    // Contacts of moved, retyped or rebuilt pieces exist before the step, so they count in it.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    begins.clear();
    world.SetContinuousPhysics(!crowded);
    auto before = std::chrono::steady_clock::now();
    world.Step(dt, kVelocityIterations, kPositionIterations);
    solverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    writeBack();
    std::vector<Event> events = std::move(eventScratch);
    collectEvents(events);
    begins.clear();
    for (const Event& e : events) deliver(e);
    events.clear();
    eventScratch = std::move(events);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {
    impl_->readSettings(engine().assetsDir() / "data" / "physics.json");
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world must not reach into it.
    for (auto& r : impl_->colliders) {
        r->c->slot_ = -1;
        r->c->attached_ = nullptr;
    }
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->body_ = nullptr;
        rb->slot_ = -1;
    }
    for (HingeJoint2D* j : impl_->joints) {
        j->joint_ = nullptr;
        j->slot_ = -1;
    }
}

void PhysicsWorld::fixedStep(float dt) {
    impl_->step(dt);
}
// Cheaper than syncTransforms: it moves bodies and attaches pending colliders, but does not look
// for changes in attached colliders or make joints.
void PhysicsWorld::frameStart() {
    impl_->syncBodies();
}
void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

// Seconds spent inside world.Step, summed over the steps so far.
double PhysicsWorld::solverSeconds() const {
    return impl_->solverSeconds;
}

// Includes the static bodies of lone colliders and the ground body, so it can exceed the number of
// Rigidbody2D components.
size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(impl_->world.GetBodyCount());
}

void PhysicsWorld::addBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    const Object& o = rb.object();
    b2BodyDef def;
    switch (rb.bodyType) {
        case BodyType::Kinematic:
            def.type = b2_kinematicBody;
            break;
        case BodyType::Static:
            def.type = b2_staticBody;
            break;
        default:
            def.type = b2_dynamicBody;
            break;
    }
    rb.syncedPosition_ = o.position();
    rb.syncedRotation_ = frameOf(o).angle;
    rb.placedKnown_ = false;
    def.position = toB2(rb.syncedPosition_.xy());
    def.angle = rb.syncedRotation_ * kDegToRad;
    def.fixedRotation = rb.fixedRotation;
    def.gravityScale = rb.gravityScale;
    def.linearDamping = rb.linearDamping;
    def.angularDamping = rb.angularDamping;
    def.enabled = rb.simulated;
    def.linearVelocity = toB2(rb.pendingVelocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = impl_->world.CreateBody(&def);
    rb.appliedType_ = rb.bodyType;
    rb.appliedFixedRotation_ = rb.fixedRotation;
    rb.appliedGravity_ = rb.gravityScale;
    rb.appliedLinearDamping_ = rb.linearDamping;
    rb.appliedAngularDamping_ = rb.angularDamping;
    rb.appliedSimulated_ = rb.simulated;
    rb.applyMass();
    if (rb.pendingForce_ != Vec2{}) rb.body_->ApplyForceToCenter(toB2(rb.pendingForce_), true);
    if (rb.pendingImpulse_ != Vec2{}) rb.body_->ApplyLinearImpulseToCenter(toB2(rb.pendingImpulse_), true);
    rb.pendingVelocity_ = rb.pendingForce_ = rb.pendingImpulse_ = {};
    rb.slot_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(&rb);
    // Colliders under the new body move onto it.
    for (auto& r : impl_->colliders)
        if (!r->pending && r->c->object().isDescendantOf(o)) impl_->detach(*r);
}

// Colliders are detached first, so their fixtures are gone before the body is. The next flush
// attaches them to a body further up or to static ones.
void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    for (auto& r : impl_->colliders)
        if (r->rb == &rb) impl_->detach(*r);
    // Has to follow the detaching, which queues this very body again.
    std::erase(impl_->massDirty, &rb);
    impl_->dropJointsOf(rb.body_);
    // Kept so that a body added again goes on with the same velocity.
    rb.pendingVelocity_ = fromB2(rb.body_->GetLinearVelocity());
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    auto& list = impl_->bodies;
    size_t i = static_cast<size_t>(rb.slot_);
    list[i] = list.back();
    list[i]->slot_ = static_cast<int>(i);
    list.pop_back();
    // Set last: when rb was itself the final entry, the swap above has just written its old slot
    // back.
    rb.slot_ = -1;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.slot_ >= 0) return;
    // Records are held by pointer because byLayer stores their addresses, which must survive
    // growth of the list.
    auto r = std::make_unique<Impl::ColliderRec>();
    r->c = &c;
    c.slot_ = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(std::move(r));
    impl_->anyPending = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.slot_ < 0) return;
    auto& list = impl_->colliders;
    size_t i = static_cast<size_t>(c.slot_);
    // Takes the record out of its layer list and body before it is freed, while the slot still
    // points to it.
    impl_->detach(*list[i]);
    impl_->removePairsOf(c);
    list[i] = std::move(list.back());
    list[i]->c->slot_ = static_cast<int>(i);
    list.pop_back();
    c.slot_ = -1;
    c.attached_ = nullptr;
}

void PhysicsWorld::rebuildCollider(Collider& c) {
    if (c.slot_ < 0) return;
    auto& r = impl_->rec(c);
    // A pending collider is built when flush attaches it, from the settings it has then.
    if (r.pending) return;
    impl_->build(r);
    impl_->applyMasses();
}

// Only registers the component; sync makes the Box2D joint once the bodies exist.
void PhysicsWorld::addJoint(HingeJoint2D& j) {
    if (j.slot_ >= 0) return;
    j.slot_ = static_cast<int>(impl_->joints.size());
    impl_->joints.push_back(&j);
}

void PhysicsWorld::removeJoint(HingeJoint2D& j) {
    if (j.slot_ < 0) return;
    if (j.joint_) impl_->world.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    auto& list = impl_->joints;
    size_t i = static_cast<size_t>(j.slot_);
    list[i] = list.back();
    list[i]->slot_ = static_cast<int>(i);
    list.pop_back();
    j.slot_ = -1;
}

}  // namespace eng
