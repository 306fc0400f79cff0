/*
 * Keeps the navigator in step with the match. Each frame the fighter's distance from the area's
 * first border becomes a dot number, which moves the map point, places the compass mark and trims
 * or extends the drawn route. That route belongs to the path manager; its key list is edited here
 * together with the line's points, so both must keep the same length and order. The board's area
 * name selects the box whose dots count. Two timed routines move the single map object between the
 * mini frame and the full view.
 */
#include "navigation/Qel_MapManager.h"

#include <algorithm>
#include <cmath>

#include "navigation/Qel_CameraManager.h"
#include "player/MatchBoard.h"
#include "player/PlayerDesktopControls.h"
#include "navigation/Qel_PathManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/TutorialGate.h"

namespace {

constexpr float kFoldSeconds = 0.25f;  // the grey panel's fade before the map changes size
constexpr float kTurnRate = 5;         // how fast the player's icon turns towards its heading
constexpr float kSamePlace = 1e-4f;    // world units: a drawn dot copy stands on a dot
constexpr float kMiniScale = 0.7f;
constexpr const char* kHouseName = "house";

// Where the map content stands for the mini map to show an area's box in its middle.
constexpr float kColumnX[4] = {256, 85, -85, -256};  // A to D
constexpr float kRowY[4] = {-256, -85, 85, 256};     // 1 to 4

float frameTime() { return eng::engine().time().deltaTime; }

float planeDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The shorter way round from one angle to another, as a fraction t of the way.
float turnTowards(float from, float to, float t) {
    // The remainder lies between -180 and 180, so from 350 to 10 the step is +20 rather than -340.
    // With t = 0.5 the result is 360; it is not wrapped back to 0.
    float delta = std::remainder(to - from, 360.0f);
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void Qel_MapManager::describe(eng::TypeBuilder<Qel_MapManager>& b) {
    using M = Qel_MapManager;
    b.field("Map", &M::Map)
        .field("playerPoint", &M::playerPoint)
        .field("Player", &M::Player)
        .field("GrayPanel", &M::GrayPanel)
        .field("materialFromLine", &M::materialFromLine)
        .field("Line", &M::Line)
        .field("ImagePlayer", &M::ImagePlayer)
        .field("ImageTarget", &M::ImageTarget)
        .field("SpriteDeadPlayer", &M::SpriteDeadPlayer)
        .field("MaskComponent", &M::MaskComponent)
        .field("Compas", &M::Compas)
        .field("isOpenedMap", &M::isOpenedMap)
        .field("gManager", &M::gManager)
        .field("cManager", &M::cManager)
        .field("pManager", &M::pManager)
        .field("currentDotPos", &M::currentDotPos)
        .field("currentPosMap", &M::currentPosMap)
        .field("generalDist", &M::generalDist)
        .field("curnumDot", &M::curnumDot)
        .field("numberDot", &M::numberDot)
        .field("FullMapControls", &M::FullMapControls)
        .operation("OpenMap", &M::OpenMap)
        .operation("CloseMap", &M::CloseMap)
        .operation("RePosMap", &M::RePosMap)
        .operation("ClearDotPath", &M::ClearDotPath)
        // The match manager centres the map from its own start step, after this one.
        .startOrder(-5);
}

// ---- Start and every frame ----

void Qel_MapManager::start() {
    // The toggle reads isOpenedMap at the moment of the press. Outside of a death, that flag
    // changes only when a routine has finished its wait.
    scene().system<player::FighterInputSystem>().setMapToggle(*this, [this] { isOpenedMap ? CloseMap() : OpenMap(); });
    cManager = scene().findComponent<Qel_CameraManager>();
    pManager = scene().findComponent<Qel_PathManager>();
    board_ = scene().findComponent<MatchBoard>();
    generalDist = BorderDistance();
    numberDot = DotIndex();
    // The point is put straight on the player's dot here; later frames only glide it, so without
    // this it would drift in from wherever the scene placed it.
    if (eng::Object* dot = Dot(numberDot)) {
        currentDotPos = dot->position().xy();
        if (playerPoint) playerPoint->setPosition({currentDotPos.x, currentDotPos.y, playerPoint->position().z});
    }
    // -1 means no dot has been recorded yet. A value set in the scene is kept.
    if (curnumDot == -1) curnumDot = numberDot;
    ApplyLook(1);
}

void Qel_MapManager::update() {
    // Death freezes the navigator: the point, compass and route are no longer updated from here
    // on.
    if (board() && board()->isPlayerDead) {
        ShowDeath();
        return;
    }
    FollowPlayer();
    // Runs after FollowPlayer, so the picture shows this frame's position and heading rather than
    // the last one's.
    if (ImagePlayer && playerPoint) {
        ImagePlayer->setPosition(playerPoint->position());
        ImagePlayer->setRotation(playerPoint->rotation());
    }
    eng::Object* target = pManager ? pManager->Target.get() : nullptr;
    if (ImageTarget && target) {
        ImageTarget->setPosition(target->position());
        // Only the image component is switched here. The object's own active state is left to the
        // code that creates or clears a route.
        if (auto* image = ImageTarget->getComponent<eng::Image>()) image->setEnabled(target->activeSelf());
    }
}

void Qel_MapManager::ShowDeath() {
    if (ImagePlayer) {
        if (auto* image = ImagePlayer->getComponent<eng::Image>()) {
            image->picture = SpriteDeadPlayer;
            image->color = {1, 0, 0, 1};
        }
        ImagePlayer->setRotation(0);
    }
    if (isOpenedMap) {
        // Starts the routine directly because CloseMap refuses once the player is dead. The flag
        // is lowered at once, not after the wait, or each following frame would start another
        // closing routine.
        startRoutine(CloseMapCorountine());
        isOpenedMap = false;
    }
}

// ---- The player's progress along the area ----

void Qel_MapManager::FollowPlayer() {
    // In a house, or before a match manager is set, the point, compass and route stay as they
    // were.
    if (!board() || board()->currentNameLevel == kHouseName) return;
    const int n = DotCount();
    numberDot = DotIndex();
    if (eng::Object* dot = Dot(numberDot)) currentDotPos = dot->position().xy();
    PlaceCompass(n);
    if (playerPoint) {
        eng::Vec3 p = playerPoint->position();
        eng::Vec2 gap = currentDotPos - p.xy();
        // Covers a share of the remaining gap equal to the frame time, so the point slows as it
        // nears the dot. The clamp stops a frame longer than a second from overshooting.
        eng::Vec2 moved = p.xy() + gap * std::clamp(frameTime(), 0.0f, 1.0f);
        playerPoint->setPosition({moved.x, moved.y, p.z});
        // The point's back faces the dot it heads for; on the dot itself it keeps its heading.
        eng::Vec2 v = moved - currentDotPos;
        if (std::hypot(v.x, v.y) > 0) {
            // Rotation 0 means heading up the map. With the dot straight above, v points down,
            // atan2 gives -90 and the result is 0; with the dot to the right, v points left, atan2
            // gives 180 and the result is 270.
            float wanted = std::atan2(v.y, v.x) * eng::kRadToDeg + 90;
            playerPoint->setRotation(turnTowards(playerPoint->rotation(), wanted, frameTime() * kTurnRate));
        }
    }
    if (!pManager || pManager->_dotCurrentKeys.empty()) return;
    // curnumDot is the dot the route was last adjusted for, so the route is edited once per dot
    // reached and not on every frame spent there.
    if (curnumDot != numberDot) {
        ShortenOrExtendRoute();
        curnumDot = numberDot;
    }
    if (!tutorial::finished()) return;
    // The route is finished once its last box is the current area. An empty chain counts as
    // finished too: a search that found no way still draws the start and end dots, and they are
    // removed here.
    const auto& chain = pManager->CurBox;
    if (chain.empty() || (chain.back() && chain.back()->name() == board()->currentNameLevel)) ClearDotPath();
}

// The player has reached another dot: a route through it loses that dot and everything behind it; a
// route elsewhere grows by one dot towards the player.
void Qel_MapManager::ShortenOrExtendRoute() {
    eng::Object* dot = Dot(numberDot);
    if (!dot) return;
    auto& keys = pManager->_dotCurrentKeys;
    const eng::Vec3 here = dot->position();
    // Keys run from the target to the player, so the search starts at the target's end. If a dot
    // was drawn twice, the copy nearer the target is found first and both go.
    auto on = std::find_if(keys.begin(), keys.end(), [&](const eng::Ref<eng::Object>& k) {
        return k && planeDistance(k->position(), here) < kSamePlace;
    });
    eng::LineRenderer* line = Line.get();
    if (on != keys.end()) {
        // Counted before the erase, which invalidates the iterators. With 8 keys and the match at
        // index 5, 3 copies are destroyed and 5 keys and line points remain.
        const int removed = static_cast<int>(keys.end() - on);
        for (auto it = on; it != keys.end(); ++it)
            if (*it) scene().destroy(**it);
        keys.erase(on, keys.end());
        if (line) line->setPositionCount(line->positionCount() - removed);
        return;
    }
    eng::Object* parent = pManager->DorCurrentPath.get();
    if (!parent) return;
    eng::Object& copy = scene().instantiate(*dot, here, dot->rotation(), parent);
    // Added at the back, the player's end of the list, with the line's new last point to match.
    keys.push_back(&copy);
    if (line) {
        line->setPositionCount(line->positionCount() + 1);
        line->setPosition(line->positionCount() - 1, copy.localPosition().xy());
    }
}

void Qel_MapManager::PlaceCompass(int dots) {
    eng::Object* mark = Compas ? Compas->child(0) : nullptr;
    auto* bar = Compas ? Compas->getComponent<eng::RectTransform>() : nullptr;
    if (!mark || !bar || dots <= 0) return;
    const float w = bar->size().x;
    eng::Vec3 p = mark->localPosition();
    // Measures from the bar's middle. On a bar 200 wide with 20 dots, dot 5 gives 10 * 5 - 100 =
    // -50, and the last dot, 19, gives 90.
    mark->setLocalPosition({w / static_cast<float>(dots) * static_cast<float>(numberDot) - w * 0.5f, p.y, p.z});
}

int Qel_MapManager::DotIndex() const {
    const int n = DotCount();
    if (n == 0 || !Player || !cManager || !cManager->borders[0] || generalDist <= 0) return 0;
    const float d = planeDistance(Player->position(), cManager->borders[0]->position());
    // With a border distance of 100 and 20 dots the spacing is 5. A player 12 away gives 2.4, so
    // dot 2; one 100 away gives 20, which the clamp brings down to 19, the last valid index.
    const float index = std::nearbyint(d / (generalDist / static_cast<float>(n)));  // halves to even
    return static_cast<int>(std::clamp(index, 0.0f, static_cast<float>(n - 1)));
}

// ---- The current area's box ----

// Asked several times a frame; the area changes only when the player travels.
eng::Object* Qel_MapManager::CurrentBox() const {
    if (!pManager || !board()) return nullptr;
    const std::string& area = board()->currentNameLevel;
    // The name check is what makes the remembered box expire: after a travel it no longer matches
    // and the list is searched again.
    if (eng::Object* known = currentBox_.get(); known && known->name() == area) return known;
    for (auto& box : pManager->ContainerBox)
        if (box && box->name() == area) {
            currentBox_ = box.get();
            return box.get();
        }
    return nullptr;
}

int Qel_MapManager::DotCount() const {
    eng::Object* box = CurrentBox();
    eng::Object* row = box ? box->child(0) : nullptr;
    return row ? static_cast<int>(row->children().size()) : 0;
}

eng::Object* Qel_MapManager::Dot(int i) const {
    eng::Object* box = CurrentBox();
    eng::Object* row = box ? box->child(0) : nullptr;
    return row && i >= 0 ? row->child(static_cast<size_t>(i)) : nullptr;
}

float Qel_MapManager::BorderDistance() const {
    if (!cManager || !cManager->borders[0] || !cManager->borders[1]) return 0;
    return planeDistance(cManager->borders[0]->position(), cManager->borders[1]->position());
}

// ---- Centring, route, opening and closing ----

void Qel_MapManager::RePosMap(std::string name) {
    // A house leaves the map's centre and generalDist at the values of the area outside.
    if (board() && board()->currentNameLevel == kHouseName) return;
    if (Map) {
        eng::Vec3 p = Map->localPosition();
        if (name.size() == 2 && name[0] >= 'A' && name[0] <= 'D' && name[1] >= '1' && name[1] <= '4') {
            // "C1" gives column 2 and row 0, so the map goes to (-85, -256). Any other form of
            // name leaves p at the map's present position.
            p.x = kColumnX[name[0] - 'A'];
            p.y = kRowY[name[1] - '1'];
            // The full map stays where it is; it takes the new centre when it closes.
            if (!isOpenedMap) Map->setLocalPosition(p);
        }
        currentPosMap = p.xy();
    }
    // DotIndex divides by this length, so the camera must already hold the new area's borders when
    // the map is centred.
    generalDist = BorderDistance();
}

// The line and target picture are hidden here because AllClear touches neither; it only destroys
// the dots and empties the lists.
void Qel_MapManager::ClearDotPath() {
    if (Line) Line->setEnabled(false);
    if (ImageTarget) ImageTarget->setActive(false);
    if (pManager) pManager->AllClear();
}

void Qel_MapManager::OpenMap() {
    if (board() && board()->isPlayerDead) return;
    startRoutine(OpenMapCorountine());
}

void Qel_MapManager::CloseMap() {
    if (board() && board()->isPlayerDead) return;
    startRoutine(CloseMapCorountine());
}

eng::Routine Qel_MapManager::OpenMapCorountine() {
    if (GrayPanel) GrayPanel->play("Close");
    co_await eng::WaitSeconds{kFoldSeconds};
    if (GrayPanel) GrayPanel->play("Open");
    if (Map) {
        // The map has to leave the mini frame before that frame is switched off below.
        Map->setParent(&object(), false);
        Map->setLocalPosition({0, 0, 0});
        Map->setLocalScale({1, 1, 0});
    }
    if (eng::Object* frame = object().child(0)) frame->setActive(false);
    if (FullMapControls) FullMapControls->setActive(true);
    isOpenedMap = true;
    ApplyLook(0);
    if (MaskComponent) MaskComponent->setEnabled(false);
}

eng::Routine Qel_MapManager::CloseMapCorountine() {
    if (GrayPanel) GrayPanel->play("Close");
    co_await eng::WaitSeconds{kFoldSeconds};
    if (GrayPanel) GrayPanel->play("Open");
    // The frame must stay this object's first child, and the map's holder the frame's first child;
    // both are found by position only.
    eng::Object* frame = object().child(0);
    if (Map && frame && frame->child(0)) {
        Map->setParent(frame->child(0), false);
        // Uses the centre recorded by RePosMap, so an area change made while the full map was open
        // takes effect now.
        Map->setLocalPosition({currentPosMap.x, currentPosMap.y, 0});
        Map->setLocalScale({kMiniScale, kMiniScale, 0});
    }
    if (frame) frame->setActive(true);
    if (FullMapControls) FullMapControls->setActive(false);
    ApplyLook(1);
    isOpenedMap = false;
    if (MaskComponent) MaskComponent->setEnabled(true);
}

// The index must be 0 for the full map or 1 for the mini map; it is not checked against the array.
void Qel_MapManager::ApplyLook(int index) {
    if (!Line) return;
    Line->color = materialFromLine[static_cast<size_t>(index)].color;
    Line->width = materialFromLine[static_cast<size_t>(index)].width;
}

ENG_REGISTER(Qel_MapManager)
