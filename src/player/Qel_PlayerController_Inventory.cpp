// The fighter's two-slot inventory: probes for items and pick-ups, automatic and button taking,
// merging a carried kind into ammunition, swapping, switching slots, the weapon bar and the bag.
#include <fmt/format.h>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/core/NumberText.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/RectTransform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "player/MatchLink.h"
#include "player/PlayerRules.h"
#include "player/WeaponKinds.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_WeaponManager.h"
#include "tutorial/TutorialGate.h"
#include "profile/MissionKinds.h"
#include "platform/ui/TextCatalog.h"

namespace {
// NewEquipWeapon lets only objects on this layer into the slots; an object on another layer goes
// straight to its clean-up and is consumed.
constexpr int kWeaponLayer = 8;

// Ignores an empty reference and calls setActive only on a real change, so the per-step and
// per-frame callers can pass the wanted state without tracking it.
void setShown(const eng::Ref<eng::Object>& o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// "magazine/reserve", written again only when a number changes (or something else wrote the text).
template <class Shown>
void showAmmo(eng::Text& text, int magazine, int reserve, Shown& shown) {
    // The written flag matters for a fresh cache: it holds 0, 0 and an empty text, so an empty
    // label for an empty weapon would otherwise match and "0/0" would not be written.
    if (shown.written && magazine == shown.magazine && reserve == shown.reserve && text.text == shown.text) return;
    text.text = fmt::format("{}/{}", magazine, reserve);
    shown.written = true;
    shown.magazine = magazine;
    shown.reserve = reserve;
    shown.text = text.text;
}
}  // namespace

// Sets isWeapon and targetWeapon together. NewEquipWeapon later clears targetWeapon alone, so
// until the next probe isWeapon can still be true with no target; readers have to check both.
void Qel_PlayerController::DetectWeaponManager() {
    if (!TriggerWeapon) return;
    eng::Collider* hit = physics().overlapCircle(TriggerWeapon->position().xy(), 0.5f, static_cast<uint32_t>(WatsIsWeapon));
    isWeapon = hit != nullptr;
    targetWeapon = hit ? &hit->object() : nullptr;
}

// Probes the ammunition mask at the feet and takes what it finds at once. EquipAmmo clears
// targetAmmo when it consumes the item, so a target left after this call is one that it refused.
void Qel_PlayerController::DetectWeapon() {
    if (!TriggerGround) return;
    eng::Collider* hit = physics().overlapCircle(TriggerGround->position().xy(), 0.2f, static_cast<uint32_t>(WatsIsAmmo));
    targetAmmo = hit ? &hit->object() : nullptr;
    if (targetAmmo) EquipAmmo(targetAmmo.get());
}

void Qel_PlayerController::DragButtonManager() {
    if (!DragButton) return;
    bool show = false;
    if (isWeapon && targetWeapon) {
        auto* item = weaponOf(targetWeapon.get());
        auto* held = weaponOf(CurrentWeapon.get());
        // A type 0 item gets no button while a type 0 weapon is in the hand.
        bool secondMelee = item && item->WeaponType == 0 && held && held->WeaponType == 0;
        show = !secondMelee;
    } else if (!isWeapon) {
        // This runs after DetectWeapon in the physics step, so a remaining targetAmmo was refused
        // there, for example by a full bag, and the button offers another try.
        show = static_cast<bool>(targetAmmo);
    }
    setShown(DragButton, show);
}

void Qel_PlayerController::EquipObjButton() {
    if (targetWeapon) NewEquipWeapon(targetWeapon.get());
    if (targetAmmo) EquipAmmo(targetAmmo.get());
}

// An occupied slot reacts only to an item of its own name, while an empty slot takes whatever is
// in reach. NewEquipWeapon looks for duplicates in both slots before filling one, so an empty
// first slot still leads to a merge when the second slot holds the same kind. A successful take
// clears targetWeapon, which stops the second pass from taking the item again.
void Qel_PlayerController::AutomaticlyEqipidWeapon() {
    for (int i = 0; i < 2; ++i) {
        if (WeaponsEqipid[i]) {
            if (!targetWeapon || targetWeapon->name() != WeaponsEqipid[i]->name()) continue;
            auto* item = weaponOf(targetWeapon.get());
            if (item && item->WeaponType == 0) break;
            NewEquipWeapon(targetWeapon.get());
        } else if (targetWeapon) {
            NewEquipWeapon(targetWeapon.get());
        }
    }
}

// Taken items leave the match's list and the world at once, so a later probe in the same frame
// cannot take them twice.
void Qel_PlayerController::ConsumeItem(eng::Object& obj) {
    player::match::removeWeapon(scene(), obj);
    obj.setActive(false);
    scene().destroy(obj);
}

// The item itself is never carried. Its reserve moves to the held copy of the same name, which is
// what the slots refer to, and the item is then consumed. The cases are tried in order: merge with
// a carried weapon of that name, fill the first slot, fill the second, or swap with the selected
// slot.
void Qel_PlayerController::NewEquipWeapon(eng::Object* obj) {
    if (!obj) return;
    if (obj->layer() == kWeaponLayer) {
        auto* item = weaponOf(obj);
        const int itemAmmo = item ? item->AmmoCount : 0;
        for (int s = 0; s < 2; ++s) {
            eng::Object* slot = WeaponsEqipid[s].get();
            if (!slot || slot->name() != obj->name()) continue;
            auto* slotWm = weaponOf(slot);
            // A duplicate type 0 weapon has no ammunition to give, so it stays in the world and
            // remains the target.
            if (!slotWm || slotWm->WeaponType == 0) return;
            const int added = player::halfReserve(itemAmmo);
            slotWm->AmmoCount += added;
            SpawnUIAmmo(icon(player::mergeIcon(slot->name())), "+" + std::to_string(added));
            ConsumeItem(*obj);
            targetWeapon = nullptr;
            // A merge leaves the weapon in hand as it is, so it returns before the clean-up and a
            // running reload continues.
            return;
        }
        eng::Object* held = heldCopy(obj->name());
        auto* heldWm = weaponOf(held);
        if (held && heldWm) {
            // Filling the first slot also puts the weapon in the hand and selects that slot. The
            // reserve is added, not assigned: a held copy with 30 rounds that receives an item
            // with 12 ends at 42.
            if (!WeaponsEqipid[0]) {
                numberTypeWeapon = item ? item->WeaponType : 0;
                held->setActive(true);
                heldWm->AmmoCount += itemAmmo;
                WeaponsEqipid[0] = held;
                CurrentWeapon = held;
                wManager = heldWm;
                targetWeaponNumber = 0;
            } else if (!WeaponsEqipid[1]) {
                // Filling the second slot leaves the weapon inactive; CurrentWeapon, wManager and
                // numberTypeWeapon keep describing the hand.
                heldWm->AmmoCount += itemAmmo;
                WeaponsEqipid[1] = held;
                held->setActive(false);
            } else {
                numberTypeWeapon = item ? item->WeaponType : 0;
                eng::Object* selected = WeaponsEqipid[targetWeaponNumber].get();
                // The selected weapon goes back into the world as a new instance of the prefab
                // with its name, carrying its reserve count.
                for (auto& prefab : PrefabWeapons) {
                    if (!prefab || !selected || prefab->name() != selected->name()) continue;
                    eng::Object& thrown = scene().instantiate(*prefab, object().position(), prefab->localRotation());
                    // Slots, held copies and bar cases are all looked up by name, so the thrown
                    // object must bear the weapon's name to be recognised when it is picked up
                    // again.
                    if (CurrentWeapon) thrown.setName(CurrentWeapon->name());
                    if (auto* twm = weaponOf(&thrown)) twm->AmmoCount = weaponOf(selected)->AmmoCount;
                    // The push goes against the sign of the fighter's x scale and upwards:
                    // standing upright, a scale of 1 gives (-200, 200) and a scale of -1 gives
                    // (200, 200).
                    if (auto* body = thrown.getComponent<eng::Rigidbody2D>())
                        body->addForce({-object().localScale().x * 200.f, object().up().y * 200.f});
                    break;
                }
                // CurrentWeapon still refers to the old weapon here. It has to be hidden before
                // the reassignment below, or both weapons would stay active.
                if (CurrentWeapon) CurrentWeapon->setActive(false);
                held->setActive(true);
                heldWm->AmmoCount += itemAmmo;
                WeaponsEqipid[targetWeaponNumber] = held;
                CurrentWeapon = held;
                wManager = heldWm;
            }
            // Both calls read the slots, and ShowHolsters also reads each weapon's active flag, so
            // they come after the changes above.
            RefreshWeaponBar();
            ShowHolsters();
        }
    }
    // Clean-up: the item is consumed whether or not it entered the inventory.
    if (wManager && wManager->isReload) wManager->EndReload();
    setShown(ReloadPanel, false);
    ConsumeItem(*obj);
    targetWeapon = nullptr;
    // In the guided match, a take at the PistolBot step advances the tutorial to Heal, while one
    // at the House step shows a message and an object without changing the step.
    if (tutorial::guidedMatch()) {
        Qel_TutorialManager* box = player::tutorial::box(scene());
        if (tutorial::at(box, tutorial::PistolBot)) {
            player::tutorial::showMessage(scene(), eng::tr("tutorial.real_weapons"), 0.1f);
            tutorial::moveTo(box, tutorial::Heal);
        } else if (tutorial::at(box, tutorial::House)) {
            player::tutorial::showMessage(scene(), eng::tr("tutorial.bat"), 0.1f);
            player::tutorial::showObject(scene(), 4);
        }
    }
}

// Hides every case, then shows one for each slot and records it in UICasesWeapon, where
// UICasesManager finds it each frame.
void Qel_PlayerController::RefreshWeaponBar() {
    for (auto& c : WeaponsCasesUI) setShown(c, false);
    for (int i = 0; i < 2; ++i) {
        if (eng::Object* w = WeaponsEqipid[i].get()) {
            int kind = player::weaponKindIndex(w->name());
            // Case 0 is the empty hand, so kind 0 uses case 1 and kind 3 uses case 4. A name with
            // no kind, or a kind beyond the list, shows nothing.
            if (kind < 0 || kind + 1 >= static_cast<int>(WeaponsCasesUI.size())) continue;
            auto& box = WeaponsCasesUI[kind + 1];
            setShown(box, true);
            UICasesWeapon[i] = box;
            if (targetWeaponNumber == 1 && box) box->setAsLastSibling();
        } else if (!WeaponsCasesUI.empty() && WeaponsCasesUI[0] && !WeaponsCasesUI[0]->activeSelf()) {
            WeaponsCasesUI[0]->setActive(true);
            UICasesWeapon[i] = WeaponsCasesUI[0];
        }
    }
}

// A holstered picture shows a carried weapon that is not in the hand.
void Qel_PlayerController::ShowHolsters() {
    for (auto& bag : Bags) {
        if (!bag) continue;
        // Matching is by name, and a picture that matches neither slot keeps its state. Call this
        // after the weapons' active flags have changed, since it shows the opposite of them.
        for (auto& child : bag->children())
            for (auto& slot : WeaponsEqipid)
                if (slot && child->name() == slot->name()) child->setActive(!slot->activeSelf());
    }
}

void Qel_PlayerController::EquipAmmo(eng::Object* obj) {
    if (!obj) return;
    // Each weapon kind's ammunition goes onto its held copy; the popup icons follow the kinds' order,
    // then armour and the med kit.
    const std::string& name = obj->name();
    const auto& kinds = player::weaponKinds();
    bool handled = false;
    int ammoIcon = 0;
    for (size_t held = 0; held < kinds.size() && !handled; ++held) {
        const player::WeaponKind& k = kinds[held];
        // Kinds without ammunition are skipped before the icon counter moves. If only the first of
        // three kinds has none, the third has index 2 for its held copy but icon 1.
        if (k.ammo.empty()) continue;
        if (name == k.ammo) {
            // InventoryManager works out this level once a frame, and 100 means full. The item is
            // left in the world and stays the target, so later probes try it again. Armour and
            // kits are not held back by the level.
            if (InvectoryLengh == 100) return;
            if (held < WeaponsCase.size())
                if (auto* wm = weaponOf(WeaponsCase[held].get())) wm->AmmoCount += k.ammoRounds;
            SpawnUIAmmo(icon(ammoIcon), "+" + std::to_string(k.ammoRounds));
            handled = true;
        }
        ++ammoIcon;
    }
    if (!handled && name == "Armor") {
        // Armour is refilled, not added up: 40 becomes 100.
        Armor = 100;
        player::profile::setMissionValue(missions::Armor, 1);
        SpawnUIAmmo(icon(player::armorIcon()), "");
    } else if (!handled && name == "Kit") {
        // With five kits a sixth is still taken; with six the item stays where it is.
        if (KitCount > 5) return;
        ++KitCount;
        SpawnUIAmmo(icon(player::armorIcon() + 1), "");
    }
    ConsumeItem(*obj);
    if (targetAmmo.get() == obj) targetAmmo = nullptr;
}

// The popup rises from where the fighter stands on screen; its own animation moves and fades it.
void Qel_PlayerController::SpawnUIAmmo(const eng::Picture& sprite, const std::string& text) {
    // The popup is parented two levels above the flag image. If the prefab or one of these objects
    // is absent there is no popup, but the pick-up itself still counts.
    if (!UIEqipAmmoObj || !FlagMainUI) return;
    eng::Object* panel = FlagMainUI->object().parent();
    eng::Object* screen = panel ? panel->parent() : nullptr;
    if (!screen) return;
    eng::Object& popup = scene().instantiate(*UIEqipAmmoObj, screen);
    eng::Canvas* canvas = eng::uiCanvas(*screen);
    eng::Camera* cam = mainCam.get();
    eng::Vec3 at = object().position();
    // An overlay canvas is laid out in screen pixels, so the world position goes through the
    // camera into the parent's local space and the popup keeps its own z. Otherwise the world
    // position is used directly.
    if (canvas && cam && canvas->overlay()) {
        eng::Vec2 px = cam->worldToPixels(at.xy());
        if (auto local = eng::uiScreenToLocal(*screen, px)) {
            eng::Vec3 p = popup.localPosition();
            popup.setLocalPosition({local->x, local->y, p.z});
        }
    } else {
        popup.setPosition(at);
    }
    // The popup prefab must keep its icon as child 0 and its label as child 1.
    if (eng::Object* icon = popup.child(0))
        if (auto* img = icon->getComponent<eng::Image>()) img->picture = sprite;
    if (eng::Object* label = popup.child(1))
        if (auto* t = label->getComponent<eng::Text>()) t->text = text;
    scene().destroy(popup, 5);
}

void Qel_PlayerController::ChangeWeapon(int numberChange) {
    if (numberChange == targetWeaponNumber || numberChange < 0 || numberChange > 1) return;
    // Reloads end on both slots before the weapon in hand is deactivated, so none carries over the
    // switch.
    for (auto& slot : WeaponsEqipid)
        if (auto* wm = weaponOf(slot.get())) wm->EndReload();
    if (CurrentWeapon) CurrentWeapon->setActive(false);
    // Switching to an empty slot is allowed and leaves the hand empty, with weapon type 0.
    if (!WeaponsEqipid[numberChange]) {
        numberTypeWeapon = 0;
        CurrentWeapon = nullptr;
    } else {
        CurrentWeapon = WeaponsEqipid[numberChange];
        wManager = weaponOf(CurrentWeapon.get());
        CurrentWeapon->setActive(true);
        numberTypeWeapon = wManager ? wManager->WeaponType : 0;
    }
    targetWeaponNumber = numberChange;
    ShowHolsters();
}

void Qel_PlayerController::UICasesManager() {
    for (int i = 0; i < 2; ++i) {
        eng::Object* box = UICasesWeapon[i].get();
        auto* wm = weaponOf(WeaponsEqipid[i].get());
        // Type 0 weapons show no count. The cache belongs to the slot, not the label: when a slot
        // gets another weapon's case, showAmmo sees that the label's text differs and writes it
        // again.
        if (box && wm && wm->WeaponType != 0)
            if (eng::Object* label = box->child(1))
                if (auto* t = label->getComponent<eng::Text>()) showAmmo(*t, wm->AmmoCaseCount, wm->AmmoCount, shownAmmo_[i]);
        if (box)
            if (auto* img = box->getComponent<eng::Image>())
                img->color = i == targetWeaponNumber ? eng::Color::white() : eng::Color{0.5f, 0.5f, 0.5f, 1};
    }
}

void Qel_PlayerController::ButtonsChangeManager() {
    // Depends on the first slot alone; the second may be empty, since ChangeWeapon accepts an
    // empty slot.
    if (ButtonsChangeWeapon.size() > 1) setShown(ButtonsChangeWeapon[1], static_cast<bool>(WeaponsEqipid[0]));
}

void Qel_PlayerController::InventoryManager() {
    int present = 0;
    for (auto& w : Weapons)
        if (w) ++present;
    auto reserve = [&](int i) {
        auto* wm = weaponOf(Weapons[i].get());
        return wm ? wm->AmmoCount : 0;
    };
    // Only the reserves of the second and third entries count towards the level, not their
    // magazines; the first entry matters only through the number of weapons present.
    InvectoryLengh = player::bagLevel(InventoryLenghMax, reserve(1), reserve(2), present);
    if (BagImage) {
        // bagPicture has to return 0 to 2, because the index into the three pictures is not
        // checked here.
        const eng::Picture& bag = BagSprites[player::bagPicture(InvectoryLengh)];
        if (BagImage->picture != bag) BagImage->picture = bag;
    }
    if (ArmorText) player::showNumber(*ArmorText, Armor, shownArmor_, [&] { return eng::shortestText(Armor); });
}
