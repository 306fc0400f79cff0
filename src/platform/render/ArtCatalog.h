#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace eng {

// What the game knows of a picture without loading it: its file, its drawn size in pixels and its
// pivot (fraction of the size, origin top left, as art.json writes it).
struct ArtInfo {
    std::filesystem::path file;
    Vec2 size{64, 64};
    Vec2 pivot{0.5f, 0.5f};
    bool flag = false;  // a national flag from the system's flag set
};

// The art catalogue: assets/art/art.json plus the flags (picture name = ISO code, e.g. "us").
// Needs no display, so layout and sizes work the same when headless.
class ArtCatalog {
  public:
    // The catalogue of the engine's assets folder, read on first use.
    static ArtCatalog& shared();

    explicit ArtCatalog(std::filesystem::path artDir, std::filesystem::path flagDir = kFlagDir);

    // Null when the picture is neither in art.json nor a flag.
    const ArtInfo* find(const std::string& name) const;
    const ArtInfo* find(const Picture& p) const { return find(p.name); }
    // Why the picture cannot be drawn ("" when it can): unknown name, or its file is gone.
    std::string problem(const std::string& name) const;
    // Size in pixels, or `fallback` for an unknown picture.
    Vec2 pixelSize(const Picture& p, Vec2 fallback = {64, 64}) const;

    static constexpr const char* kFlagDir = "/usr/share/iso-flags-png-320x240";

  private:
    std::filesystem::path artDir_, flagDir_;
    std::map<std::string, ArtInfo, std::less<>> entries_;
    mutable std::map<std::string, ArtInfo, std::less<>> flags_;
};

}  // namespace eng
