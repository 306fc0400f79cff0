#include "navigation/Qel_CameraManager.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace {
constexpr float kParkNear = 6.0f;      // always parked on an end this close
constexpr float kParkFacing = 11.85f;  // parked while facing the end this close
constexpr float kLead = 3.0f;          // the view leads on the side the player faces
constexpr float kGlide = 5.0f;         // share of the way covered per second

float planeDistance(const eng::Object& a, const eng::Object& b) {
    eng::Vec3 pa = a.position(), pb = b.position();
    float dx = pa.x - pb.x, dy = pa.y - pb.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The view leads on the side the player faces (scale +1 faces left); on a narrow (portrait) view by
// less, so the fighter stays well inside it.
float leadX(const eng::Object& player, float half) {
    float x = player.position().x;
    float lead = half > 0 ? std::min(kLead, 0.45f * half) : kLead;
    return player.localScale().x == 1.0f ? x - lead : x + lead;
}
}  // namespace

void Qel_CameraManager::describe(eng::TypeBuilder<Qel_CameraManager>& b) {
    b.field("borders", &Qel_CameraManager::borders)
        .field("player", &Qel_CameraManager::player)
        .field("mainCam", &Qel_CameraManager::mainCam);
}

void Qel_CameraManager::start() {
    player = scene().findWithTag("Player");
    if (auto* cam = object().child(0)) mainCam = cam->getComponent<eng::Camera>();
}

float Qel_CameraManager::KeepInside(float target, float left, float right, float half) {
    if (right - left <= 2 * half) return (left + right) / 2;
    return std::clamp(target, left + half, right - half);
}

bool Qel_CameraManager::TargetX(float& target) const {
    if (!player) return false;
    float half = mainCam ? mainCam->halfWidth() : 0.0f;
    if ((!borders[0] || !borders[1]) && room) {
        target = KeepInside(leadX(*player, half), (*room)[0], (*room)[1], half);
        return true;
    }
    if (!borders[0] || !borders[1]) return false;
    float d0 = planeDistance(*borders[0], *player);
    float d1 = planeDistance(*borders[1], *player);
    float facing = player->localScale().x;  // +1 faces left, -1 faces right
    float leftPark = borders[0]->position().x + half;
    float rightPark = borders[1]->position().x - half;
    if (d0 <= kParkNear) target = leftPark;
    else if (d1 <= kParkNear) target = rightPark;
    else if (d0 <= kParkFacing && facing == 1.0f) target = leftPark;
    else if (d1 <= kParkFacing && facing == -1.0f) target = rightPark;
    else target = leadX(*player, half);
    return true;
}

void Qel_CameraManager::Settle() {
    float target = 0;
    if (!TargetX(target)) return;
    eng::Vec3 p = object().position();
    object().setPosition({target, p.y, p.z});
}

void Qel_CameraManager::update() {
    float target = 0;
    if (!TargetX(target)) return;
    eng::Vec3 p = object().position();
    float t = std::min(eng::engine().time().deltaTime * kGlide, 1.0f);
    p.x += (target - p.x) * t;
    object().setPosition(p);
}

ENG_REGISTER(Qel_CameraManager)
