// The picture library on a small art folder of its own: what is made, reused, filled and kept, in
// memory and on disk.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "platform/render/ArtCatalog.h"
#include "platform/render/PictureDiskCache.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/PixelCanvas.h"
#include "platform/render/PixelImage.h"

namespace {

namespace fs = std::filesystem;
using eng::PictureLibrary;
using eng::PixelImage;

constexpr const char* kTwoShapes =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32' viewBox='0 0 64 32'>"
    "<rect width='64' height='32' fill='#204080'/><circle cx='32' cy='16' r='10' fill='#ffcc00'/></svg>";
constexpr const char* kOneColour =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='10' viewBox='0 0 40 10'>"
    "<rect width='40' height='10' fill='#ffffff'/></svg>";

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

class PictureLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("redazev-pictures-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "art");
        write("art/shapes.svg", kTwoShapes);
        write("art/white.svg", kOneColour);
        writeBitmap("art/stripes.png", 48, 36, false);
        writeBitmap("art/plain.png", 20, 20, true);
        writeGradient("art/gradient.png", 40, 40);
        write("art/art.json",
              R"({"shapes": {"file": "shapes.svg", "w": 64, "h": 32}, "white": {"file": "white.svg", "w": 40, "h": 10},
                  "stripes": {"file": "stripes.png", "w": 48, "h": 36}, "plain": {"file": "plain.png", "w": 20, "h": 20},
                  "gradient": {"file": "gradient.png", "w": 40, "h": 40}})");
        catalog_ = std::make_unique<eng::ArtCatalog>(dir_ / "art", dir_ / "no-flags");
    }
    void TearDown() override {
        catalog_.reset();
        fs::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    void writeBitmap(const std::string& name, int w, int h, bool plain) {
        std::unique_ptr<SDL_Surface, SurfaceFree> s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                    plain ? 0xFF336699u : (x / 4 % 2 ? 0xFFFF0000u : 0xFF0000FFu);
        ASSERT_EQ(IMG_SavePNG(s.get(), (dir_ / name).c_str()), 0);
    }
    // Each row one colour, darker down the picture, with a border of another colour (a panel).
    void writeGradient(const std::string& name, int w, int h) {
        std::unique_ptr<SDL_Surface, SurfaceFree> s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t shade = static_cast<uint32_t>(255 - y * 4);
                static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                    x < 4 || x >= w - 4 ? 0xFF203040u : 0xFF000000u | shade << 16 | shade << 8 | 0x80u;
            }
        ASSERT_EQ(IMG_SavePNG(s.get(), (dir_ / name).c_str()), 0);
    }
    PictureLibrary library(bool withDisk = true) {
        return PictureLibrary(nullptr, *catalog_, withDisk ? dir_ / "cache" : fs::path{}, true);
    }

    fs::path dir_;
    std::unique_ptr<eng::ArtCatalog> catalog_;
};

TEST_F(PictureLibraryTest, SizesWithinTwoPixelsShareOneImage) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    lib.loadInBackground(false);
    struct Case {
        const char* picture;
        eng::Vec2 first, second;
        bool shared;
    } cases[] = {
        {"shapes", {128, 64}, {129, 63}, true},
        {"shapes", {128, 64}, {130, 66}, true},
        {"shapes", {128, 64}, {131, 64}, false},
        {"stripes", {96, 72}, {97, 72}, true},
        {"stripes", {96, 72}, {48, 36}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.second.x));
        PixelImage* a = lib.image({c.picture}, c.first);
        PixelImage* b = lib.image({c.picture}, c.second);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a == b, c.shared);
        EXPECT_EQ(b->width(), static_cast<int>(c.shared ? c.first.x : c.second.x));
    }
}

TEST_F(PictureLibraryTest, APictureOfOneColourIsAFillNeverRasterisedAtSize) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    lib.loadInBackground(false);
    for (const char* name : {"white", "plain"}) {
        SCOPED_TRACE(name);
        PixelImage* big = lib.image({name}, {4000, 1000});
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(big->uniform());
        EXPECT_EQ(big->width() * big->height(), 1);
        EXPECT_EQ(lib.image({name}, {17, 3}), big);
    }
    EXPECT_EQ(lib.image({"white"}, {4000, 1000})->colour(), 0xFFFFFFFFu);
    EXPECT_EQ(lib.image({"plain"}, {5, 5})->colour(), 0xFF336699u);
    EXPECT_FALSE(lib.image({"shapes"}, {64, 32})->uniform());
}

