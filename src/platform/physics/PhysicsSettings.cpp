/*
 * Reads gravity, layer names and non-colliding layer pairs from JSON, and offers the same settings
 * to code at run time. Layers are numbers 0 to 31, and the collision matrix holds one 32-bit row
 * per layer, kept symmetric by setCollide.
 */
#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/PhysicsWorldImpl.h"

// Gravity, layer names and the layer collision matrix, from the data file and from code.
namespace eng {

using namespace physics_detail;

// Accepts a layer number or a known name. Anything else throws, so a misspelt name stops loading.
int PhysicsWorld::Impl::layerFromJson(const nlohmann::json& j, const std::string& file) const {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 31) return j.get<int>();
    if (j.is_string()) {
        auto it = layerNames.find(j.get<std::string>());
        if (it != layerNames.end()) return it->second;
    }
    throw ContentError(file, "", "collision matrix", "unknown layer " + j.dump());
}

void PhysicsWorld::Impl::readSettings(const std::filesystem::path& path) {
    std::error_code ec;
    // The file is optional, as is each section in it; what is absent keeps its present value.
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
    // Names must be read before the matrix, whose pairs may refer to them.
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
        if (!m.is_array()) throw ContentError(file, "", "collision matrix", "expected a list of layer pairs");
        for (auto& p : m) {
            if (!p.is_array() || p.size() != 2)
                throw ContentError(file, "", "collision matrix", "expected pairs [a, b] of layers");
            // Listed pairs are the ones that do not collide: [8, 9] switches off contact between
            // layers 8 and 9.
            setCollide(layerFromJson(p[0], file), layerFromJson(p[1], file), false);
        }
    }
}

// Writes both rows so the order of the layers does not matter: 3 and 5 change bit 5 of row 3 and
// bit 3 of row 5. Layers outside 0 to 31 are ignored, which also keeps the shifts valid.
void PhysicsWorld::Impl::setCollide(int a, int b, bool on) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (on) {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world.GetGravity());
}
void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    impl_->setCollide(a, b, collide);
    // Box2D consults the filter when a contact is made, so existing contacts must be flagged for
    // another check or they would keep the old rule.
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

// Unknown names add no bit. Layers 8 and 10 give 256 + 1024 = 1280.
uint32_t PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (auto n : names)
        if (int l = layerIndex(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace eng
