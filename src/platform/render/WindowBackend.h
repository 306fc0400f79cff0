#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/RecordingPainter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class GamepadReader;
class PictureLibrary;
class TextRenderer;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Redazev";
    // Keep a copy of every drawn frame so saveScreenshot can write the last one (for --screenshot).
    bool keepFrames = false;
    // The window's icon (SVG or PNG); none when empty or unreadable.
    std::filesystem::path icon;
};

// Why no game window can open on this machine ("no display found; ..."), or empty when one can: with
// neither an X nor a Wayland display, SDL would fall back to drawing into memory where nobody sees it.
std::string missingDisplay();

// "1280x720" -> {1280, 720}; false on anything else.
bool parseWindowSize(const std::string& text, int& width, int& height);

// The game window: an SDL window and renderer (accelerated, else software), the platform events
// turned into engine input, and the drawing of each frame. Throws std::runtime_error if SDL cannot
// open a window.
class WindowBackend : public FrameBackend {
  public:
    static constexpr int kMinimumWidth = 640, kMinimumHeight = 480;

    explicit WindowBackend(const WindowOptions& options = {});
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    void pumpEvents() override;
    void draw(Scene& scene) override;
    bool quitRequested() const override { return quit_; }
    bool saveScreenshot(const std::filesystem::path& file) override;

    void setFullscreen(bool on) override;
    bool fullscreen() const override { return fullscreen_; }
    bool visible() const override;
    bool focused() const override { return focused_; }
    double refreshRate() const override;
    void setKeepFrames(bool on);
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    void prepareAhead(Scene& scene, SDL_Surface* direct);
    void updateScreenSize();
    void handleKey(bool down, int keycode, bool repeat);
    int fingerPointer(long long fingerId, bool create);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<PictureLibrary> pictures_;
    std::unique_ptr<TextRenderer> texts_;
    SDL_Surface* lastFrame_ = nullptr;
    uint64_t nextAheadMs_ = 0;  // when hidden windows may next be painted ahead
    bool software_ = false;  // SDL's software renderer, drawing into the window's own surface
    bool quit_ = false;
    bool fullscreen_ = false;
    bool keepFrames_ = false;
    bool focused_ = true;
    // The last frame painted, to leave a still screen as it is.
    RecordingPainter recordings_[2];  // this frame's and the last one painted
    int current_ = 0;
    int paintedW_ = 0, paintedH_ = 0;
    bool repaint_ = true;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;
    std::unique_ptr<GamepadReader> gamepad_;
};

}  // namespace eng