TEST_F(PictureLibraryTest, ABitmapIsDecodedOnceForAllItsSizes) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    lib.loadInBackground(false);
    for (int w : {48, 60, 72, 90, 24}) ASSERT_NE(lib.image({"stripes"}, {float(w), float(w) * 0.75f}), nullptr);
    EXPECT_EQ(lib.decodes(), 1u);
    EXPECT_EQ(lib.cachedCount(), 5u);
}

TEST_F(PictureLibraryTest, AStretchedPieceIsKeptFromItsSecondDrawing) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    lib.loadInBackground(false);
    PixelImage* stripes = lib.image({"stripes"}, {48, 36});
    ASSERT_NE(stripes, nullptr);
    const eng::PixelRect part{4, 4, 16, 16};
    EXPECT_EQ(lib.piece(*stripes, part, 160, 80, false, false), nullptr);  // once: maybe an animation's
    lib.endFrame();
    PixelImage* kept = lib.piece(*stripes, part, 160, 80, false, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->width(), 160);
    EXPECT_EQ(kept->height(), 80);
    EXPECT_EQ(lib.piece(*stripes, part, 160, 80, false, false), kept);
    // The same stretch drawn straight gives the same picture as the piece kept.
    std::unique_ptr<SDL_Surface, SurfaceFree> direct(SDL_CreateRGBSurfaceWithFormat(0, 160, 80, 32, SDL_PIXELFORMAT_ARGB8888));
    eng::PixelCanvas(direct.get()).copy(*stripes, part, {0, 0, 160, 80}, false, false, {}, false);
    int off = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            const uint32_t a = kept->row(y)[x], b = static_cast<uint32_t*>(direct->pixels)[y * direct->pitch / 4 + x];
            for (int shift : {0, 8, 16, 24}) off = std::max(off, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
        }
    EXPECT_LE(off, 3);
    // A part of one colour is a fill at any size.
    PixelImage* flatPart = nullptr;
    for (int i = 0; i < 2; ++i) flatPart = lib.piece(*stripes, {0, 0, 4, 36}, 900, 900, false, false);
    ASSERT_NE(flatPart, nullptr);
    EXPECT_TRUE(flatPart->uniform());
}

// A window opening at a high frame rate draws its panel at each size for a few frames; those sizes
// never come back, and must not fill the budget.
TEST_F(PictureLibraryTest, AnOpeningsPiecesGoAndTheSettledOneStays) {
    constexpr size_t kBudget = 4u << 20;
    PictureLibrary lib(nullptr, *catalog_, {}, true, kBudget);
    lib.loadInBackground(false);
    PixelImage* stripes = lib.image({"stripes"}, {48, 36});
    ASSERT_NE(stripes, nullptr);
    const eng::PixelRect part{4, 4, 16, 16};
    auto draw = [&](int w, int frames) {
        PixelImage* got = nullptr;
        for (int i = 0; i < frames; ++i) {
            got = lib.piece(*stripes, part, w, w / 2, false, false);
            lib.endFrame();
        }
        return got;
    };
    size_t most = 0;
    for (int w = 100; w < 400; w += 4) {
        ASSERT_NE(draw(w, 3), nullptr);
        most = std::max(most, lib.bytesHeld());
    }
    EXPECT_LE(most, kBudget / 8 + 400u * 200 * 4 + 48 * 36 * 4) << "an opening's sizes fill an eighth at most";
    // Settled: drawn for long enough to stay once the window is hidden.
    PixelImage* settled = draw(400, 40);
    SDL_Delay(300);
    draw(400, 2);
    ASSERT_NE(settled, nullptr);
    for (int i = 0; i < 40; ++i) lib.endFrame();  // the window hidden: nothing of it drawn
    EXPECT_EQ(lib.piece(*stripes, part, 400, 200, false, false), settled);
    EXPECT_EQ(lib.piece(*stripes, part, 396, 198, false, false), nullptr) << "an opening's size is forgotten";
    EXPECT_LE(lib.bytesHeld(), 400u * 200 * 4 + 48 * 36 * 4);
}

