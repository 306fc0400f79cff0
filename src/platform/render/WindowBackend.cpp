#include "platform/render/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Platform.h"
#include "platform/input/GamepadReader.h"
#include "platform/render/RecordingPainter.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/PixelCanvas.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlPainter.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextRenderer.h"
#include "platform/ui/UiSystem.h"

namespace eng {

// The trailing %c catches leftover text: "1280x720" converts three fields and passes, "1280x720p"
// converts four and fails. The outputs are written only on success, so callers can pass variables
// already holding defaults.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    // Both limits are inclusive: 64 and 16384 are accepted.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

namespace {
// Takes x and y as fractions of the window, and clamping keeps a drag that leaves the window at
// its edge.
InputEvent pointerEvent(InputEvent::Kind kind, int pointer, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.pointer = pointer;
    e.x = clamp01(x);
    e.y = clamp01(y);
    return e;
}

InputEvent keyEvent(InputEvent::Kind kind, std::string key) {
    InputEvent e;
    e.kind = kind;
    e.key = std::move(key);
    return e;
}

// Whether the renderer draws through OpenGL on a software rasterizer (llvmpipe and its kin): SDL's own
// software renderer is several times faster there.
bool openGlInSoftware(SDL_Renderer* renderer) {
    // If any query here fails, the answer is false and the accelerated renderer stays.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    // Comparing six characters also matches the "opengles" and "opengles2" drivers.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* raw = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!raw) return false;
    const char* name = reinterpret_cast<const char*>(raw);
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software") ||
           std::strstr(name, "SWR");
}

// Whether the machine has a graphics device OpenGL could run on: a DRM render node or NVIDIA's own
// device. Without one, OpenGL can only run in software, so trying it (about 0.1 s of start-up for
// nothing) is skipped.
[[maybe_unused]] bool graphicsDevice() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// SDL's drivers that draw where no one can see: picked only when there is no display at all.
bool invisibleDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                    std::strcmp(name, "evdev") == 0);
}

void setIcon(SDL_Window* window, const std::filesystem::path& file) {
    if (file.empty()) return;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return;
    constexpr int kIconPixels = 128;
    SDL_Surface* icon = file.extension() == ".svg" ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels)
                                                   : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    // Present straight to the window's own framebuffer rather than through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::string missingDisplay() {
    constexpr const char* kNoDisplay = "no display found; use --headless to run without a window";
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return {};  // the user's choice stands
#if defined(__linux__)
    // Without an X or a Wayland display only a console's own screen is left: asking the desktop
    // drivers would only have their libraries complain.
    auto set = [](const char* name) { return SDL_getenv(name) && *SDL_getenv(name); };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        return kNoDisplay;
    }
    const bool invisible = invisibleDriver(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return invisible ? kNoDisplay : std::string();
}

WindowBackend::WindowBackend(const WindowOptions& options) : keepFrames_(options.keepFrames) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // A page drawing in software gets a framebuffer of the window's size in CSS pixels: its canvas
    // keeps that size too, and the browser scales it to the screen's.
    if (const char* driver = SDL_getenv("SDL_RENDER_DRIVER"); kBrowser && driver && std::strcmp(driver, "software") == 0)
        flags &= ~SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    // Below this the menu's texts would shrink past reading (the UI scales to fit the whole screen).
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    setIcon(window_, options.icon);
    fullscreen_ = options.fullscreen;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const bool driverChosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;  // the user's choice stands
#if defined(__linux__)
    const bool tryAccelerated = driverChosen || graphicsDevice();
#else
    const bool tryAccelerated = true;
#endif
    if (tryAccelerated) renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (renderer_ && !driverChosen && openGlInSoftware(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = softwareRenderer(window_);
    }
    if (!renderer_) renderer_ = softwareRenderer(window_);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    // In software the painter copies pictures into the window itself, so they keep their pixels.
    pictures_ = std::make_unique<PictureLibrary>(renderer_, ArtCatalog::shared(),
                                                 PictureLibrary::defaultCacheDir(), software_);
    pictures_->loadInBackground(!keepFrames_);
    texts_ = std::make_unique<TextRenderer>(renderer_, FontSet::fromAssets(engine().assetsDir()), software_);
    texts_->spreadOverFrames(!keepFrames_);
    gamepad_ = std::make_unique<GamepadReader>(engine().input());
    SDL_StartTextInput();
    updateScreenSize();
}

