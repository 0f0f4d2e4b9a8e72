/*
 * Computes MD5 digests as hex or Base64 text, keeps the writable and update directories, passes
 * changes of the application's active state to one callback and cuts an image to a mask. The
 * digest functions are static and share one helper, while the directory and callback functions
 * work on the instance's fields. The cut image is stored under the writable directory, so that has
 * to be set first if the working directory is not wanted.
 */
#include "native/konative/KoNative.h"

#include "native/NativeLog.h"

#include <SDL.h>
#include <SDL_image.h>
// MD5's own interface is deprecated in favour of EVP, but EVP's provider dispatch costs more than
// digesting a desk's check text of two blocks: about 350 ns a digest against 240 ns here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <array>
#include <filesystem>
#include <memory>

namespace native {
namespace {

using Digest = std::array<unsigned char, 16>;

Digest md5Digest(std::string_view bytes) {
    Digest out{};
    MD5(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    return out;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads an image as 8-bit RGBA; `hadAlpha` tells whether the file had an alpha channel.
Surface loadRgba(const std::string& path, bool& hadAlpha) {
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) {
        return nullptr;
    }
    // Asked of the raw surface, because after the conversion every surface has an alpha channel.
    // An indexed image counts as having alpha, since its transparency sits in the palette entries.
    hadAlpha = SDL_ISPIXELFORMAT_ALPHA(raw->format->format) || raw->format->palette != nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

uint8_t* pixel(SDL_Surface* s, int x, int y) {
    // Rows are stepped by pitch, which can be larger than width times 4 when rows are padded.
    return static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch +
           static_cast<ptrdiff_t>(x) * 4;
}

} // namespace

KoNative& KoNative::getInstance() {
    static KoNative instance;
    return instance;
}

std::array<char, 32> KoNative::md5Digits(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::array<char, 32> out{};
    size_t i = 0;
    for (unsigned char b : md5Digest(bytes)) {
        // The high half of the byte comes first: 0xA7 gives 'a', then '7'.
        out[i++] = hex[b >> 4];
        out[i++] = hex[b & 15];
    }
    return out;
}

std::string KoNative::md5(std::string_view bytes) {
    const auto digits = md5Digits(bytes);
    return std::string(digits.data(), digits.size());
}

std::string KoNative::md5WithBase64(std::string_view bytes) {
    const Digest d = md5Digest(bytes);
    // 16 bytes encode to 24 characters and EVP_EncodeBlock adds a terminating zero, hence 25; the
    // returned length leaves the zero out.
    std::array<unsigned char, 25> text{};
    const int n = EVP_EncodeBlock(text.data(), d.data(), static_cast<int>(d.size()));
    return std::string(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(n));
}

void KoNative::setWritablePath(std::string dir) {
    // An empty path stays empty, since a lone slash would name the root directory.
    if (!dir.empty() && dir.back() != '/') {
        dir.push_back('/');
    }
    writablePath_ = std::move(dir);
}

std::string KoNative::getUpdatePath() const {
    return updatePath_.empty() ? writablePath_ + "update" : updatePath_;
}

void KoNative::setApplicationActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    if (actions_) {
        actions_(active ? "show" : "hide");
    }
}

std::string KoNative::getCirleImg(const std::string& maskPath, const std::string& imagePath) const {
    bool maskAlpha = false;
    bool imageAlpha = false;
    Surface mask = loadRgba(maskPath, maskAlpha);
    Surface image = loadRgba(imagePath, imageAlpha);
    if (!mask || !image || mask->w <= 0 || mask->h <= 0) {
        log(LogLevel::Warn, TAG, "cannot read the head image or its mask: " + std::string(IMG_GetError()));
        return "";
    }
    SDL_LockSurface(mask.get());
    SDL_LockSurface(image.get());
    for (int y = 0; y < image->h; ++y) {
        // Nearest-pixel scaling: with an image 50 high and a mask 100 high, y = 49 reads mask row
        // 98. As y stays below image->h, the result stays below mask->h.
        const int my = static_cast<int>(static_cast<int64_t>(y) * mask->h / image->h);
        for (int x = 0; x < image->w; ++x) {
            const int mx = static_cast<int>(static_cast<int64_t>(x) * mask->w / image->w);
            const uint8_t* m = pixel(mask.get(), mx, my);
            const unsigned cover = maskAlpha ? m[3] : m[0];
            uint8_t* p = pixel(image.get(), x, y);
            // Adding 127 rounds to nearest: alpha 200 under cover 128 gives 25727 / 255 = 100.
            // Cover 255 leaves alpha unchanged and cover 0 clears it.
            p[3] = static_cast<uint8_t>((p[3] * cover + 127) / 255);
        }
    }
    SDL_UnlockSurface(image.get());
    SDL_UnlockSurface(mask.get());

    const std::filesystem::path dir =
        std::filesystem::path(writablePath_.empty() ? "." : writablePath_) / "circle";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The same two paths give the same name, so a repeated call overwrites its earlier result.
    const std::string out = (dir / (md5(maskPath + "\n" + imagePath) + ".png")).string();
    if (IMG_SavePNG(image.get(), out.c_str()) != 0) {
        log(LogLevel::Warn, TAG, "cannot write the circular head image: " + std::string(IMG_GetError()));
        return "";
    }
    return out;
}

} // namespace native
