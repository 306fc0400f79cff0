/*
 * Gives the fighter his screen controls and ties them to his controller. When the fighter's object
 * awakes, the spawner instantiates the HUD template and moves its groups under the match's own.
 * The link on the HUD then copies its parts into the controller of the object tagged Player, and
 * later passes button operations on to that same controller. A separate layout component keeps the
 * weapon slots centred, late in the frame. The hand-over happens once, in awake, so a tagged
 * player must exist by then.
 */
#include "player/PlayerHudLink.h"

#include "player/MatchBoard.h"
#include "platform/render/Camera.h"
#include "platform/core/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Scene.h"
#include "player/Qel_PlayerController.h"

void PlayerHudLink::describe(eng::TypeBuilder<PlayerHudLink>& b) {
    b.field("FlagMainUI", &PlayerHudLink::FlagMainUI)
        .field("TextMainUI", &PlayerHudLink::TextMainUI)
        .field("DragButton", &PlayerHudLink::DragButton)
        .field("BagImage", &PlayerHudLink::BagImage)
        .field("ArmorText", &PlayerHudLink::ArmorText)
        .field("WeaponsCasesUI", &PlayerHudLink::WeaponsCasesUI)
        .field("ButtonsChangeWeapon", &PlayerHudLink::ButtonsChangeWeapon)
        .field("ReloadButton", &PlayerHudLink::ReloadButton)
        .field("DamagePanel", &PlayerHudLink::DamagePanel)
        .field("HealthText", &PlayerHudLink::HealthText)
        .field("ButtonHealth", &PlayerHudLink::ButtonHealth)
        .field("KitCountText", &PlayerHudLink::KitCountText)
        .field("PanelHealth", &PlayerHudLink::PanelHealth)
        .field("PanelHealthText", &PlayerHudLink::PanelHealthText)
        .field("JumpButton", &PlayerHudLink::JumpButton)
        .field("CrouchButton", &PlayerHudLink::CrouchButton)
        .operation("Jump", &PlayerHudLink::Jump)
        .operation("SitButton", &PlayerHudLink::SitButton)
        .operation("EquipObjButton", &PlayerHudLink::EquipObjButton)
        .operation("ChangeWeapon", &PlayerHudLink::ChangeWeapon)
        .operation("ReloadWeapon", &PlayerHudLink::ReloadWeapon)
        .operation("HealthButton", &PlayerHudLink::HealthButton);
}
ENG_REGISTER(PlayerHudLink)

Qel_PlayerController* PlayerHudLink::player() const {
    // Looked up at each call instead of being kept, so no pointer to the fighter can go stale
    // here; callers must expect null.
    eng::Object* p = scene().findWithTag("Player");
    return p ? p->getComponent<Qel_PlayerController>() : nullptr;
}

void PlayerHudLink::awake() {
    Qel_PlayerController* pc = player();
    if (!pc) return;
    // A part this HUD leaves unset does not wipe what the controller already has, such as the
    // match's nickname and flag given by PlayerHudSpawner. JumpButton and CrouchButton are not
    // handed over: PlayerDesktopControls reads them from this component.
    auto give = [](auto& to, const auto& from) {
        if (from) to = from;
    };
    give(pc->FlagMainUI, FlagMainUI);
    give(pc->TextMainUI, TextMainUI);
    give(pc->DragButton, DragButton);
    give(pc->BagImage, BagImage);
    give(pc->ArmorText, ArmorText);
    // The list grows but never shrinks: 2 cases there and 3 here make 3, while 3 there and 2 here
    // leave the third as it was. It must grow before the loop, which writes up to this HUD's
    // count.
    if (pc->WeaponsCasesUI.size() < WeaponsCasesUI.size()) pc->WeaponsCasesUI.resize(WeaponsCasesUI.size());
    for (size_t i = 0; i < WeaponsCasesUI.size(); ++i) give(pc->WeaponsCasesUI[i], WeaponsCasesUI[i]);
    // Replaced as a whole, unset entries included, so a button keeps the index it has here. An
    // empty list leaves the controller's own buttons in place.
    if (!ButtonsChangeWeapon.empty()) pc->ButtonsChangeWeapon = ButtonsChangeWeapon;
    give(pc->ReloadButton, ReloadButton);
    give(pc->DamagePanel, DamagePanel);
    give(pc->HealthText, HealthText);
    give(pc->ButtonHealth, ButtonHealth);
    give(pc->KitCountText, KitCountText);
    give(pc->PanelHealth, PanelHealth);
    give(pc->PanelHealthText, PanelHealthText);
}

