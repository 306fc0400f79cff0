#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/Painter.h"

namespace eng {

// Keeps a frame's drawing calls, with a fingerprint of them, to paint them later into another
// painter. The window paints a frame only when its fingerprint differs from the last one painted
// (a still screen costs no pixels at all), and in software only the part of the screen where the
// calls differ from the last frame's (a glint on an idle menu costs a few pixels).
class RecordingPainter : public Painter {
  public:
    void clear(Color background) override;
    void mesh(const Picture& picture, const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
              Vec2 drawnPixels) override;
    void text(const TextDraw& t) override;
    void pushClip(Rect windowPixels) override;
    void popClip() override;

    // The calls so far, in order, into `painter`.
    void replay(Painter& painter) const;
    // Equal for two frames that draw the same calls with the same values.
    uint64_t fingerprint() const { return hash_; }
    // Where this frame's pixels can differ from those of `before` (window pixels), when both made the
    // same sequence of calls: a few rectangles apart from each other (a glint at the left, a pulse at
    // the right), none when the frames are the same; nothing at all when the calls differ and the whole
    // screen must be painted.
    static constexpr size_t kMostAreas = 6;
    std::optional<std::vector<Rect>> changedSince(const RecordingPainter& before) const;
    void reset();

  private:
    enum class Kind { Clear, Mesh, Text, PushClip, PopClip };
    struct Call {
        Kind kind;
        size_t index;      // into the list of its kind
        uint64_t hash;     // of the call's own values
        Rect bounds;       // the pixels it can touch (the whole screen for a clear)
    };
    void add(Kind kind, size_t index, Rect bounds);
    struct Mesh {
        Picture picture;
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
        Vec2 drawnPixels;
    };
    void mix(const void* data, size_t size);
    template <class T>
    void mixValue(const T& v) {
        mix(&v, sizeof v);
    }

    std::vector<Call> calls_;
    std::vector<Color> clears_;
    std::vector<Mesh> meshes_;
    std::vector<TextDraw> texts_;
    std::vector<Rect> clips_;
    uint64_t hash_ = 1469598103934665603ull;
    uint64_t callHash_ = 1469598103934665603ull;  // of the call being added
};

}  // namespace eng
