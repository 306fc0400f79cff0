/*
 * Stores each picture as one file, a fixed header followed by the pixel bytes, named by content
 * hash and size. A read trusts nothing in the file: header fields, length and checksum must all
 * agree before the bytes are unpacked into a new surface, and a mismatch counts as a miss. A write
 * packs the pixels, saves them under a temporary name and renames it into place. It then adds to a
 * running total under the mutex, and trimming starts when that total is unknown or over the limit.
 */
#include "platform/render/PictureDiskCache.h"

#include <SDL.h>

#if defined(REDAZEV_ZSTD)
#include <zstd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/render/PixelCanvas.h"

namespace eng {

namespace {
// Compared on every read, so changing these bytes turns all existing files into misses. Do that
// whenever Header or the packing changes meaning.
constexpr char kMagic[4] = {'R', 'Z', 'P', '3'};
constexpr char kExtension[] = ".zpx";
enum Packing : uint32_t { kRaw = 0, kZstd = 1 };

// Written and read as raw memory, so field order, padding and the machine's byte order are the
// file format.
struct Header {
    char magic[4];
    uint32_t width, height;
    uint32_t packing;
    uint64_t content;
    uint64_t packedBytes;
    uint64_t check;  // of the packed bytes
};

// A check of a file's bytes: four independent 64-bit lanes, so it runs at about the speed memory is read.
uint64_t checksum(const void* data, size_t size) {
    constexpr uint64_t kPrime = 0x100000001B3ull, kMix = 0x9E3779B97F4A7C15ull;
    auto* p = static_cast<const unsigned char*>(data);
    // The size seeds the first lane, so inputs of different lengths start from different states.
    uint64_t lane[4] = {kMix ^ size, kMix + 1, kMix + 2, kMix + 3};
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * kPrime;
        }
    uint64_t h = lane[0];
    // Bytes left after the last full 32 go in one at a time: of 70 bytes, 64 pass through the
    // lanes and 6 through here.
    for (; i < size; ++i) h = (h ^ p[i]) * kPrime;
    for (int k = 1; k < 4; ++k) h = (h ^ (lane[k] >> 29) ^ lane[k]) * kMix;
    return h;
}

bool unpack(const Header& head, const std::vector<char>& packed, SDL_Surface& into) {
    const size_t bytes = static_cast<size_t>(into.w) * static_cast<size_t>(into.h) * 4;
    if (head.packing == kRaw) {
        // The copy below takes `bytes` from the buffer, so a shorter one would be read past its
        // end.
        if (packed.size() != bytes) return false;
        std::memcpy(into.pixels, packed.data(), bytes);
        return true;
    }
#if defined(REDAZEV_ZSTD)
    if (head.packing == kZstd) {
        const size_t got = ZSTD_decompress(into.pixels, bytes, packed.data(), packed.size());
        // A valid frame that unpacks to fewer bytes would leave part of the surface unfilled, so
        // it is refused too.
        return !ZSTD_isError(got) && got == bytes;
    }
#endif
    // A packing this build cannot undo lands here, such as a zstd file in a build without zstd.
    return false;
}
}  // namespace

PictureDiskCache::PictureDiskCache(std::filesystem::path dir, uint64_t limitBytes)
    : dir_(std::move(dir)), limit_(limitBytes) {}

std::filesystem::path PictureDiskCache::fileFor(uint64_t content, int w, int h) const {
    char leaf[64];
    // Content 0xab at 64x32 gives "00000000000000ab-64x32.zpx". The hash is padded to 16 digits.
    std::snprintf(leaf, sizeof leaf, "%016llx-%dx%d%s", static_cast<unsigned long long>(content), w, h, kExtension);
    return dir_ / leaf;
}

