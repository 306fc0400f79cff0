/*
 * Maps picture names to their file, size and pivot without opening any image. The constructor
 * loads the entries of art.json once, while flags are found on disk at their first lookup and
 * remembered. The other queries go through find(), so they agree on what is known.
 */
#include "platform/render/ArtCatalog.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"

namespace eng {

ArtCatalog& ArtCatalog::shared() {
    static ArtCatalog catalog(engine().assetsDir() / "art");
    return catalog;
}

ArtCatalog::ArtCatalog(std::filesystem::path artDir, std::filesystem::path flagDir)
    : artDir_(std::move(artDir)), flagDir_(std::move(flagDir)) {
    std::string why;
    const auto text = readFileText(artDir_ / "art.json", &why);
    if (!text) {
        log().warn("art: cannot read " + (artDir_ / "art.json").string() + " (" + why +
                   "); only flags can be drawn");
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which fails the is_object()
    // test below like any other wrong document.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        log().warn("art: " + (artDir_ / "art.json").string() + " is not a JSON object; only flags can be drawn");
        return;
    }
    for (auto& [name, e] : doc.items()) {
        if (!e.is_object() || !e.contains("file")) continue;
        ArtInfo info;
        info.file = artDir_ / e["file"].get<std::string>();
        info.size = {e.value("w", 64.f), e.value("h", 64.f)};
        if (e.contains("pivot") && e["pivot"].is_array() && e["pivot"].size() == 2)
            info.pivot = {e["pivot"][0].get<float>(), e["pivot"][1].get<float>()};
        entries_.emplace(name, std::move(info));
    }
}

// Entries of art.json win over flags of the same name. Names with a slash or dot are turned down
// before a path is built, so a lookup stays inside flagDir_. A miss is not remembered and asks the
// disk again next time.
const ArtInfo* ArtCatalog::find(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (auto it = entries_.find(name); it != entries_.end()) return &it->second;
    if (auto it = flags_.find(name); it != flags_.end()) return &it->second;
    // Flags are looked up lazily: only a name that is a file of the flag set counts.
    // The set's longest names (regions, "_earth_pernefeldt") are 17 letters.
    if (name.size() > 32 || name.find('/') != std::string::npos || name.find('.') != std::string::npos)
        return nullptr;
    auto file = flagDir_ / (name + ".png");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    ArtInfo info;
    info.file = file;
    info.size = {320, 240};
    info.flag = true;
    // Map nodes do not move on insertion, so pointers handed out earlier stay valid as more flags
    // are added.
    return &flags_.emplace(name, std::move(info)).first->second;
}

std::string ArtCatalog::problem(const std::string& name) const {
    const ArtInfo* info = find(name);
    if (!info) return "is not in art.json and not a flag";
    std::error_code ec;
    // Checked on the disk at each call, because find() does not look whether an art.json entry's
    // file exists.
    if (!std::filesystem::is_regular_file(info->file, ec)) return "has no file (" + info->file.string() + ")";
    return {};
}

Vec2 ArtCatalog::pixelSize(const Picture& p, Vec2 fallback) const {
    const ArtInfo* info = find(p);
    return info ? info->size : fallback;
}

}  // namespace eng
