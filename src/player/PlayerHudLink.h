#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class Qel_PlayerController;

// The fighter's screen controls live in their own overlay canvas, apart from the figure (whose
// scale flips as it turns). This component on the controls' root hands its parts to the player's
// controller when the scene is created, and passes its buttons' presses on to the controller.
class PlayerHudLink : public eng::Component {
    ENG_COMPONENT(PlayerHudLink)
public:
    static void describe(eng::TypeBuilder<PlayerHudLink>& b);

    eng::Ref<eng::Image> FlagMainUI;
    eng::Ref<eng::Text> TextMainUI;
    eng::Ref<eng::Object> DragButton;
    eng::Ref<eng::Image> BagImage;
    eng::Ref<eng::Text> ArmorText;
    std::vector<eng::Ref<eng::Object>> WeaponsCasesUI;
    std::vector<eng::Ref<eng::Object>> ButtonsChangeWeapon;
    eng::Ref<eng::Object> ReloadButton;
    eng::Ref<eng::Animator> DamagePanel;
    eng::Ref<eng::Text> HealthText;
    eng::Ref<eng::Object> ButtonHealth;
    eng::Ref<eng::Text> KitCountText;
    eng::Ref<eng::Object> PanelHealth;
    eng::Ref<eng::Text> PanelHealthText;
    eng::Ref<eng::Object> JumpButton;    // for desktop keys and the pilot
    eng::Ref<eng::Object> CrouchButton;

    void awake() override;

    void Jump();
    void SitButton();
    void EquipObjButton();
    void ChangeWeapon(int numberChange);
    void ReloadWeapon();
    void HealthButton();

private:
    Qel_PlayerController* player() const;
};

// Puts the fighter's screen controls into the battle scene when the fighter is created: the movement
// sticks under the match's movement-controls group, the action buttons under its buttons group, the
// rest on the screen canvas. The corner flag and nickname are the match's own.
class PlayerHudSpawner : public eng::Component {
    ENG_COMPONENT(PlayerHudSpawner)
public:
    static void describe(eng::TypeBuilder<PlayerHudSpawner>& b);
    eng::Ref<eng::Object> Hud;  // template
    std::string CameraShake = "camera_shake";  // controller given to a main camera that has no animator
    void awake() override;
};

// Lays the shown children of its object out in a row, in sibling order (the weapon bar).
class WeaponBarLayout : public eng::Component {
    ENG_COMPONENT(WeaponBarLayout)
public:
    static void describe(eng::TypeBuilder<WeaponBarLayout>& b);
    float spacing = 124;
    void lateUpdate() override;

private:
    std::vector<eng::RectTransform*> shown_;  // kept between frames so no frame allocates it
};