SDL_Surface* PictureDiskCache::read(uint64_t content, int w, int h) {
    if (dir_.empty() || w <= 0 || h <= 0) return nullptr;
    const auto file = fileFor(content, w, h);
    std::ifstream in(file, std::ios::binary);
    Header head{};
    if (!in || !in.read(reinterpret_cast<char*>(&head), sizeof head)) return nullptr;
    // The packedBytes bound comes before the allocation, so a damaged header cannot ask for a huge
    // buffer. At 64x32 it allows 8192 + 4096 = 12288 bytes; the margin covers data that grows
    // slightly when compressed.
    if (std::memcmp(head.magic, kMagic, 4) != 0 || head.width != static_cast<uint32_t>(w) ||
        head.height != static_cast<uint32_t>(h) || head.content != content ||
        head.packedBytes > static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4 + 4096)
        return nullptr;
    std::vector<char> packed(head.packedBytes);
    // The peek must meet the end of the file, so trailing bytes also make it a miss.
    if (!in.read(packed.data(), static_cast<std::streamsize>(packed.size())) ||
        in.peek() != std::char_traits<char>::eof() || checksum(packed.data(), packed.size()) != head.check)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picturePixelFormat());
    // Rows are stored without gaps and unpacked as one block, which fits only a surface whose
    // pitch is exactly w * 4.
    if (!s || s->pitch != w * 4 || !unpack(head, packed, *s)) {
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    std::error_code ec;  // marks the file as used, for the least-recently-used trim
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    return s;
}

void PictureDiskCache::write(uint64_t content, const SDL_Surface& pixels) {
    if (dir_.empty() || pixels.w <= 0 || pixels.h <= 0 || pixels.pitch != pixels.w * 4) return;
    const size_t bytes = static_cast<size_t>(pixels.w) * static_cast<size_t>(pixels.h) * 4;
    Header head{};
    std::memcpy(head.magic, kMagic, 4);
    head.width = static_cast<uint32_t>(pixels.w);
    head.height = static_cast<uint32_t>(pixels.h);
    head.content = content;
    std::vector<char> packed;
#if defined(REDAZEV_ZSTD)
    packed.resize(ZSTD_compressBound(bytes));
    const size_t got = ZSTD_compress(packed.data(), packed.size(), pixels.pixels, bytes, 1);
    if (ZSTD_isError(got)) return;
    packed.resize(got);
    head.packing = kZstd;
#else
    packed.assign(static_cast<const char*>(pixels.pixels), static_cast<const char*>(pixels.pixels) + bytes);
    head.packing = kRaw;
#endif
    head.packedBytes = packed.size();
    head.check = checksum(packed.data(), packed.size());

    // Written under a temporary name and renamed, so a reader never sees half a file.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const auto file = fileFor(content, pixels.w, pixels.h);
    auto temp = file;
    // The address of a local differs between threads writing at once, so they do not share a
    // temporary file. The changed extension also makes trim() pass over it.
    temp += ".tmp" + std::to_string(reinterpret_cast<uintptr_t>(&packed));
    {
        // This block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    // Only the total and the trim are guarded; packing and file writing run outside the lock.
    std::lock_guard lock(mutex_);
    // The total starts at -1, so the first write goes straight to trim(), which counts the folder.
    // Replacing a file adds its size again until the next count.
    if (total_ >= 0) total_ += static_cast<int64_t>(sizeof head + packed.size());
    if (total_ < 0 || total_ > static_cast<int64_t>(limit_)) trim();
}

uint64_t PictureDiskCache::sizeOnDisk() const {
    uint64_t total = 0;
    // With the error code, a missing folder yields an empty listing and a size of 0 instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
        if (entry.is_regular_file(ec)) total += entry.file_size(ec);
    return total;
}

// Call with mutex_ held, since it sets total_. It recounts the folder even when nothing has to go.
void PictureDiskCache::trim() {
    struct File {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        uint64_t bytes;
    };
    std::vector<File> files;
    int64_t total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const auto& path = entry.path();
        const uint64_t bytes = entry.file_size(ec);
        // Files of an older cache layout are never read again.
        if (path.extension() != kExtension) {
            if (path.extension() == ".px") std::filesystem::remove(path, ec);
            continue;
        }
        files.push_back({path, entry.last_write_time(ec), bytes});
        total += static_cast<int64_t>(bytes);
    }
    if (total > static_cast<int64_t>(limit_)) {
        std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
        // Down to nine tenths of the limit, so the next few writes do not trim again at once.
        const int64_t goal = static_cast<int64_t>(limit_ / 10 * 9);
        for (const File& f : files) {
            if (total <= goal) break;
            // Only a file really removed is subtracted, so one that cannot be deleted stays in the
            // total.
            if (std::filesystem::remove(f.path, ec)) total -= static_cast<int64_t>(f.bytes);
        }
    }
    total_ = total;
}

}  // namespace eng
