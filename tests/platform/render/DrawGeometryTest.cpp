#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawGeometry.h"
#include "platform/ui/Image.h"
#include "platform/render/Painter.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/render/WorldQueue.h"

namespace eng {
namespace {

// Adds up half the absolute cross product of each triangle, so the winding does not matter.
// Overlapping triangles count twice, which is how a mesh that covers a spot more than once shows
// up as too large an area.
float area(const Mesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
             r = m.vertices[m.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

// Starts from an inside-out box that the first vertex corrects. An empty mesh would leave a width
// and height of about -2e9, so callers must skip it. Vertices that no index uses still count.
Rect bounds(const Mesh& m) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : m.vertices) {
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(ImageFill, GeometryCoversTheFilledShare) {
    const Rect r{0, 0, 100, 50};  // y up
    // Origin depends on the method: 0 and 1 are left and right for horizontal, bottom and top for
    // vertical, while radial uses 0 for bottom and 2 for top. The radial share is not a true
    // angle: an eighth ends exactly in the corner, giving the triangle 50 * 25 / 2 = 625, although
    // that corner lies about 63 degrees from straight down in this rectangle.
    struct Case {
        const char* method;
        float amount;
        int origin;
        bool clockwise;
        float area;
        Rect box;
    } cases[] = {
        {"horizontal", 0.25f, 0, true, 1250, {0, 0, 25, 50}},
        {"horizontal", 0.25f, 1, true, 1250, {75, 0, 25, 50}},
        {"vertical", 0.5f, 0, true, 2500, {0, 0, 100, 25}},
        {"vertical", 0.5f, 1, true, 2500, {0, 25, 100, 25}},
        {"radial", 0.25f, 0, true, 1250, {0, 0, 50, 25}},    // from the bottom, clockwise: towards the left
        {"radial", 0.25f, 0, false, 1250, {50, 0, 50, 25}},  // anticlockwise: towards the right
        {"radial", 0.5f, 2, true, 2500, {50, 0, 50, 50}},    // from the top, clockwise: the right half
        {"radial", 0.125f, 0, true, 625, {0, 0, 50, 25}},    // an eighth reaches the bottom left corner
        {"radial", 1.0f, 0, true, 5000, {0, 0, 100, 50}},
        {"radial", 0.0f, 0, true, 0, {}},
        {"horizontal", 1.7f, 0, true, 5000, {0, 0, 100, 50}},  // clamped
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.amount << " origin " << c.origin);
        Mesh m = Image::fillMesh(r, Color::white(), c.method, c.amount, c.origin, c.clockwise);
        EXPECT_NEAR(area(m), c.area, 0.5);
        // An empty fill has no box to compare, see bounds().
        if (c.area == 0) continue;
        Rect b = bounds(m);
        EXPECT_NEAR(b.x, c.box.x, 1e-3);
        EXPECT_NEAR(b.y, c.box.y, 1e-3);
        EXPECT_NEAR(b.w, c.box.w, 1e-3);
        EXPECT_NEAR(b.h, c.box.h, 1e-3);
        // Picture coordinates follow the geometry: u across, v down from the top.
        for (auto& v : m.vertices) {
            // The 100 and 50 are the size of r. A fill cuts the picture and does not squeeze it:
            // the quarter filled from the right starts at x = 75 and so at u = 0.75.
            EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-4);
            EXPECT_NEAR(v.uv.y, 1 - v.position.y / 50, 1e-4);
        }
    }
}

TEST(ImageFill, NineSliceKeepsCornersAtTheirSize) {
    // The border of 32 and the size 240 by 88 are in picture pixels. The nine pieces have four
    // vertices each and share none, hence 36.
    Mesh m = Image::slicedMesh({0, 0, 400, 100}, Color::white(), 32, {240, 88});
    ASSERT_EQ(m.vertices.size(), 36u);
    EXPECT_NEAR(area(m), 400 * 100, 0.5);
    // The bottom left corner piece: 32x32 pixels showing the picture's 32 px corner.
    EXPECT_NEAR(m.vertices[2].position.x, 32, 1e-4);
    // Vertex 2 is the inner corner of the bottom left piece. Its u is 32 / 240, about 0.133, and
    // its v, counted from the top, is 1 - 32 / 88, about 0.636.
    EXPECT_NEAR(m.vertices[2].uv.x, 32.f / 240, 1e-5);
    EXPECT_NEAR(m.vertices[2].uv.y, 1 - 32.f / 88, 1e-5);
    // A rectangle smaller than two borders shrinks the border instead of overlapping.
    EXPECT_NEAR(area(Image::slicedMesh({0, 0, 40, 40}, Color::white(), 32, {240, 88})), 1600, 0.5);
}

// A sliced bar fills by narrowing the rectangle its slices are laid over, so its ends stay round.
TEST(ImageFill, SlicedBarFillsByNarrowingItsRectangle) {
    const Rect r{10, 0, 200, 20};
    struct Case {
        const char* method;
        float amount;
        int origin;
        Rect box;
    } cases[] = {
        {"horizontal", 0.5f, 0, {10, 0, 100, 20}},
        {"horizontal", 0.25f, 1, {160, 0, 50, 20}},
        {"horizontal", 0.f, 0, {10, 0, 0, 20}},
        {"horizontal", 3.f, 0, {10, 0, 200, 20}},
        {"vertical", 0.5f, 0, {10, 0, 200, 20}},  // only a horizontal fill applies to a sliced picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.amount << " origin " << c.origin);
        const Rect b = Image::slicedFillRect(r, c.method, c.amount, c.origin);
        EXPECT_FLOAT_EQ(b.x, c.box.x);
        EXPECT_FLOAT_EQ(b.w, c.box.w);
        EXPECT_FLOAT_EQ(b.h, c.box.h);
    }
    // A fill narrower than its two corners stays a whole, smaller pill.
    EXPECT_NEAR(area(Image::slicedMesh(Image::slicedFillRect(r, "horizontal", 0.05f, 0), Color::white(), 12,
                                       {248, 24})),
                10 * 20, 0.5);
}

// A short bar or a pill of a round picture: the corners shrink alike, still showing the whole corner
// of the picture, and every piece drawn has picture pixels under it (a piece of no source width
// cannot be sampled).
TEST(ImageFill, NineSliceOfASmallRectangleScalesItsCornersAndNeverEmptiesTheMiddle) {
    struct Case {
        Rect rect;
        float border;
        Vec2 picture;
    } cases[] = {{{0, 0, 400, 62}, 44, {256, 256}}, {{0, 0, 140, 58}, 60, {120, 120}}, {{0, 0, 72, 72}, 60, {120, 120}}};
    for (const auto& c : cases) {
        Mesh m = Image::slicedMesh(c.rect, Color::white(), c.border, c.picture);
        EXPECT_NEAR(area(m), c.rect.w * c.rect.h, 0.5);
        for (size_t q = 0; q + 3 < m.vertices.size(); q += 4) {
            const auto &a = m.vertices[q], &b = m.vertices[q + 2];
            EXPECT_GT(std::fabs(b.uv.x - a.uv.x) * c.picture.x, 0.5f) << "piece " << q / 4;
            EXPECT_GT(std::fabs(b.uv.y - a.uv.y) * c.picture.y, 0.5f) << "piece " << q / 4;
        }
        // The corner shows the picture's corner, however small it is drawn.
        const float drawn = m.vertices[1].position.x - m.vertices[0].position.x;
        const float shown = (m.vertices[1].uv.x - m.vertices[0].uv.x) * c.picture.x;
        EXPECT_NEAR(drawn / shown, std::min({1.f, c.rect.w / (2 * shown), c.rect.h / (2 * shown)}), 0.02f);
    }
}

TEST(LineMesh, ThickPolylineHasTheWidthAlongEachSegment) {
    Mesh m = lineMesh({{0, 0}, {10, 0}, {10, 10}}, 2, Color::white());
    // Two segments make two quads of six indices each.
    EXPECT_EQ(m.indices.size(), 12u);
    EXPECT_NEAR(area(m), 2 * 10 + 2 * 10, 0.01);  // mitred corner: the two quads just meet
    // A single point has no segment and gives an empty mesh.
    EXPECT_TRUE(lineMesh({{1, 1}}, 2, Color::white()).indices.empty());
    // The last argument closes the line, adding a third segment from the end back to the start: 3
    // * 6 = 18.
    EXPECT_EQ(lineMesh({{0, 0}, {1, 0}, {1, 1}}, 0.1f, Color::white(), true).indices.size(), 18u);
}

// Keeps the picture name and the vertices of each mesh call; the same index in both vectors
// belongs to the same call. Other drawing is dropped.
struct RecordingPainter : Painter {
    std::vector<std::string> pictures;
    std::vector<std::vector<DrawVertex>> meshes;
    void clear(Color) override {}
    void mesh(const Picture& p, const std::vector<DrawVertex>& v, const std::vector<int>&, Vec2) override {
        pictures.push_back(p.name);
        meshes.push_back(v);
    }
    void text(const TextDraw&) override {}
    void pushClip(Rect) override {}
    void popClip() override {}
};

TEST(WorldQueue, SortsByOrderKeepingAddOrderAndMapsThroughTheCamera) {
    WorldQueue q;
    auto sprite = [&](const char* name, int order, Vec2 pos, Vec2 size) {
        SpriteDraw s;
        s.picture = {name};
        s.position = pos;
        s.size = size;
        q.sprite(DrawSpace::World, order, s);
    };
    // Order 5 is used twice, by b and then c, with a lower order added between them. A sort that
    // is not stable could swap the two and fail the test.
    sprite("b", 5, {0, 0}, {1, 1});
    sprite("a", -1, {0, 0}, {1, 1});
    sprite("c", 5, {0, 0}, {1, 1});
    sprite("flipped", 9, {2, 0}, {-2, 1});
    RecordingPainter p;
    // The mapping takes ten pixels to a unit and turns y over; the last argument carries the same
    // factor of ten.
    q.flush(
        p,
        [](Vec2 w) {
            return Vec2{w.x * 10, -w.y * 10};
        },
        10);
    EXPECT_EQ(p.pictures, (std::vector<std::string>{"a", "b", "c", "flipped"}));
    // Centre pivot: the unit square around the origin, y turned downwards by the mapping.
    EXPECT_NEAR(p.meshes[0][0].position.x, -5, 1e-4);
    // The first vertex is the bottom left corner, world (-0.5, -0.5), which maps to (-5, 5).
    EXPECT_NEAR(p.meshes[0][0].position.y, 5, 1e-4);
    // A negative width mirrors the picture about its pivot: the left edge of the picture is on the right.
    EXPECT_NEAR(p.meshes[3][0].position.x, 30, 1e-4);
    // The picture's left edge lies at 2 - (-2 / 2) = 3 units, thus 30 pixels, and still carries u
    // = 0.
    EXPECT_NEAR(p.meshes[3][0].uv.x, 0, 1e-4);
}

TEST(CameraView, ScreenAndWorldPointsConvertBothWays) {
    // The expected values below depend on this size, so it has to be set before the camera is
    // asked for anything.
    setScreenSize({1280, 720});
    Scene scene("T", 0);
    Object& o = scene.createObject("Cam");
    auto& cam = o.addComponent<Camera>();
    cam.orthographicSize = 5;
    o.setPosition({3, 1, -10});
    // The orthographic size is half the view height in units; the width follows from the screen's
    // shape: 5 * 1280 / 720, about 8.89.
    EXPECT_NEAR(cam.halfWidth(), 5 * 1280.f / 720, 1e-4);
    Vec2 w = cam.screenToWorld({0, 0});  // top left
    EXPECT_NEAR(w.x, 3 - cam.halfWidth(), 1e-4);
    // Screen y runs downwards, so the top edge is the camera's y plus the half height, 1 + 5.
    EXPECT_NEAR(w.y, 6, 1e-4);
    Vec2 back = cam.worldToScreen({4, 0});
    Vec2 again = cam.screenToWorld(back);
    EXPECT_NEAR(again.x, 4, 1e-4);
    EXPECT_NEAR(again.y, 0, 1e-4);
    EXPECT_NEAR(cam.worldToPixels({3, 1}).x, 640, 1e-3);
    // 720 pixels show 2 * 5 units.
    EXPECT_NEAR(cam.pixelsPerUnit(), 72, 1e-4);
}

TEST(TextWrap, BreaksAtSpacesBetweenCjkCharactersAndInsideLongWords) {
    auto width = [](std::string_view s) { return 10.f * static_cast<float>(utf8Length(s)); };
    struct Case {
        const char* text;
        float max;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world foo", 60, {"hello", "world", "foo"}},
        {"hello world", 200, {"hello world"}},
        {"得到奖励得到", 40, {"得到奖励", "得到"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"one\ntwo three", 50, {"one", "two", "three"}},
        {"no limit at all", 0, {"no limit at all"}},
        // A stop or a closing bracket never starts a line, an opening one never ends it.
        {"得到奖励。得到", 40, {"得到奖", "励。得到"}},
        {"得到奖励，得", 40, {"得到奖", "励，得"}},
        {"得到奖「励」", 40, {"得到奖", "「励」"}},
    };
    for (auto& c : cases) EXPECT_EQ(wrapLines(c.text, c.max, width), c.lines) << c.text;
}

TEST(TextWrap, Utf8CutsNeverSplitACharacter) {
    EXPECT_EQ(utf8Length("a得到"), 3u);
    // The limit is in characters, not bytes: two characters here take four bytes.
    EXPECT_EQ(utf8Truncate("a得到奖", 2), "a得");
    std::string s = "x奖";
    utf8PopBack(s);
    EXPECT_EQ(s, "x");
    utf8PopBack(s);
    // The string is already empty here, and popping must leave it so.
    utf8PopBack(s);
    EXPECT_EQ(s, "");
}

}  // namespace
}  // namespace eng
