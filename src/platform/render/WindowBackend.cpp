#include "platform/render/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Platform.h"
#include "platform/input/GamepadReader.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/render/ArtCatalog.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlPainter.h"
#include "platform/ui/TextRenderer.h"

namespace eng {

bool parseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

namespace {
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
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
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

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    // Present straight to the window's own framebuffer rather than through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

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
    texts_ = std::make_unique<TextRenderer>(renderer_, TextRenderer::kDefaultFont, software_);
    gamepad_ = std::make_unique<GamepadReader>(engine().input());
    SDL_StartTextInput();
    updateScreenSize();
}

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
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0)
        setScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

void WindowBackend::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    updateScreenSize();
}

int WindowBackend::fingerPointer(long long fingerId, bool create) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // the lowest free finger number; the mouse is 0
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
    if (down && keycode == SDLK_F11) setFullscreen(!fullscreen_);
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
    {
        SdlPainter painter(renderer_, *pictures_, *texts_, direct);
        renderScene(scene, painter);
    }
    texts_->endFrame();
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
    SDL_RenderPresent(renderer_);
}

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
