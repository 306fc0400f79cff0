#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>

struct SDL_Surface;

namespace eng {

// Rasterised pictures kept on disk between runs, keyed by the source file's content and the size.
// Files are compressed and bounded in total: past the limit the least recently used go first (a read
// marks a file used). The folder may be wiped at any time, even while the game runs: a missing,
// damaged or foreign file is a miss, and the next write makes the folder again. Safe to use from
// several threads.
class PictureDiskCache {
  public:
    static constexpr uint64_t kDefaultLimit = 64ull << 20;

    // `dir` empty: nothing is kept.
    explicit PictureDiskCache(std::filesystem::path dir, uint64_t limitBytes = kDefaultLimit);

    // A 32-bit ARGB surface of w x h, or null when the cache has none (the caller frees it).
    SDL_Surface* read(uint64_t content, int w, int h);
    void write(uint64_t content, const SDL_Surface& pixels);
    // The bytes the cache's files take now.
    uint64_t sizeOnDisk() const;
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path fileFor(uint64_t content, int w, int h) const;
    void trim();  // drops the least recently used files until the total is under the limit

    std::filesystem::path dir_;
    uint64_t limit_;
    std::mutex mutex_;
    int64_t total_ = -1;  // bytes on disk as last counted plus what was written since; -1 unknown
};

}  // namespace eng
