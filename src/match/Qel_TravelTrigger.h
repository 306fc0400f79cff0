#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include "platform/physics/BoxCollider2D.h"

class Qel_GameManager;

// An exit of an area or a house. The x of its trigger box's offset tells the kind: -1 the left end and
// +1 the right end of the area (crossed on foot), 0 a passage that offers the travel button while the
// player stands in it, or, tagged "Travel house trigger", a house door that offers the house button.
// Exits are named after the area they lead to; house doors after their house's index in the match's
// list of houses.
class Qel_TravelTrigger : public eng::Component {
    ENG_COMPONENT(Qel_TravelTrigger)
public:
    static void describe(eng::TypeBuilder<Qel_TravelTrigger>& b);

    eng::Ref<eng::Object> player;
    eng::Ref<eng::BoxCollider2D> _collider;
    eng::Ref<Qel_GameManager> gManager;
    bool isButtonActive = false;
    bool isButtonHouseActive = false;
    bool isTriggerHouse = false;
    bool isTrigger = false;

    enum class Kind { LeftEdge, RightEdge, Passage, HouseDoor, None };
    Kind kind() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};
