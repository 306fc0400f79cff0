/*
 * Turns the player's position and trigger contacts into travel requests on the match manager. The
 * object's tag or its collider's offset decides which kind of trigger it is. Edges compare
 * positions each frame and call Travel themselves, using their own name as the destination.
 * Passages and house doors instead record a contact in flags and leave the destination on the
 * manager; update then shows the matching button, and the manager's button handlers read that
 * destination when pressed. Leaving the trigger or hiding its area drops the flags.
 */
#include "match/Qel_TravelTrigger.h"

#include <charconv>

#include "match/Qel_GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"

namespace {

constexpr const char* kDoorTag = "Travel house trigger";

void setActive(const eng::Ref<eng::Object>& o, bool on) {
    if (o) o->setActive(on);
}

// The house index a door is named by; -1 when the name is no decimal number.
int houseIndex(const std::string& name) {
    int value = -1;
    auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), value);
    // Parsing "12a" succeeds with 12 and stops at the "a", so the end check is what rejects it.
    // "-3" comes back as -3 and is left to the caller's range check.
    if (err != std::errc{} || end != name.data() + name.size()) return -1;
    return value;
}

}  // namespace

void Qel_TravelTrigger::describe(eng::TypeBuilder<Qel_TravelTrigger>& b) {
    using T = Qel_TravelTrigger;
    b.field("player", &T::player)
        .field("_collider", &T::_collider)
        .field("gManager", &T::gManager)
        .field("isButtonActive", &T::isButtonActive)
        .field("isButtonHouseActive", &T::isButtonHouseActive)
        .field("isTriggerHouse", &T::isTriggerHouse)
        .field("isTrigger", &T::isTrigger);
}

void Qel_TravelTrigger::awake() {
    player = scene().findWithTag("Player");
    _collider = getComponent<eng::BoxCollider2D>();
    gManager = scene().findComponent<Qel_GameManager>();
}

Qel_TravelTrigger::Kind Qel_TravelTrigger::kind() const {
    if (object().tag() == kDoorTag) return Kind::HouseDoor;
    if (!_collider) return Kind::None;
    float x = _collider->offset.x;
    if (x == -1.0f) return Kind::LeftEdge;
    if (x == 1.0f) return Kind::RightEdge;
    if (x == 0.0f) return Kind::Passage;
    return Kind::None;
}

void Qel_TravelTrigger::onEnable() {
    // A new area is shown: a house button left over from elsewhere goes, unless this is its door.
    if (!gManager) return;
    bool myDoor = kind() == Kind::HouseDoor && isTriggerHouse;
    if (!myDoor && gManager->TravelButtonHouse && gManager->TravelButtonHouse->activeSelf())
        gManager->TravelButtonHouse->setActive(false);
}

void Qel_TravelTrigger::onDisable() {
    // A hidden area sends no leave when the player goes: the player no longer stands here.
    isButtonActive = isButtonHouseActive = isTriggerHouse = isTrigger = false;
}

void Qel_TravelTrigger::update() {
    if (!gManager) return;
    switch (kind()) {
        case Kind::LeftEdge:
            // This holds on every frame the player is past the edge, including during the fade;
            // Travel ignores the repeats while isTravel is set.
            if (player && player->position().x <= object().position().x) gManager->Travel(object().name());
            break;
        case Kind::RightEdge:
            if (player && player->position().x >= object().position().x) gManager->Travel(object().name());
            break;
        case Kind::Passage:
            // The button is shared by all passages, so only the one the player stands in may write
            // to it.
            if (isTrigger) setActive(gManager->TravelButton, isButtonActive);
            break;
        case Kind::HouseDoor:
            if (isTriggerHouse) setActive(gManager->TravelButtonHouse, isButtonHouseActive);
            break;
        case Kind::None:
            break;
    }
}

void Qel_TravelTrigger::onTriggerStay(eng::Collider& other) {
    if (other.object().tag() != "Player" || !gManager) return;
    switch (kind()) {
        case Kind::HouseDoor: {
            isButtonHouseActive = true;
            isTriggerHouse = true;
            int i = houseIndex(object().name());
            auto& houses = gManager->AllHouses;
            // With three houses, "2" picks the last one, while "3" or a name that is no number
            // gives null, on which TravelHouseButtonDown returns without travelling.
            gManager->targetHouse = i >= 0 && i < static_cast<int>(houses.size()) ? houses[i] : nullptr;
            break;
        }
        case Kind::Passage: {
            bool offered = tutorial::finished();
            // Contact is checked again while it lasts, so at this step the button can appear as
            // soon as the player has both a weapon and a kit, without stepping out and back in.
            if (tutorial::at(gManager->tManager.get(), tutorial::House) && player) {
                auto* pc = player->getComponent<Qel_PlayerController>();
                offered = pc && pc->CurrentWeapon && pc->KitCount > 0;
            }
            if (!offered) return;
            isTrigger = true;
            isButtonActive = true;
            gManager->NameLevelTrigger = object().name();
            break;
        }
        default:
            break;
    }
}

void Qel_TravelTrigger::onTriggerExit(eng::Collider& other) {
    if (other.object().tag() != "Player" || !gManager) return;
    switch (kind()) {
        case Kind::HouseDoor:
            isButtonHouseActive = false;
            isTriggerHouse = false;
            gManager->targetHouse = nullptr;
            // Hidden here because update stops touching the button once the flag is false.
            setActive(gManager->TravelButtonHouse, false);
            break;
        case Kind::Passage:
            isTrigger = false;
            isButtonActive = false;
            setActive(gManager->TravelButton, false);
            break;
        default:
            break;
    }
}

ENG_REGISTER(Qel_TravelTrigger)
