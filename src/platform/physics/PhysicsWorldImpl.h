#pragma once
// The inside of the scene's physics world, shared by its parts: the world and its bodies
// (PhysicsWorld.cpp), the data file and the layers (PhysicsSettings.cpp), contacts and their
// notifications (PhysicsContacts.cpp) and the queries (PhysicsQueries.cpp). Engine code only.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng::physics_detail {

constexpr float kPoseTolerance = 1e-5f;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline Collider* colliderOf(const b2Fixture* f) {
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

// Touching pairs by key to their place in the step's list, rebuilt every step: open addressing over
// one array that keeps its size between steps, so a step with hundreds of contacts allocates nothing.
// A slot counts only when it was filled since the last clear, so clearing touches no slot.
class PairTable {
  public:
    static constexpr size_t kNone = ~size_t{0};

    void clear(size_t expected) {
        size_t want = 16;
        while (want < expected * 2) want *= 2;
        if (++round_ == 0 || slots_.size() < want) {
            slots_.assign(std::max(want, slots_.size()), Slot{});
            round_ = 1;
        }
    }
    size_t find(const PairKey& k) const {
        if (slots_.empty()) return kNone;
        for (size_t i = start(k);; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (s.round != round_) return kNone;
            if (s.key == k) return s.value;
        }
    }
    // Adds the key unless it is there; false when it was.
    bool insert(const PairKey& k, size_t value) {
        for (size_t i = start(k);; i = (i + 1) & mask()) {
            Slot& s = slots_[i];
            if (s.round != round_) {
                s = {k, value, round_};
                return true;
            }
            if (s.key == k) return false;
        }
    }
    void swap(PairTable& other) {
        slots_.swap(other.slots_);
        std::swap(round_, other.round_);
    }

  private:
    struct Slot {
        PairKey key{nullptr, nullptr};
        size_t value = kNone;
        uint32_t round = 0;
    };
    uint32_t round_ = 0;
    size_t mask() const { return slots_.size() - 1; }
    size_t start(const PairKey& k) const { return PairKeyHash()(k) * 0x9E3779B97F4A7C15ull >> 7 & mask(); }
    std::vector<Slot> slots_;
};

// One Box2D shape a collider asks for.
struct MadeShape {
    bool isCircle = false;
    b2CircleShape circle;
    b2PolygonShape polygon;
};

}  // namespace eng::physics_detail

namespace eng {

struct PhysicsWorld::Impl {
    using Affine2 = physics_detail::Affine2;
    using PairKey = physics_detail::PairKey;
    using PairKeyHash = physics_detail::PairKeyHash;
    using PairTable = physics_detail::PairTable;
    using MadeShape = physics_detail::MadeShape;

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
        // The world changes of the collider's object and of its body's object when `rel` was last found
        // to hold, and of a fixed collider's object when its own body was last placed: while they stay
        // the same the pose cannot have moved, and nothing is worked out again.
        bool poseKnown = false;
        uint32_t shapeSeen = 0, bodySeen = 0;
        bool placedKnown = false;
        uint32_t placedSeen = 0;
        // Whether a component of the collider's object, or of the object holding its body, acts on
        // trigger notices.
        bool hearsTriggers = true;
        uint64_t pairedAt = 0;  // the last step whose touching pairs held the piece
        // Where the piece is filed by layer for the queries (-1: not filed).
        int filedLayer = -1;
        size_t filedSlot = 0;
        size_t filedPieces = 0;  // its fixtures as counted in piecesByLayer
    };
    // Every piece in a pair is in the world: one that leaves takes its pairs out (pendingLeaves).
    struct Pair {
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
        Event(EventKind k, const Pair& p) : kind(k), a(p.ka), b(p.kb) {}
        Event(EventKind k, Ref<Collider> ra, Ref<Collider> rb)
            : kind(k), a(std::move(ra)), b(std::move(rb)) {}
    };

    class Filter : public b2ContactFilter {
      public:
        explicit Filter(Impl& w) : w_(w) {}
        bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;

      private:
        Impl& w_;
    };

    // Remembers how solid contacts began, before the step resolved them.
    class Listener : public b2ContactListener {
      public:
        explicit Listener(Impl& w) : w_(w) {}
        void BeginContact(b2Contact* contact) override;

      private:
        Impl& w_;
    };

    Impl(Scene& s) : scene(s), world(b2Vec2(0, -9.81f)), filter(*this), listener(*this) {
        matrix.fill(~0u);
        world.SetContactFilter(&filter);
        world.SetContactListener(&listener);
        world.SetAllowSleeping(false);
    }