void PlayerHudLink::Jump() {
    if (auto* pc = player()) pc->Jump();
}
void PlayerHudLink::SitButton() {
    if (auto* pc = player()) pc->SitButton();
}
void PlayerHudLink::EquipObjButton() {
    if (auto* pc = player()) pc->EquipObjButton();
}
void PlayerHudLink::ChangeWeapon(int n) {
    if (auto* pc = player()) pc->ChangeWeapon(n);
}
void PlayerHudLink::ReloadWeapon() {
    if (auto* pc = player()) pc->ReloadWeapon();
}
void PlayerHudLink::HealthButton() {
    if (auto* pc = player()) pc->HealthButton();
}

void WeaponBarLayout::describe(eng::TypeBuilder<WeaponBarLayout>& b) { b.field("spacing", &WeaponBarLayout::spacing); }
ENG_REGISTER(WeaponBarLayout)

// A slot already where the row puts it is left alone, so a frame in which nothing changed gives the
// layout nothing to do.
void WeaponBarLayout::lateUpdate() {
    auto& shown = shown_;
    // Last frame's raw pointers may belong to slots destroyed since, so they are dropped before
    // anything reads the list.
    shown.clear();
    for (auto& c : object().children())
        if (c->activeSelf())
            if (auto* rt = c->getComponent<eng::RectTransform>()) shown.push_back(rt);
    // Centres the row on 0: at spacing 124, three slots stand at -124, 0 and 124, two at -62 and
    // 62. The empty row is handled apart because size() is unsigned and 0 - 1 would wrap to a huge
    // number.
    float x = -0.5f * spacing * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
    for (auto* rt : shown) {
        // Only x belongs to the row; each slot keeps its own height.
        const eng::Vec2 at{x, rt->anchoredPosition.y};
        if (!rt->placedAt(at)) rt->setAnchoredPosition(at);
        x += spacing;
    }
}

void PlayerHudSpawner::describe(eng::TypeBuilder<PlayerHudSpawner>& b) {
    b.field("Hud", &PlayerHudSpawner::Hud).field("CameraShake", &PlayerHudSpawner::CameraShake);
}
ENG_REGISTER(PlayerHudSpawner)

void PlayerHudSpawner::awake() {
    auto* pc = getComponent<Qel_PlayerController>();
    auto* gm = scene().findComponent<MatchBoard>();
    // The match's nickname text and the image on the Flag child of its row go to the controller
    // first. PlayerHudLink::awake replaces them afterwards only where the HUD has parts of its
    // own.
    if (gm && gm->Nickname && pc) {
        pc->TextMainUI = gm->Nickname;
        if (eng::Object* row = gm->Nickname->object().parent())
            if (eng::Object* flag = row->findChild("Flag")) pc->FlagMainUI = flag->getComponent<eng::Image>();
    }
    // A main camera that already has an animator keeps it, and an empty CameraShake name adds
    // none.
    if (eng::Camera* cam = eng::Camera::main(scene()); cam && !CameraShake.empty() && !cam->getComponent<eng::Animator>())
        cam->object().addComponent<eng::Animator>().controller = CameraShake;

    eng::Object* controlsParent = gm ? gm->InputPlayer.get() : nullptr;
    eng::Object* buttonsParent = gm ? gm->AllButtonsUi.get() : nullptr;
    // Without the match's movement group the HUD goes on the object named Canvas; with neither, or
    // with no template, no HUD is made.
    eng::Object* screen = controlsParent ? controlsParent->parent() : scene().find("Canvas");
    if (!Hud || !screen) return;
    eng::Object& hud = scene().instantiate(*Hud, screen);
    // Under the match's windows (game over, tutorial box, fade), not over them.
    if (controlsParent) hud.setSiblingIndex(controlsParent->siblingIndex());
    // Each group moves on its own: where the match lacks the matching parent, the child simply
    // stays under the HUD root.
    if (controlsParent)
        if (eng::Object* c = hud.findChild("Controls")) c->setParent(controlsParent, false);
    if (buttonsParent)
        if (eng::Object* b = hud.findChild("Buttons")) b->setParent(buttonsParent, false);
}
