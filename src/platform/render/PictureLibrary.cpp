#include "platform/render/PictureLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/ArtCatalog.h"

namespace eng {

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, const ArtCatalog& catalog)
    : renderer_(renderer), catalog_(catalog) {}

PictureLibrary::~PictureLibrary() {
    for (auto& [key, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
}

float PictureLibrary::sizeStep(Vec2 nominal, Vec2 drawn) {
    if (nominal.x <= 0 || nominal.y <= 0 || (drawn.x <= 0 && drawn.y <= 0)) return 1;
    float need = std::max(drawn.x / nominal.x, drawn.y / nominal.y);
    float step = std::exp2(std::ceil(std::log2(std::max(need, 1e-3f))));
    return std::clamp(step, 0.25f, 8.f);
}

SDL_Texture* PictureLibrary::texture(const Picture& picture, Vec2 drawnPixels) {
    if (picture.empty()) return nullptr;
    const ArtInfo* info = catalog_.find(picture);
    bool vector = info && info->file.extension() == ".svg";
    float step = vector ? sizeStep(info->size, drawnPixels) : 1;
    auto key = std::make_pair(picture.name, step);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Texture* tex = load(picture.name, step);
    textures_[key] = tex;
    return tex;
}

SDL_Texture* PictureLibrary::load(const std::string& name, float step) {
    const ArtInfo* info = catalog_.find(name);
    auto report = [&](const std::string& why) {
        if (reported_.insert(name).second)
            std::fprintf(stderr, "picture \"%s\": %s\n", name.c_str(), why.c_str());
        return nullptr;
    };
    if (!info) return report("not in art.json and not a flag");
    SDL_Surface* surface = nullptr;
    if (info->file.extension() == ".svg") {
        SDL_RWops* rw = SDL_RWFromFile(info->file.c_str(), "rb");
        if (!rw) return report("cannot open " + info->file.string());
        int w = std::max(1, static_cast<int>(std::lround(info->size.x * step)));
        int h = std::max(1, static_cast<int>(std::lround(info->size.y * step)));
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        surface = IMG_Load(info->file.c_str());
    }
    if (!surface) return report(std::string("cannot read ") + info->file.string() + ": " + IMG_GetError());
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!tex) return report(std::string("cannot make a texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

}  // namespace eng
