#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

class Qel_MapManager;

// Routes on the navigator map: from the player's box and dot to a target box and dot, over the boxes'
// neighbour lists. A search makes one greedy walk per neighbour of the start box, each walk heading
// for the neighbour nearest to the target and never reusing a box an earlier walk took; the shortest
// walk wins and is drawn as a line through copies of the dots it passes.
class Qel_PathManager : public eng::Component {
    ENG_COMPONENT(Qel_PathManager)
public:
    using Box = eng::Ref<eng::Object>;
    using Chain = std::vector<Box>;

    static void describe(eng::TypeBuilder<Qel_PathManager>& b);

    std::vector<Box> ContainerBox;
    eng::Ref<eng::LineRenderer> Line;
    Box BoxStart;
    eng::Ref<eng::Object> Player;
    eng::Ref<eng::Object> Target;
    eng::Ref<eng::Object> DorCurrentPath;
    Chain CurBox;
    eng::Ref<Qel_MapManager> mManager;
    Box curStartDot;
    Chain closeDot;
    std::vector<Chain> _allPath;
    std::vector<eng::Ref<eng::Object>> _dotKeys;
    std::vector<eng::Ref<eng::Object>> _dotCurrentKeys;
    eng::Ref<eng::Camera> mainCam;
    eng::Ref<eng::Object> startSyns;
    eng::Ref<eng::Object> endSyns;
    Box BoxEnd;

    void start() override;

    void CreatePlayerPos();
    // A whole route from the player to a point on the map (the tutorial's fixed targets).
    void TargetVectorPos(eng::Vec2 newPos);
    // Bound to a tap on the opened map.
    void CreateTarget();
    // A route from the player to the point last touched or clicked.
    void TargetPlayer();
    void AllClear();

    void FindPath();
    Box MinDistanceRang(const Box& box);
    bool isClosed(const Box& box) const;
    void BuildPath(const Chain& chain);
    void VSynsLine(const std::vector<eng::Ref<eng::Object>>& row, const eng::Ref<eng::Object>& start,
                   const eng::Ref<eng::Object>& end);
    eng::Ref<eng::Object> keyDotNext(const Box& oldBox, const Box& newBox) const;
    void BuildCurrentPath();

private:
    void RouteTo(eng::Vec3 point);
    // Whether the navigator map is opened, and its target icon, shown with every new target.
    bool mapOpened() const;
    void ShowImageTarget();
};