// A frame kept for a screenshot shows every picture it asks for.
void WindowBackend::setKeepFrames(bool on) {
    keepFrames_ = on;
    pictures_->loadInBackground(!on);
    texts_->spreadOverFrames(!on);
}

// The text and picture objects were given the renderer, so they are released before it, and the
// renderer before its window. Members would otherwise be destroyed only after this body, when the
// renderer is already gone.
WindowBackend::~WindowBackend() {
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
    gamepad_.reset();
    texts_.reset();
    pictures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowBackend::updateScreenSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        pictures_->fitBudgetTo(w, h);
    }
}

// The flag follows only a switch SDL accepted, so F11 keeps toggling from the real state.
void WindowBackend::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    updateScreenSize();
}

// Maps SDL's finger ids to small pointer numbers. An unknown finger gets a number only when
// `create` is set; otherwise the result is -1, which callers filter out with p > 0.
int WindowBackend::fingerPointer(long long fingerId, bool create) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // the lowest free finger number; the mouse is 0
    // With 1 and 3 in use, 1 is found taken, 2 is free, and the break leaves before the loop's
    // increment, so the new finger becomes 2.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, p] : fingers_) taken = taken || p == id;
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

void WindowBackend::handleKey(bool down, int keycode, bool repeat) {
    Input& in = engine().input();
    std::string name =
        keycode == SDLK_AC_BACK ? std::string("escape") : keyName(keycode);  // the platform back key
    if (down && repeat) {
        // Held backspace keeps deleting in a text field; other repeats are not new presses.
        if (name == "backspace") {
            in.push(keyEvent(InputEvent::Kind::KeyUp, name));
            in.push(keyEvent(InputEvent::Kind::KeyDown, name));
        }
        return;
    }
    // Paste arrives as typed text, so every text field takes it the same way.
    SDL_Keymod mod = SDL_GetModState();
    bool paste = (keycode == SDLK_v && (mod & KMOD_CTRL)) || (keycode == SDLK_INSERT && (mod & KMOD_SHIFT));
    if (down && paste && SDL_HasClipboardText()) {
        if (char* clip = SDL_GetClipboardText()) {
            std::string key = std::string("text:") + clip;
            SDL_free(clip);
            in.push(keyEvent(InputEvent::Kind::KeyDown, key));
            in.push(keyEvent(InputEvent::Kind::KeyUp, key));
        }
    }
    in.push(keyEvent(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, name));
}

