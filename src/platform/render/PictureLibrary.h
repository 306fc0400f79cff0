#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class ArtCatalog;

// Textures of pictures by name for one SDL renderer. Vector art is rasterised at about the size it is
// drawn, in steps of powers of two of its nominal size, so zooming does not reload every frame.
// A picture that cannot be found or read gives null (the painter then draws a magenta box) and is
// reported once.
class PictureLibrary {
  public:
    PictureLibrary(SDL_Renderer* renderer, const ArtCatalog& catalog);
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    SDL_Texture* texture(const Picture& picture, Vec2 drawnPixels = {});
    size_t cachedCount() const { return textures_.size(); }

    // The size step for a drawing of `drawn` pixels of a picture whose nominal size is `nominal`.
    static float sizeStep(Vec2 nominal, Vec2 drawn);

  private:
    SDL_Texture* load(const std::string& name, float step);
    SDL_Renderer* renderer_;
    const ArtCatalog& catalog_;
    std::map<std::pair<std::string, float>, SDL_Texture*> textures_;
    std::set<std::string> reported_;
};

}  // namespace eng
