/*
 * Checks the KoNative helpers with local data only: MD5 digests, the key and path settings,
 * notices that the application was hidden or shown, and cutting an image to a mask. Each test that
 * needs state makes its own KoNative, so settings and handlers don't carry over. The image test
 * builds its PNG files in a temporary directory, which also serves as the writable path.
 */
#include "native/konative/KoNative.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using native::KoNative;

TEST(KoNative, DigestsKnownValues) {
    struct Case {
        std::string in, hex, base64;
    };
    // The base64 form encodes the 16 raw digest bytes, which gives 24 characters. Encoding the 32
    // hex digits would give 44.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "1B2M2Y8AsgTpgAmY7PhCfg=="},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "kAFQmDzST7DWlj99KOF/cg=="},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
         "nhB9nTcrtoJr2B01QqQZ1g=="},
        {"小明", "4cf350692a4a3bb54d13daacfe8c683b", "TPNQaSpKO7VNE9qs/oxoOw=="},
        {std::string("\0\xff", 2), KoNative::md5(std::string("\0\xff", 2)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(KoNative::md5(c.in), c.hex);
        if (!c.base64.empty()) {
            EXPECT_EQ(KoNative::md5WithBase64(c.in), c.base64);
        }
    }
    // Binary input is digested whole, not cut at the zero byte.
    EXPECT_NE(KoNative::md5(std::string("\0\xff", 2)), KoNative::md5(""));
}

TEST(KoNative, SettingsKeyAndUpdatePath) {
    KoNative k;
    EXPECT_EQ(k.getKey(), "");
    k.setKey("k1");
    EXPECT_EQ(k.getKey(), "k1");
    // Without a writable path the update path is relative. Setting one adds the closing slash and
    // moves the update path below it, until setUpdatePath() replaces the whole path.
    EXPECT_EQ(k.getUpdatePath(), "update");
    k.setWritablePath("/data/w");
    EXPECT_EQ(k.getWritablePath(), "/data/w/");
    EXPECT_EQ(k.getUpdatePath(), "/data/w/update");
    k.setUpdatePath("/elsewhere/up");
    EXPECT_EQ(k.getUpdatePath(), "/elsewhere/up");
}

TEST(KoNative, ApplicationActionsReportChangesOnly) {
    KoNative k;
    std::vector<std::string> heard;
    k.setApplicationActive(false); // nobody registered yet
    k.setApplicationActive(true);
    k.registerApplicationActions([&](const std::string& t) { heard.push_back("old:" + t); });
    // The second registration replaces the first: a handler still in place would add an "old:"
    // entry.
    k.registerApplicationActions([&](const std::string& t) { heard.push_back(t); });
    // The state is already active, so this call reports nothing. The next three give "hide",
    // nothing and "show".
    k.setApplicationActive(true);
    k.setApplicationActive(false);
    k.setApplicationActive(false); // focus lost, then minimised
    k.setApplicationActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"hide", "show"}));
}

TEST(KoNative, CirleImgCutsTheImageToTheMask) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart, and the removal clears what an
    // earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("konative_circle_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // A 4x4 mask with transparent corners and an 8x8 opaque image.
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 255, 255, 255, 255));
    for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) {
        SDL_Rect r{x, y, 1, 1};
        // SDL_FillRect() overwrites pixels without blending, so a fill with alpha 0 does make the
        // corner transparent.
        SDL_FillRect(mask, &r, SDL_MapRGBA(mask->format, 0, 0, 0, 0));
    }
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 200, 10, 20, 255));
    ASSERT_EQ(IMG_SavePNG(mask, (dir / "mask.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(image, (dir / "head.png").c_str()), 0);
    SDL_FreeSurface(mask);
    SDL_FreeSurface(image);

    KoNative k;
    k.setWritablePath(dir.string());
    const std::string out = k.getCirleImg((dir / "mask.png").string(), (dir / "head.png").string());
    ASSERT_FALSE(out.empty());
    SDL_Surface* loaded = IMG_Load(out.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader chooses the pixel format, while at() needs four bytes a pixel in the order R, G,
    // B, A. Rows are `pitch` bytes apart, which can be more than 4 * w.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 8);
    ASSERT_EQ(rgba->h, 8);
    auto at = [&](int x, int y) { return static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    EXPECT_EQ(at(0, 0)[3], 0); // a mask corner covers 2x2 image pixels
    EXPECT_EQ(at(1, 1)[3], 0);
    EXPECT_EQ(at(7, 7)[3], 0);
    // One mask pixel covers two image pixels each way, so x = 2 falls on mask column 1, next to
    // the corner.
    EXPECT_EQ(at(2, 0)[3], 255); // edge middle stays
    EXPECT_EQ(at(4, 4)[3], 255);
    EXPECT_EQ(at(4, 4)[0], 200); // colour untouched
    SDL_FreeSurface(rgba);

    // If either input can't be loaded, the result is an empty path.
    EXPECT_EQ(k.getCirleImg((dir / "none.png").string(), (dir / "head.png").string()), "");
    EXPECT_EQ(k.getCirleImg((dir / "mask.png").string(), (dir / "none.png").string()), "");
    fs::remove_all(dir);
}
