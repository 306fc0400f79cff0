#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Picture.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include "platform/anim/Animator.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Mask.h"

class Qel_CameraManager;
struct MatchBoard;
class Qel_PathManager;

// How the route line looks on one of the two maps: its colour and its width in map pixels.
struct LineLook {
    eng::Color color = eng::Color::white();
    float width = 6;
};

namespace eng {
template <>
struct FieldCodec<LineLook> : PlainCodec<LineLook> {
    static constexpr const char* kName = "line look";
    static void load(LineLook& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) throw ctx.error("expected {\"color\": ..., \"width\": ...}");
        for (auto& [key, value] : j.items()) {
            if (key == "color") FieldCodec<Color>::load(v.color, value, ctx);
            else if (key == "width") FieldCodec<float>::load(v.width, value, ctx);
            else throw ctx.error("unknown key " + key);
        }
    }
    static nlohmann::json dump(const LineLook& v, const DumpContext& ctx) {
        return {{"color", FieldCodec<Color>::dump(v.color, ctx)}, {"width", dumpNumber(v.width)}};
    }
};
}  // namespace eng

// The navigator of the battle screen: a mini map centred on the player's area that opens into the
// full map. The player's point glides along the dots of the current area as the fighter walks, a
// compass bar shows how far along the area the fighter is, and the drawn route loses the dots the
// player reaches and grows back when the player strays from it.
class Qel_MapManager : public eng::Component {
    ENG_COMPONENT(Qel_MapManager)
public:
    static void describe(eng::TypeBuilder<Qel_MapManager>& b);

    eng::Ref<eng::Object> Map;
    eng::Ref<eng::Object> playerPoint;
    eng::Ref<eng::Object> Player;
    eng::Ref<eng::Animator> GrayPanel;
    std::array<LineLook, 2> materialFromLine;  // 0 the full map, 1 the mini map
    eng::Ref<eng::LineRenderer> Line;
    eng::Ref<eng::Object> ImagePlayer;
    eng::Ref<eng::Object> ImageTarget;
    eng::Picture SpriteDeadPlayer;
    eng::Ref<eng::Mask> MaskComponent;
    eng::Ref<eng::Object> Compas;
    bool isOpenedMap = false;
    eng::Ref<eng::Component> gManager;  // the match manager
    eng::Ref<Qel_CameraManager> cManager;
    eng::Ref<Qel_PathManager> pManager;
    eng::Vec2 currentDotPos;
    eng::Vec2 currentPosMap;
    float generalDist = 0;
    int curnumDot = -1;
    int numberDot = 0;
    // scene: what only the full map shows (its own close button), hidden with the mini map.
    eng::Ref<eng::Object> FullMapControls;

    void start() override;
    void update() override;

    // Bound to the map's buttons.
    void OpenMap();
    void CloseMap();
    // Centres the mini map on an area.
    void RePosMap(std::string name);
    // Removes the route and the target.
    void ClearDotPath();

    // The dot of the current area's box where the player stands; 0 with no box or borders.
    int DotIndex() const;

private:
    // The match as the navigator reads it: the board of the manager that holds this map (null
    // while no match manager has taken the map as its own).
    MatchBoard* board() const { return gManager ? board_ : nullptr; }
    MatchBoard* board_ = nullptr;
    mutable eng::Ref<eng::Object> currentBox_;  // the box last found for the current area
    void FollowPlayer();
    void ShortenOrExtendRoute();
    void PlaceCompass(int dots);
    void ShowDeath();
    eng::Object* CurrentBox() const;
    eng::Object* Dot(int i) const;
    int DotCount() const;
    float BorderDistance() const;
    void ApplyLook(int index);
    eng::Routine OpenMapCorountine();
    eng::Routine CloseMapCorountine();
};
