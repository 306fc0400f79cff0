/*
 * Turns a point on the map into a drawn route. The boxes and dots nearest to the player and to the
 * point become the two ends, several greedy walks look for a chain of neighbouring boxes between
 * them, and the shortest chain is spelled out dot by dot. Copies of those dots and the line's
 * points are then laid from the target back to the player. CreatePlayerPos must run before
 * RouteTo, because it empties the lists that the search and the dot building append to.
 */
#include "navigation/Qel_PathManager.h"

#include <algorithm>
#include <cmath>

#include "navigation/Qel_MapManager.h"
#include "navigation/Qel_NeighborManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "profile/Qel_GlobalData.h"
#include "tutorial/TutorialGate.h"

namespace {

// A walk's stand-in for a box already taken: a fixed distance, so a taken box nearer than this to the
// target can still be the nearest one, and the walk then ends there.
constexpr float kTakenDistance = 100;

float planeDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Boxes are compared by exact position, so two objects on one spot count as the same box. A null
// matches nothing, not even another null.
bool sameBox(const eng::Object* a, const eng::Object* b) {
    if (!a || !b) return false;
    eng::Vec3 pa = a->position(), pb = b->position();
    return pa.x == pb.x && pa.y == pb.y && pa.z == pb.z;
}

// The entry nearest to `point` in the plane; the earliest one on a tie.
template <class List>
eng::Object* nearest(const List& list, eng::Vec3 point) {
    // Stays null for an empty list or one with only null entries, so callers must expect no
    // result.
    eng::Object* best = nullptr;
    float bestD = 0;
    for (auto& r : list) {
        eng::Object* o = r.get();
        if (!o) continue;
        float d = planeDistance(o->position(), point);
        if (!best || d < bestD) {
            best = o;
            bestD = d;
        }
    }
    return best;
}

const std::vector<eng::Ref<eng::Object>>& dotsOf(const eng::Object* box) {
    // A shared empty list lets the function return a reference that stays valid when there is no
    // box or component.
    static const std::vector<eng::Ref<eng::Object>> none;
    auto* n = box ? box->getComponent<Qel_NeighborManager>() : nullptr;
    return n ? n->allDot : none;
}

const std::vector<eng::Ref<eng::Object>>& neighboursOf(const eng::Object* box) {
    static const std::vector<eng::Ref<eng::Object>> none;
    auto* n = box ? box->getComponent<Qel_NeighborManager>() : nullptr;
    return n ? n->Neighbor : none;
}

}  // namespace

void Qel_PathManager::describe(eng::TypeBuilder<Qel_PathManager>& b) {
    using P = Qel_PathManager;
    b.field("ContainerBox", &P::ContainerBox)
        .field("Line", &P::Line)
        .field("BoxStart", &P::BoxStart)
        .field("Player", &P::Player)
        .field("Target", &P::Target)
        .field("DorCurrentPath", &P::DorCurrentPath)
        .field("CurBox", &P::CurBox)
        .field("mManager", &P::mManager)
        .field("curStartDot", &P::curStartDot)
        .field("closeDot", &P::closeDot)
        .field("_dotKeys", &P::_dotKeys)
        .field("_dotCurrentKeys", &P::_dotCurrentKeys)
        .field("mainCam", &P::mainCam)
        .field("startSyns", &P::startSyns)
        .field("endSyns", &P::endSyns)
        .field("BoxEnd", &P::BoxEnd)
        .operation("CreateTarget", &P::CreateTarget)
        .operation("AllClear", &P::AllClear);
}

void Qel_PathManager::start() {
    if (eng::Object* cam = scene().findWithTag("MainCamera")) mainCam = cam->getComponent<eng::Camera>();
    mManager = scene().findComponent<Qel_MapManager>();
}

// ---- Start and target ----

