#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/SceneLoader.h"

namespace eng {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kPoseTolerance = 1e-5f;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A collider object's local space expressed in its body's frame (the body object's world position and
// rotation, without scale).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float scale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }
    bool near(const Affine2& o) const {
        return std::abs(a - o.a) < kPoseTolerance && std::abs(b - o.b) < kPoseTolerance &&
               std::abs(c - o.c) < kPoseTolerance && std::abs(d - o.d) < kPoseTolerance &&
               std::abs(tx - o.tx) < kPoseTolerance && std::abs(ty - o.ty) < kPoseTolerance;
    }
};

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
        Vec2 p0 = p->transformPoint({0, 0});
        Vec2 px = p->transformPoint({1, 0}) - p0;
        Vec2 py = p->transformPoint({0, 1}) - p0;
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
        area += u.x * v.y - v.x * u.y;
    }
    if (std::abs(area) / 2 < 4 * b2_linearSlop * b2_linearSlop) return false;
    int distinct = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool unique = true;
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

struct PairKey {
    const Collider* lo;
    const Collider* hi;
    PairKey(const Collider* a, const Collider* b) : lo(std::min(a, b)), hi(std::max(a, b)) {}
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<const void*>()(k.lo) * 31 + std::hash<const void*>()(k.hi);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    struct ColliderRec {
        Collider* c = nullptr;
        b2Body* body = nullptr;     // carries the fixtures
        b2Body* ownBody = nullptr;  // the fixed body of a collider without a Rigidbody2D
        Rigidbody2D* rb = nullptr;
        std::vector<b2Fixture*> fixtures;
        bool pending = true;
        // What the fixtures were built from.
        std::vector<float> key;
        Affine2 rel;
        bool trigger = false;
        float friction = 0, bounciness = 0;
        int layer = 0;
        Vec3 syncedPosition;
        float syncedRotation = 0;
    };
    struct Pair {
        Ref<Collider> a, b;
        Collider* ka = nullptr;
        Collider* kb = nullptr;
        bool trigger = false;
        b2Contact* contact = nullptr;
    };
    struct Begin {
        Collider* a;
        Collider* b;
        Vec2 point, normal, relativeVelocity;  // normal from a to b, velocity of b minus a
    };
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        Vec2 point{}, normal{}, relativeVelocity{};
        Event(EventKind k, const Pair& p) : kind(k), a(p.a), b(p.b) {}
    };

    class Filter : public b2ContactFilter {
      public:
        explicit Filter(Impl& w) : w_(w) {}
        bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
            Collider* a = colliderOf(fa);
            Collider* b = colliderOf(fb);
            return !a || !b || w_.collides(a->layer(), b->layer());
        }

      private:
        Impl& w_;
    };

    // Remembers how solid contacts began, before the step resolved them.
    class Listener : public b2ContactListener {
      public:
        explicit Listener(Impl& w) : w_(w) {}
        void BeginContact(b2Contact* contact) override {
            b2Fixture* fa = contact->GetFixtureA();
            b2Fixture* fb = contact->GetFixtureB();
            if (fa->IsSensor() || fb->IsSensor()) return;
            Collider* a = colliderOf(fa);
            Collider* b = colliderOf(fb);
            if (!a || !b) return;
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            int n = contact->GetManifold()->pointCount;
            b2Vec2 p(0, 0);
            for (int i = 0; i < n; ++i) p += wm.points[i];
            if (n > 0) p *= 1.f / static_cast<float>(n);
            b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
            b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
            w_.begins.push_back({a, b, fromB2(p), fromB2(wm.normal), fromB2(vb - va)});
        }

      private:
        Impl& w_;
    };

    Impl(Scene& s) : scene(s), world(b2Vec2(0, -9.81f)), filter(*this), listener(*this) {
        matrix.fill(~0u);
        world.SetContactFilter(&filter);
        world.SetContactListener(&listener);
        world.SetAllowSleeping(false);
    }

    Scene& scene;
    b2World world;
    double solverSeconds = 0;
    Filter filter;
    Listener listener;
    std::array<uint32_t, 32> matrix{};
    std::map<std::string, int, std::less<>> layerNames;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<HingeJoint2D*> joints;
    b2Body* ground = nullptr;
    bool anyPending = false;
    std::vector<Pair> pairs;  // touching pairs after the last step, in contact order
    std::unordered_map<PairKey, size_t, PairKeyHash> pairIndex;
    std::vector<Pair> pendingLeaves;  // pairs that ended because a collider left the world
    std::vector<Begin> begins;
    std::vector<float> scratchKey;
    std::vector<ColliderShape> scratchShapes;
    std::vector<Rigidbody2D*> massDirty;

    bool collides(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (matrix[a] >> b) & 1u;
    }

    // ---- data file ----

    int layerFromJson(const nlohmann::json& j, const std::string& file) const {
        if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 31) return j.get<int>();
        if (j.is_string()) {
            auto it = layerNames.find(j.get<std::string>());
            if (it != layerNames.end()) return it->second;
        }
        throw ContentError(file, "", "collision matrix", "unknown layer " + j.dump());
    }

    void readSettings(const std::filesystem::path& path) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return;
        const std::string file = path.string();
        const auto& doc = SceneLoader::readJson(path);
        if (!doc.is_object()) throw ContentError(file, "", "", "expected an object");
        if (doc.contains("gravity")) {
            const auto& g = doc["gravity"];
            if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
                throw ContentError(file, "", "gravity", "expected [x, y]");
            world.SetGravity({g[0].get<float>(), g[1].get<float>()});
        }
        if (doc.contains("layers")) {
            const auto& l = doc["layers"];
            if (!l.is_object()) throw ContentError(file, "", "layers", "expected {\"names\": {...}}");
            if (l.contains("names")) {
                if (!l["names"].is_object())
                    throw ContentError(file, "", "layers", "expected names: {\"Name\": 8}");
                for (auto& [name, v] : l["names"].items()) {
                    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
                        throw ContentError(file, "", "layers", "layer \"" + name + "\" needs a number 0..31");
                    layerNames[name] = v.get<int>();
                }
            }
        }
        if (doc.contains("collision matrix")) {
            const auto& m = doc["collision matrix"];
            if (!m.is_array())
                throw ContentError(file, "", "collision matrix", "expected a list of layer pairs");
            for (auto& p : m) {
                if (!p.is_array() || p.size() != 2)
                    throw ContentError(file, "", "collision matrix", "expected pairs [a, b] of layers");
                setCollide(layerFromJson(p[0], file), layerFromJson(p[1], file), false);
            }
        }
    }

    void setCollide(int a, int b, bool on) {
        if (a < 0 || a > 31 || b < 0 || b > 31) return;
        if (on) {
            matrix[a] |= 1u << b;
            matrix[b] |= 1u << a;
        } else {
            matrix[a] &= ~(1u << b);
            matrix[b] &= ~(1u << a);
        }
    }

    // ---- colliders ----

    ColliderRec& rec(Collider& c) { return *colliders[static_cast<size_t>(c.slot_)]; }

    static Rigidbody2D* nearestBody(const Object& o) {
        for (const Object* p = &o; p; p = p->parent())
            for (auto& comp : p->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_) return rb;
        return nullptr;
    }

    void destroyFixtures(ColliderRec& r) {
        if (r.body)
            for (b2Fixture* f : r.fixtures) r.body->DestroyFixture(f);
        r.fixtures.clear();
    }

    void detach(ColliderRec& r) {
        destroyFixtures(r);
        if (r.ownBody) world.DestroyBody(r.ownBody);
        if (r.rb) massDirty.push_back(r.rb);
        r.ownBody = nullptr;
        r.body = nullptr;
        r.rb = nullptr;
        r.c->attached_ = nullptr;
        r.pending = true;
        anyPending = true;
    }

    void attach(ColliderRec& r) {
        Collider& c = *r.c;
        r.pending = false;
        r.rb = nearestBody(c.object());
        c.attached_ = r.rb;
        if (r.rb) {
            r.body = r.rb->body_;
            massDirty.push_back(r.rb);
        } else {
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

    const Object& bodyObject(const ColliderRec& r) const { return r.rb ? r.rb->object() : r.c->object(); }

    void build(ColliderRec& r) {
        Collider& c = *r.c;
        destroyFixtures(r);
        r.rel = relativeAffine(c.object(), bodyObject(r));
        r.key.clear();
        c.shapeKey(r.key);
        r.trigger = c.isTrigger;
        r.friction = c.friction;
        r.bounciness = c.bounciness;
        r.layer = c.layer();
        scratchShapes.clear();
        c.shapes(scratchShapes);
        b2FixtureDef fd;
        fd.density = 1;
        fd.friction = std::max(0.f, c.friction);
        fd.restitution = std::max(0.f, c.bounciness);
        fd.isSensor = c.isTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        for (const ColliderShape& s : scratchShapes) {
            if (s.circle) {
                b2CircleShape shape;
                shape.m_p = toB2(r.rel.apply(s.center));
                shape.m_radius = s.radius * r.rel.scale();
                if (shape.m_radius < b2_linearSlop) continue;
                fd.shape = &shape;
                r.fixtures.push_back(r.body->CreateFixture(&fd));
            } else {
                std::vector<b2Vec2> pts;
                pts.reserve(s.points.size());
                for (Vec2 p : s.points) pts.push_back(toB2(r.rel.apply(p)));
                if (!usablePolygon(pts)) continue;
                b2PolygonShape shape;
                shape.Set(pts.data(), static_cast<int32>(pts.size()));
                fd.shape = &shape;
                r.fixtures.push_back(r.body->CreateFixture(&fd));
            }
        }
        if (r.rb) massDirty.push_back(r.rb);
    }

    bool changed(ColliderRec& r) {
        Collider& c = *r.c;
        if (c.isTrigger != r.trigger || c.friction != r.friction || c.bounciness != r.bounciness) return true;
        scratchKey.clear();
        c.shapeKey(scratchKey);
        if (scratchKey != r.key) return true;
        return !relativeAffine(c.object(), bodyObject(r)).near(r.rel);
    }

    void refreshCollider(ColliderRec& r) {
        if (r.pending) return;
        Collider& c = *r.c;
        if (r.rb && !c.object().isDescendantOf(r.rb->object())) {  // moved out from under its body
            detach(r);
            attach(r);
            return;
        }
        if (r.ownBody) {
            Vec3 p = c.object().position();
            float rot = frameOf(c.object()).angle;
            if (p != r.syncedPosition || rot != r.syncedRotation) {
                r.ownBody->SetTransform(toB2(p.xy()), rot * kDegToRad);
                r.syncedPosition = p;
                r.syncedRotation = rot;
            }
        }
        if (changed(r)) {
            build(r);
        } else if (c.layer() != r.layer) {
            r.layer = c.layer();
            for (b2Fixture* f : r.fixtures) f->Refilter();
        }
    }

    // ---- bodies ----

    void syncBody(Rigidbody2D& rb) {
        rb.applySettings();
        const Object& o = rb.object();
        Vec3 p = o.position();
        float r = frameOf(o).angle;
        if (p != rb.syncedPosition_ || r != rb.syncedRotation_) {
            rb.body_->SetTransform(toB2(p.xy()), r * kDegToRad);
            rb.syncedPosition_ = p;
            rb.syncedRotation_ = r;
        }
    }

    void writeBack() {
        std::vector<std::pair<int, Rigidbody2D*>> order;
        order.reserve(bodies.size());
        for (Rigidbody2D* rb : bodies)
            if (rb->body_->GetType() != b2_staticBody && rb->body_->IsEnabled())
                order.emplace_back(depthOf(rb->object()), rb);
        // Parents first, so a child body is placed after the parent it hangs under has moved.
        std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
        for (auto& [depth, rb] : order) {
            Object& o = rb->object();
            b2Vec2 p = rb->body_->GetPosition();
            float z = o.position().z;
            o.setPosition({p.x, p.y, z});
            float deg = rb->body_->GetAngle() * kRadToDeg;
            BodyFrame frame = frameOf(o);
            if (std::abs(deg - frame.angle) > 1e-6f) o.setLocalRotation(localRotationFor(frame, deg));
        }
        for (auto& [depth, rb] : order) {
            rb->syncedPosition_ = rb->object().position();
            rb->syncedRotation_ = frameOf(rb->object()).angle;
        }
    }

    void applyMasses() {
        if (massDirty.empty()) return;
        std::sort(massDirty.begin(), massDirty.end());
        massDirty.erase(std::unique(massDirty.begin(), massDirty.end()), massDirty.end());
        for (Rigidbody2D* rb : massDirty)
            if (rb->body_) rb->applyMass();
        massDirty.clear();
    }

    // ---- joints ----

    b2Body* groundBody() {
        if (!ground) {
            b2BodyDef def;
            ground = world.CreateBody(&def);
        }
        return ground;
    }

    void makeJoint(HingeJoint2D& j) {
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
        def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
        def.enableLimit = j.useLimits;
        def.lowerAngle = std::min(j.lowerAngle, j.upperAngle) * kDegToRad;
        def.upperAngle = std::max(j.lowerAngle, j.upperAngle) * kDegToRad;
        def.collideConnected = j.enableCollision;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
        j.joint_ = world.CreateJoint(&def);
    }

    void dropJointsOf(b2Body* body) {
        for (HingeJoint2D* j : joints)
            if (j->joint_ && (j->joint_->GetBodyA() == body || j->joint_->GetBodyB() == body)) {
                world.DestroyJoint(j->joint_);
                j->joint_ = nullptr;
            }
    }

    // ---- bring the world up to date ----

    void flush() {
        if (anyPending) {
            anyPending = false;
            for (auto& r : colliders)
                if (r->pending) attach(*r);
        }
        applyMasses();
    }

    // Bodies follow objects moved by code and new colliders join; cheap enough for every frame start.
    void syncBodies() {
        for (Rigidbody2D* rb : bodies) syncBody(*rb);
        flush();
    }

    void sync() {
        syncBodies();
        for (auto& r : colliders) refreshCollider(*r);
        applyMasses();
        for (HingeJoint2D* j : joints)
            if (!j->joint_) makeJoint(*j);
    }

    // ---- notifications ----

    void removePairsOf(const Collider& c) {
        bool any = false;
        for (auto& p : pairs)
            if (p.ka == &c || p.kb == &c) {
                pendingLeaves.push_back(p);
                p.ka = p.kb = nullptr;
                any = true;
            }
        if (!any) return;
        std::erase_if(pairs, [](const Pair& p) { return p.ka == nullptr; });
        pairIndex.clear();
        for (size_t i = 0; i < pairs.size(); ++i) pairIndex.emplace(PairKey(pairs[i].ka, pairs[i].kb), i);
    }

    void collectEvents(std::vector<Event>& events) {
        std::vector<Pair> now;
        std::unordered_map<PairKey, size_t, PairKeyHash> nowIndex;
        for (b2Contact* ct = world.GetContactList(); ct; ct = ct->GetNext()) {
            if (!ct->IsTouching()) continue;
            b2Fixture* fa = ct->GetFixtureA();
            b2Fixture* fb = ct->GetFixtureB();
            Collider* a = colliderOf(fa);
            Collider* b = colliderOf(fb);
            if (!a || !b || a == b) continue;
            PairKey key(a, b);
            if (nowIndex.count(key)) continue;
            nowIndex.emplace(key, now.size());
            now.push_back({Ref<Collider>(a), Ref<Collider>(b), a, b, fa->IsSensor() || fb->IsSensor(), ct});
        }
        for (auto& p : pendingLeaves)
            if (p.trigger) events.emplace_back(EventKind::TriggerExit, p);
        pendingLeaves.clear();
        for (auto& p : pairs) {
            auto it = nowIndex.find(PairKey(p.ka, p.kb));
            bool ended = it == nowIndex.end() || now[it->second].trigger != p.trigger;
            if (ended && p.trigger) events.emplace_back(EventKind::TriggerExit, p);
        }
        for (auto& p : now) {
            auto it = pairIndex.find(PairKey(p.ka, p.kb));
            bool fresh = it == pairIndex.end() || pairs[it->second].trigger != p.trigger;
            if (!fresh) continue;
            if (p.trigger)
                events.emplace_back(EventKind::TriggerEnter, p);
            else
                events.push_back(collisionEvent(p));
        }
        for (auto& p : now)
            if (p.trigger) events.emplace_back(EventKind::TriggerStay, p);
        for (auto& p : now) p.contact = nullptr;
        pairs = std::move(now);
        pairIndex = std::move(nowIndex);
    }

    Event collisionEvent(const Pair& p) {
        Event e(EventKind::CollisionEnter, p);
        for (auto& bg : begins) {
            if (bg.a == p.ka && bg.b == p.kb) {
                e.point = bg.point;
                e.normal = bg.normal;
                e.relativeVelocity = bg.relativeVelocity;
                return e;
            }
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

    static bool live(const Collider* c) { return c && c->slot_ >= 0 && c->isActiveAndEnabled(); }

    // The objects told about a collider: its own and the one holding its Rigidbody2D.
    template <class F>
    static void tell(Collider& own, Collider& other, F&& call) {
        std::array<Object*, 2> targets{&own.object(), nullptr};
        if (Rigidbody2D* rb = own.attachedRigidbody(); rb && &rb->object() != &own.object())
            targets[1] = &rb->object();
        Ref<Collider> ownRef(own), otherRef(other);
        for (Object* o : targets) {
            if (!o || o->destroyed()) continue;
            auto comps = o->components();
            for (auto& comp : comps) {
                if (!ownRef || !otherRef) return;
                if (!comp->isActiveAndEnabled() || o->destroyed()) continue;
                call(*comp);
            }
        }
    }

    void deliver(const Event& e) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) return;
        if (e.kind != EventKind::TriggerExit && (!live(a) || !live(b))) return;
        switch (e.kind) {
            case EventKind::TriggerEnter:
                tell(*a, *b, [&](Component& c) { c.onTriggerEnter(*b); });
                if (e.a && e.b && live(a) && live(b))
                    tell(*b, *a, [&](Component& c) { c.onTriggerEnter(*a); });
                break;
            case EventKind::TriggerStay:
                tell(*a, *b, [&](Component& c) { c.onTriggerStay(*b); });
                if (e.a && e.b && live(a) && live(b))
                    tell(*b, *a, [&](Component& c) { c.onTriggerStay(*a); });
                break;
            case EventKind::TriggerExit:
                tell(*a, *b, [&](Component& c) { c.onTriggerExit(*b); });
                if (e.a && e.b) tell(*b, *a, [&](Component& c) { c.onTriggerExit(*a); });
                break;
            case EventKind::CollisionEnter: {
                Collision forA{b, a, e.point, -e.normal, e.relativeVelocity};
                Collision forB{a, b, e.point, e.normal, -e.relativeVelocity};
                tell(*a, *b, [&](Component& c) { c.onCollisionEnter(forA); });
                if (e.a && e.b && live(a) && live(b))
                    tell(*b, *a, [&](Component& c) { c.onCollisionEnter(forB); });
                break;
            }
        }
    }

    void step(float dt) {
        sync();
        // Contacts of moved, retyped or rebuilt pieces exist before the step, so they count in it.
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
        begins.clear();
        auto before = std::chrono::steady_clock::now();
        world.Step(dt, kVelocityIterations, kPositionIterations);
        solverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        writeBack();
        std::vector<Event> events;
        collectEvents(events);
        begins.clear();
        for (const Event& e : events) deliver(e);
    }

    // ---- queries ----

    bool passes(const b2Fixture* f, uint32_t mask, bool triggers) const {
        Collider* c = colliderOf(f);
        if (!c || c->slot_ < 0) return false;
        if (!triggers && f->IsSensor()) return false;
        int layer = c->layer();
        return layer >= 0 && layer <= 31 && ((mask >> layer) & 1u);
    }

    void overlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly,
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
};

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
void PhysicsWorld::frameStart() {
    impl_->syncBodies();
}
void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world.GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}