void WindowBackend::pumpEvents() {
    Input& in = engine().input();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    auto fx = [&](int x) { return static_cast<float>(x) / static_cast<float>(ww > 0 ? ww : 1); };
    auto fy = [&](int y) { return static_cast<float>(y) / static_cast<float>(wh > 0 ? wh : 1); };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                    updateScreenSize();
                    SDL_GetWindowSize(window_, &ww, &wh);
                }
                // Followed from the events, so a window that never had the focus (no window
                // manager) counts as focused until it is told otherwise.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                    ev.window.event == SDL_WINDOWEVENT_SHOWN)
                    repaint_ = true;
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                handleKey(ev.type == SDL_KEYDOWN, ev.key.keysym.sym, ev.key.repeat != 0);
                break;
            case SDL_TEXTINPUT: {
                std::string key = std::string("text:") + ev.text.text;
                in.push(keyEvent(InputEvent::Kind::KeyDown, key));
                in.push(keyEvent(InputEvent::Kind::KeyUp, key));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
                in.push(pointerEvent(mouseDown_ ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                                     0, fx(ev.button.x), fy(ev.button.y)));
                break;
            case SDL_MOUSEWHEEL: {
                float dy = static_cast<float>(ev.wheel.y);
                if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                in.pushWheel(dy);
                break;
            }
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                in.push(pointerEvent(InputEvent::Kind::PointerMove, 0, fx(ev.motion.x), fy(ev.motion.y)));
                break;
            case SDL_FINGERDOWN:
                in.push(pointerEvent(InputEvent::Kind::PointerDown, fingerPointer(ev.tfinger.fingerId, true),
                                     ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (int p = fingerPointer(ev.tfinger.fingerId, false); p > 0)
                    in.push(pointerEvent(InputEvent::Kind::PointerMove, p, ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (int p = fingerPointer(ev.tfinger.fingerId, false); p > 0) {
                    in.push(pointerEvent(InputEvent::Kind::PointerUp, p, ev.tfinger.x, ev.tfinger.y));
                    fingers_.erase(ev.tfinger.fingerId);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                gamepad_->handleEvent(ev);
                break;
            default:
                break;
        }
    }
    gamepad_->update();
}

void WindowBackend::draw(Scene& scene) {
    updateScreenSize();
    SDL_Surface* direct = nullptr;
    if (software_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        direct = SDL_GetWindowSurface(window_);
        if (direct && (direct->w != w || direct->h != h)) direct = nullptr;
    }
    // The frame is recorded first. One that draws what the window shows already is not painted again;
    // in software, only the part where it differs from the last one painted is (the glints and pulses
    // of an idle menu cost a few pixels, not the whole screen).
    RecordingPainter& frame = recordings_[current_];
    const RecordingPainter& last = recordings_[1 - current_];
    frame.reset();
    renderScene(scene, frame);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // A picture drawn late replaces its stand-in; a text left for later is drawn.
    if (pictures_->loadsArrived() || texts_->deferred()) repaint_ = true;
    std::optional<std::vector<Rect>> areas;  // none: the whole window
    if (!repaint_ && ow == paintedW_ && oh == paintedH_) {
        areas = frame.changedSince(last);
        if (areas && areas->empty()) return;
        // Only a software surface keeps its pixels between frames; a renderer's buffers are swapped.
        if (!direct || !PixelCanvas::suits(direct)) areas.reset();
    }
    repaint_ = false;
    paintedW_ = ow;
    paintedH_ = oh;
    current_ = 1 - current_;
    if (areas) {
        for (const Rect& a : *areas) {
            SdlPainter painter(renderer_, *pictures_, *texts_, direct);
            painter.limitTo(a);
            frame.replay(painter);
        }
    } else {
        SdlPainter painter(renderer_, *pictures_, *texts_, direct);
        frame.replay(painter);
    }
    prepareAhead(scene, direct);
    texts_->endFrame();
    pictures_->endFrame();
    if (keepFrames_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (!lastFrame_ || lastFrame_->w != w || lastFrame_->h != h) {
            if (lastFrame_) SDL_FreeSurface(lastFrame_);
            lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        if (lastFrame_)
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels,
                                 lastFrame_->pitch);
    }
    if (areas) {
        std::vector<SDL_Rect> rects;
        for (const Rect& a : *areas) {
            const int x0 = std::max(0, static_cast<int>(std::floor(a.x)));
            const int y0 = std::max(0, static_cast<int>(std::floor(a.y)));
            const int x1 = std::min(ow, static_cast<int>(std::ceil(a.x + a.w)));
            const int y1 = std::min(oh, static_cast<int>(std::ceil(a.y + a.h)));
            if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        SDL_RenderFlush(renderer_);
        if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    SDL_RenderPresent(renderer_);
}

// What hidden windows about to be shown will draw is made in the frames before (behind a fade), so
// the frame that shows them has it all at hand.
void WindowBackend::prepareAhead(Scene& scene, SDL_Surface* direct) {
    // A pass every few hundredths of a second is enough: most of what it asks for is made by the
    // picture workers meanwhile, and the frames behind a fade are full ones already.
    constexpr uint64_t kAheadEveryMs = 25;
    constexpr double kAheadTextSeconds = 0.001;
    UiSystem* ui = scene.findSystem<UiSystem>();
    const uint64_t now = SDL_GetTicks64();
    if (!ui || now < nextAheadMs_) return;
    nextAheadMs_ = now + kAheadEveryMs;
    texts_->limitFrameTo(texts_->secondsThisFrame() + kAheadTextSeconds);
    const size_t missed = pictures_->misses() + texts_->deferrals();
    SdlPainter painter(renderer_, *pictures_, *texts_, direct);
    painter.prepareOnly();
    if (ui->drawAhead(painter) && pictures_->misses() + texts_->deferrals() == missed) ui->preparedAll();
}

bool WindowBackend::visible() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

double WindowBackend::refreshRate() const {
    // The software renderer does not wait for the display, whatever the display says.
    if (software_) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Writes the most recently kept frame, which stays available after keeping is turned off.
bool WindowBackend::saveScreenshot(const std::filesystem::path& file) {
    if (!lastFrame_) {
        std::fprintf(stderr, "screenshot: no frame was kept (turn on keepFrames before drawing)\n");
        return false;
    }
    if (IMG_SavePNG(lastFrame_, file.c_str()) != 0) {
        std::fprintf(stderr, "screenshot: cannot write %s: %s\n", file.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