// A part whose rows are each of one colour (a panel's gradient centre) is kept as one column and
// drawn across, looking as the stretched part does.
TEST_F(PictureLibraryTest, AGradientPartIsOneColumnDrawnAsItsStretch) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    lib.loadInBackground(false);
    PixelImage* panel = lib.image({"gradient"}, {40, 40});
    ASSERT_NE(panel, nullptr);
    const eng::PixelRect centre{4, 6, 32, 28}, withBorder{0, 6, 40, 28};
    PixelImage* column = nullptr;
    for (int i = 0; i < 2; ++i) column = lib.piece(*panel, centre, 300, 120, false, false);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->width(), 1);
    EXPECT_EQ(column->height(), 120);
    PixelImage* bordered = nullptr;
    for (int i = 0; i < 2; ++i) bordered = lib.piece(*panel, withBorder, 300, 120, false, false);
    ASSERT_NE(bordered, nullptr);
    EXPECT_EQ(bordered->width(), 300) << "rows of several colours are kept whole";
    auto drawn = [](const PixelImage& image, eng::PixelRect src, bool flipX) {
        std::unique_ptr<SDL_Surface, SurfaceFree> s(SDL_CreateRGBSurfaceWithFormat(0, 320, 140, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(s.get(), nullptr, 0xFF000000u);
        eng::PixelCanvas(s.get()).copy(image, src, {10, 10, 300, 120}, flipX, false, {255, 255, 255, 200}, true);
        return s;
    };
    for (bool flipX : {false, true}) {
        SCOPED_TRACE(flipX ? "mirrored" : "as it is");
        auto fromColumn = drawn(*column, {0, 0, 1, 120}, flipX), fromPart = drawn(*panel, centre, flipX);
        int off = 0;
        for (int i = 0; i < 320 * 140; ++i) {
            const uint32_t a = static_cast<uint32_t*>(fromColumn->pixels)[i], b = static_cast<uint32_t*>(fromPart->pixels)[i];
            for (int shift : {0, 8, 16, 24}) off = std::max(off, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
        }
        EXPECT_LE(off, 3);
    }
}

// A bitmap drawn at its own size is its decoded pixels; a mirrored drawing must not turn them round,
// and a size made from them later must not see them turned either.
TEST_F(PictureLibraryTest, ABitmapsOwnPixelsAreSharedNeverMirrored) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    lib.loadInBackground(false);
    PixelImage* plain = lib.image({"stripes"}, {48, 36});
    PixelImage* mirrored = lib.image({"stripes"}, {48, 36}, PictureLibrary::kFlipX);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(plain->row(0)[0], 0xFF0000FFu);
    EXPECT_EQ(mirrored->row(0)[0], plain->row(0)[47]);
    EXPECT_NE(mirrored->row(0)[0], plain->row(0)[0]);
    PixelImage* larger = lib.image({"stripes"}, {96, 72});
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->row(0)[0], 0xFF0000FFu);
    EXPECT_EQ(lib.decodes(), 1u);
}

TEST_F(PictureLibraryTest, TheBudgetDropsWhatWasNotDrawnLately) {
    PictureLibrary lib(nullptr, *catalog_, {}, true, 200 * 100 * 4 * 3);
    lib.loadInBackground(false);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(lib.image({"shapes"}, {float(100 + 10 * i), float(50 + 5 * i)}), nullptr);
        lib.endFrame();
        EXPECT_LE(lib.bytesHeld(), size_t{200 * 100 * 4 * 3}) << "after frame " << i;
    }
    // What is drawn in a frame is never dropped at its end, whatever the budget.
    PixelImage* a = lib.image({"shapes"}, {400, 200});
    PixelImage* b = lib.image({"shapes"}, {380, 190});
    lib.endFrame();
    EXPECT_EQ(lib.image({"shapes"}, {400, 200}), a);
    EXPECT_EQ(lib.image({"shapes"}, {380, 190}), b);
}

TEST_F(PictureLibraryTest, ABackgroundLoadShowsWhenDone) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    PixelImage* shown = lib.image({"shapes"}, {1000, 500});  // large: loaded in the background
    ASSERT_NE(shown, nullptr);
    for (int i = 0; i < 500 && shown->width() != 1000; ++i) {
        SDL_Delay(2);
        lib.endFrame();
        shown = lib.image({"shapes"}, {1000, 500});
    }
    EXPECT_EQ(shown->width(), 1000);
    EXPECT_EQ(shown->height(), 500);
    EXPECT_FALSE(shown->uniform());
}