    // Moving bodies beyond which no step is swept and unchanged fixtures are kept (no normal match
    // comes near; their results stay those of the plain rules).
    static constexpr int kSweptCrowd = 64;
    bool inCrowd() const;
    bool crowded = false;  // as of the last step's start

    Scene& scene;
    b2World world;
    double solverSeconds = 0;  // wall time inside Box2D's step so far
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
    PairTable pairIndex;
    uint64_t steps = 0;          // steps taken, the pairs above are the last one's
    std::vector<Pair> nowPairs;  // the next step's list while it is built
    PairTable nowIndex;
    struct Leave {
        Ref<Collider> a, b;
    };
    std::vector<Leave> pendingLeaves;  // trigger pairs that ended because a collider left the world
    std::vector<Begin> begins;
    std::vector<Event> eventScratch;  // the step's notifications, kept for the next step's
    std::vector<float> scratchKey;
    std::vector<ColliderShape> scratchShapes;
    std::vector<b2Vec2> scratchPoints;
    std::vector<MadeShape> made;  // the shapes a build asks for
    std::vector<Rigidbody2D*> massDirty;
    struct PlacedBody {
        int depth;
        size_t index;
        Rigidbody2D* rb;
        float parentAngle;  // of the frame the body was placed in
        bool mirrored;
    };
    std::vector<PlacedBody> placeOrder;  // the step's moving bodies, parents first
    std::vector<std::shared_ptr<Component>> tellScratch;
    // Attached pieces by layer, so a query for a few layers visits only their pieces.
    std::array<std::vector<ColliderRec*>, 32> byLayer;
    std::array<size_t, 32> piecesByLayer{};  // fixtures of the pieces filed under each layer
    std::vector<Collider*> queryScratch;     // a single-answer query's list, kept between queries
    uint64_t filedAtLayerChanges = 0;
    uint64_t heardAtListeners = 0;

    bool collides(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (matrix[a] >> b) & 1u;
    }

    // ---- data file (PhysicsSettings.cpp) ----
    int layerFromJson(const nlohmann::json& j, const std::string& file) const;
    void readSettings(const std::filesystem::path& path);
    void setCollide(int a, int b, bool on);

    // ---- colliders ----
    ColliderRec& rec(const Collider& c) const { return *colliders[static_cast<size_t>(c.slot_)]; }
    static Rigidbody2D* nearestBody(const Object& o);
    void destroyFixtures(ColliderRec& r);
    void detach(ColliderRec& r);
    void attach(ColliderRec& r);
    const Object& bodyObject(const ColliderRec& r) const { return r.rb ? r.rb->object() : r.c->object(); }
    void makeShapes(ColliderRec& r);
    bool fixturesMatch(const ColliderRec& r) const;
    void build(ColliderRec& r);
    void notePose(ColliderRec& r);
    bool poseHeld(const ColliderRec& r) const;
    bool changed(ColliderRec& r);
    void refreshCollider(ColliderRec& r);
    void file(ColliderRec& r, int layer);
    void unfile(ColliderRec& r);
    void refileIfLayersChanged();
    bool hearsTriggers(const ColliderRec& r) const;
    void reheardIfListenersJoined();

    // ---- bodies ----
    void syncBody(Rigidbody2D& rb);
    void writeBack();
    void applyMasses();

    // ---- joints ----
    b2Body* groundBody();
    void makeJoint(HingeJoint2D& j);
    void dropJointsOf(b2Body* body);

    // ---- bring the world up to date ----
    void flush();
    // Bodies follow objects moved by code and new colliders join; cheap enough for every frame start.
    void syncBodies();
    void sync();
    void step(float dt);

    // ---- contacts and notifications (PhysicsContacts.cpp) ----
    void removePairsOf(const Collider& c);
    void collectEvents(std::vector<Event>& events);
    Event collisionEvent(const Pair& p);
    static bool live(const Collider* c) { return c && c->slot_ >= 0 && c->isActiveAndEnabled(); }
    // The objects told about a collider: its own and the one holding its Rigidbody2D.
    template <class F>
    void tell(Collider& own, Collider& other, Component::Pass notice, F&& call);
    void deliver(const Event& e);

    // ---- queries (PhysicsQueries.cpp) ----
    bool passes(const b2Fixture* f, uint32_t mask, bool triggers) const {
        Collider* c = physics_detail::colliderOf(f);
        if (!c || c->slot_ < 0) return false;
        if (!triggers && f->IsSensor()) return false;
        int layer = c->layer();
        return layer >= 0 && layer <= 31 && ((mask >> layer) & 1u);
    }
    void overlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly, std::vector<Collider*>& out);
    bool touchesCircle(Vec2 center, float radius, uint32_t mask);
};

}  // namespace eng
