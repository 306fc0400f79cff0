#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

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
};

// "1280x720" -> {1280, 720}; false on anything else.
bool parseWindowSize(const std::string& text, int& width, int& height);

// The game window: an SDL window and renderer (accelerated, else software), the platform events
// turned into engine input, and the drawing of each frame. Throws std::runtime_error if SDL cannot
// open a window.
class WindowBackend : public FrameBackend {
  public:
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
    void setKeepFrames(bool on);
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    void updateScreenSize();
    void handleKey(bool down, int keycode, bool repeat);
    int fingerPointer(long long fingerId, bool create);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<PictureLibrary> pictures_;
    std::unique_ptr<TextRenderer> texts_;
    SDL_Surface* lastFrame_ = nullptr;
    bool software_ = false;  // SDL's software renderer, drawing into the window's own surface
    bool quit_ = false;
    bool fullscreen_ = false;
    bool keepFrames_ = false;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;
    std::unique_ptr<GamepadReader> gamepad_;
};

}  // namespace eng