void Qel_PathManager::CreatePlayerPos() {
    eng::Vec3 p = Player ? Player->position() : eng::Vec3{};
    BoxStart = curStartDot = nearest(ContainerBox, p);
    startSyns = nearest(dotsOf(BoxStart.get()), p);
    // Must come before the push below, since it empties _dotKeys. The start box and start dot set
    // above are not touched by it.
    AllClear();
    if (Target) Target->setActive(false);
    if (Line) Line->setEnabled(false);
    _dotKeys.push_back(startSyns);
}

void Qel_PathManager::TargetVectorPos(eng::Vec2 newPos) {
    CreatePlayerPos();
    RouteTo({newPos.x, newPos.y, 0});
    ShowImageTarget();
}

void Qel_PathManager::CreateTarget() {
    if (!mapOpened() || tutorial::guidedMatch()) return;
    CreatePlayerPos();
    TargetPlayer();
    ShowImageTarget();
}

// Brings back the picture that ClearDotPath hides. The map manager moves it onto Target each
// frame.
void Qel_PathManager::ShowImageTarget() {
    if (mManager && mManager->ImageTarget) mManager->ImageTarget->setActive(true);
}

void Qel_PathManager::TargetPlayer() {
    if (!mainCam) return;
    eng::Vec2 w = mainCam->screenToWorld(eng::engine().input().lastPointer());
    eng::log().write("(" + std::to_string(w.x) + ", " + std::to_string(w.y) + ", 0)");
    RouteTo({w.x, w.y, 0});
}

void Qel_PathManager::RouteTo(eng::Vec3 point) {
    BoxEnd = nearest(ContainerBox, point);
    endSyns = nearest(dotsOf(BoxEnd.get()), point);
    FindPath();
    // The walks along a row stop short of their last dot, so the end dot is added here once the
    // chain is built.
    _dotKeys.push_back(endSyns);
    if (Target && endSyns) {
        Target->setActive(true);
        eng::Vec3 e = endSyns->position();
        Target->setPosition({e.x, e.y, Player ? Player->position().z : 0});
    }
    BuildCurrentPath();
}

// With no map manager the map counts as closed, and CreateTarget then does nothing.
bool Qel_PathManager::mapOpened() const {
    return mManager && mManager->isOpenedMap;
}

// ---- Search ----

void Qel_PathManager::FindPath() {
    // One walk per neighbour of the start box. closeDot is kept between walks, so each later walk
    // is pushed onto boxes the earlier ones did not take.
    const size_t walks = neighboursOf(BoxStart.get()).size();
    for (size_t i = 0; i < walks; ++i) {
        Box current = curStartDot;
        closeDot.push_back(current);
        _allPath.emplace_back();
        while (true) {
            _allPath.back().push_back(current);
            if (sameBox(current.get(), BoxEnd.get())) break;
            Box next = MinDistanceRang(current);
            if (!next) {
                // A dead end drops the chain, but its boxes stay closed for the walks that follow.
                _allPath.pop_back();
                break;
            }
            // The end box is never closed here, so more than one walk can reach it.
            if (!sameBox(next.get(), BoxEnd.get())) closeDot.push_back(next);
            current = next;
        }
    }
    if (_allPath.empty()) return;
    size_t best = 0;
    // Counts boxes, not distance. Chains of 5, 3 and 4 boxes give index 1, and on a tie the
    // earlier walk wins.
    for (size_t i = 1; i < _allPath.size(); ++i)
        if (_allPath[i].size() < _allPath[best].size()) best = i;
    CurBox = _allPath[best];
    BuildPath(CurBox);
}

Qel_PathManager::Box Qel_PathManager::MinDistanceRang(const Box& box) {
    const auto& near = neighboursOf(box.get());
    std::vector<float> dist;
    for (auto& n : near)
        dist.push_back(n && BoxEnd ? planeDistance(n->position(), BoxEnd->position()) : kTakenDistance);
    // With neighbours at 40, 70 and 90 and the first taken, 40 becomes 100 and the one at 70 is
    // returned. With 30, 60 and 150 and the first two taken, both become 100, the third try picks
    // a taken box again, and the result is null.
    for (size_t attempt = 0; attempt < near.size(); ++attempt) {
        size_t pick = static_cast<size_t>(std::min_element(dist.begin(), dist.end()) - dist.begin());
        if (!near[pick] || isClosed(near[pick])) {
            dist[pick] = kTakenDistance;
            continue;
        }
        return near[pick];
    }
    return nullptr;
}