// With the workers, a frame never waits: a picture's first frame gets a stand-in, its file's facts and
// pixels arrive a few frames later, a bitmap's other sizes come from its kept pixels, and a stretched
// piece is made once its size has been drawn for a moment.
TEST_F(PictureLibraryTest, WithWorkersNothingIsMadeInTheFrameThatAsks) {
    PictureLibrary lib(nullptr, *catalog_, {}, true);
    auto wait = [&](auto ready) {
        for (int i = 0; i < 1000 && !ready(); ++i) {
            SDL_Delay(2);
            lib.endFrame();
        }
    };
    PixelImage* first = lib.image({"stripes"}, {96, 72});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 1);  // nothing shows meanwhile
    PixelImage* stripes = nullptr;
    wait([&] { return (stripes = lib.image({"stripes"}, {96, 72}))->width() == 96; });
    ASSERT_EQ(stripes->width(), 96);
    PixelImage* other = nullptr;
    wait([&] { return (other = lib.image({"stripes"}, {24, 18}))->width() == 24; });
    EXPECT_EQ(other->height(), 18);
    EXPECT_EQ(lib.decodes(), 1u);  // the second size from the decoded pixels kept

    const eng::PixelRect part{4, 4, 16, 16};
    EXPECT_EQ(lib.piece(*stripes, part, 160, 80, false, false), nullptr);
    PixelImage* piece = nullptr;
    wait([&] {
        lib.image({"stripes"}, {96, 72});  // drawn every frame, so it stays
        return (piece = lib.piece(*stripes, part, 160, 80, false, false)) != nullptr;
    });
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->width(), 160);
    EXPECT_EQ(piece->height(), 80);
    EXPECT_FALSE(piece->uniform());

    // A part cut for a slightly larger picture than the one standing in reads only its pixels.
    const eng::PixelRect pastEdge{88, 64, 12, 12};
    PixelImage* edge = nullptr;
    wait([&] {
        lib.image({"stripes"}, {96, 72});
        return (edge = lib.piece(*stripes, pastEdge, 60, 60, false, false)) != nullptr;
    });
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->width(), 60);
}

// The disk cache: rasterisations come back from disk in a later run, damaged files are misses, a wiped
// folder is no error, and the files stay within their limit, the oldest used going first.
TEST_F(PictureLibraryTest, DiskCacheKeepsRasterisationsWithinItsLimit) {
    {
        PictureLibrary first = library();
        first.loadInBackground(false);
        ASSERT_NE(first.image({"shapes"}, {256, 128}), nullptr);
        EXPECT_EQ(first.decodes(), 1u);
    }
    {
        PictureLibrary again = library();
        again.loadInBackground(false);
        ASSERT_NE(again.image({"shapes"}, {256, 128}), nullptr);
        EXPECT_EQ(again.decodes(), 0u) << "read back from the disk cache";
    }
    const uint64_t onDisk = eng::PictureDiskCache(dir_ / "cache").sizeOnDisk();
    EXPECT_LT(onDisk, 256u * 128 * 4 / 4) << "compressed";
    for (const auto& f : fs::directory_iterator(dir_ / "cache")) {  // damage every file
        std::fstream io(f.path(), std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(60);
        io.put('\x5a').put('\x5a').put('\x5a');
    }
    {
        PictureLibrary damaged = library();
        damaged.loadInBackground(false);
        ASSERT_NE(damaged.image({"shapes"}, {256, 128}), nullptr);
        EXPECT_EQ(damaged.decodes(), 1u) << "a damaged file is rasterised afresh";
    }
    fs::remove_all(dir_ / "cache");
    {
        PictureLibrary wiped = library();
        wiped.loadInBackground(false);
        ASSERT_NE(wiped.image({"shapes"}, {256, 128}), nullptr);
        EXPECT_TRUE(fs::exists(dir_ / "cache"));
    }
    // Bounded: many sizes through a cache of 64 KB.
    eng::PictureDiskCache small(dir_ / "small", 64 << 10);
    std::unique_ptr<SDL_Surface, SurfaceFree> noise(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    uint32_t seed = 1;
    for (int y = 0; y < 64 * 64; ++y) static_cast<uint32_t*>(noise->pixels)[y] = (seed = seed * 1664525u + 1013904223u);
    for (uint64_t key = 1; key <= 12; ++key) {
        small.write(key, *noise);
        EXPECT_LE(small.sizeOnDisk(), 64u << 10);
    }
    std::unique_ptr<SDL_Surface, SurfaceFree> oldest(small.read(1, 64, 64));
    EXPECT_EQ(oldest, nullptr) << "the oldest went first";
    std::unique_ptr<SDL_Surface, SurfaceFree> newest(small.read(12, 64, 64));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(std::memcmp(newest->pixels, noise->pixels, 64 * 64 * 4), 0);
}

}  // namespace