double PhysicsWorld::solverSeconds() const {
    return impl_->solverSeconds;
}

size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(impl_->world.GetBodyCount());
}

Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    std::vector<Collider*> out;
    impl_->overlapCircle(center, radius, layerMask, true, out);
    return out.empty() ? nullptr : out.front();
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
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    impl_->world.QueryAABB(&q, box);
    return q.found;
}

RaycastHit PhysicsWorld::raycast(Vec2 from, Vec2 direction, float distance, uint32_t layerMask,
                                 bool hitTriggers) {
    RaycastHit hit;
    Vec2 dir = direction.normalized();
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
            if (!w->passes(f, mask, triggers)) return -1;
            best = f;
            point = p;
            normal = n;
            fraction = frac;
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
    hit.distance = ray.fraction * distance;
    return hit;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    impl_->setCollide(a, b, collide);
    for (auto& r : impl_->colliders)
        for (b2Fixture* f : r->fixtures) f->Refilter();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->collides(a, b);
}

int PhysicsWorld::layerIndex(std::string_view name) const {
    auto it = impl_->layerNames.find(name);
    return it == impl_->layerNames.end() ? -1 : it->second;
}

uint32_t PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (auto n : names)
        if (int l = layerIndex(n); l >= 0) mask |= 1u << l;
    return mask;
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

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    for (auto& r : impl_->colliders)
        if (r->rb == &rb) impl_->detach(*r);
    std::erase(impl_->massDirty, &rb);
    impl_->dropJointsOf(rb.body_);
    rb.pendingVelocity_ = fromB2(rb.body_->GetLinearVelocity());
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    auto& list = impl_->bodies;
    size_t i = static_cast<size_t>(rb.slot_);
    list[i] = list.back();
    list[i]->slot_ = static_cast<int>(i);
    list.pop_back();
    rb.slot_ = -1;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.slot_ >= 0) return;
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
    if (r.pending) return;
    impl_->build(r);
    impl_->applyMasses();
}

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