bool Qel_PathManager::isClosed(const Box& box) const {
    return std::any_of(closeDot.begin(), closeDot.end(), [&](const Box& c) { return sameBox(c.get(), box.get()); });
}

// ---- Dots of the route ----

Qel_PathManager::Box Qel_PathManager::keyDotNext(const Box& oldBox, const Box& newBox) const {
    if (!newBox) return nullptr;
    return nearest(dotsOf(oldBox.get()), newBox->position());
}

void Qel_PathManager::VSynsLine(const std::vector<eng::Ref<eng::Object>>& row, const eng::Ref<eng::Object>& start,
                                const eng::Ref<eng::Object>& end) {
    auto at = [&](const eng::Ref<eng::Object>& d) {
        return static_cast<long>(std::find(row.begin(), row.end(), d) - row.begin());
    };
    long a = at(start), b = at(end);
    long n = static_cast<long>(row.size());
    if (a >= n || b >= n) return;  // a dot of another row: nothing to walk
    // Works in both directions and leaves out the end dot: from 2 to 5 it adds 2, 3, 4, from 5 to
    // 2 it adds 5, 4, 3, and equal indices add nothing.
    for (long i = a; i != b; i += a < b ? 1 : -1) _dotKeys.push_back(row[static_cast<size_t>(i)]);
}

void Qel_PathManager::BuildPath(const Chain& chain) {
    const size_t n = chain.size();
    if (n == 0) return;
    if (n == 1) {
        VSynsLine(dotsOf(chain[0].get()), startSyns, endSyns);
    } else {
        VSynsLine(dotsOf(chain[0].get()), startSyns, keyDotNext(chain[0], chain[1]));
        for (size_t k = 1; k < n; ++k) {
            Box entry = keyDotNext(chain[k], chain[k - 1]);
            // The exit dot of the previous box, which the walk along that box left out, is added
            // before the entry dot of this one.
            _dotKeys.push_back(keyDotNext(chain[k - 1], chain[k]));
            _dotKeys.push_back(entry);
            VSynsLine(dotsOf(chain[k].get()), entry, k + 1 < n ? keyDotNext(chain[k], chain[k + 1]) : endSyns);
        }
    }
    eng::log().write("Path complite | " + (chain.back() ? chain.back()->name() : std::string()));
}

// ---- Drawing and clearing ----

void Qel_PathManager::BuildCurrentPath() {
    if (Line) Line->setEnabled(true);
    // Goes backwards so that the target's dot comes first and the player's last. The map manager
    // relies on this when it removes or adds dots at the back.
    for (auto it = _dotKeys.rbegin(); it != _dotKeys.rend(); ++it) {
        eng::Object* dot = it->get();
        if (!dot || !DorCurrentPath) continue;
        eng::Object& copy = scene().instantiate(*dot, dot->position(), dot->rotation(), DorCurrentPath.get());
        _dotCurrentKeys.push_back(&copy);
    }
    if (!Line) return;
    Line->setPositionCount(static_cast<int>(_dotCurrentKeys.size()));
    for (size_t i = 0; i < _dotCurrentKeys.size(); ++i)
        Line->setPosition(static_cast<int>(i), _dotCurrentKeys[i]->localPosition().xy());
}

// Destroys everything under DorCurrentPath, so that object must hold nothing but route dots. The
// copies and the list pointing at them have to go together.
void Qel_PathManager::AllClear() {
    if (DorCurrentPath)
        for (auto& child : DorCurrentPath->children()) scene().destroy(*child);
    closeDot.clear();
    _allPath.clear();
    _dotKeys.clear();
    _dotCurrentKeys.clear();
    CurBox.clear();
}

ENG_REGISTER(Qel_PathManager)
