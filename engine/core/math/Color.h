// Color3B and Color4B: 8-bit colours (Color4B with alpha). Plain values.
#pragma once

#include <cstdint>

namespace eng {

// Defaults to white, which leaves the other colour unchanged in a channel-wise product.
struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab) : r(ar), g(ag), b(ab) {}
    constexpr bool operator==(const Color3B& o) const = default;

    // Declared here and defined below the struct, because a constexpr object of this type needs
    // the complete type.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
};

// Defaults to opaque white, the neutral value for modulate. Colour and alpha are kept as separate
// channels; nothing here multiplies the colour by its own alpha.
struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color4B(const Color3B& c, std::uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B& o) const = default;

    // Channel-wise product (255 = 1): how a parent's displayed colour and opacity tint a child.
    constexpr Color4B modulate(const Color4B& o) const {
        // The order of the operands doesn't matter, and no channel comes out larger than either of
        // its inputs. Rounding happens at each call, so long chains can drift slightly from the
        // exact product.
        return {mul(r, o.r), mul(g, o.g), mul(b, o.b), mul(a, o.a)};
    }

    static const Color4B WHITE;
    static const Color4B BLACK;

private:
    static constexpr std::uint8_t mul(std::uint8_t x, std::uint8_t y) {
        // Adding 127 rounds to nearest: 200 * 200 gives 40127 / 255 = 157, where plain truncation
        // would give 156. 255 returns the other value exactly and 0 gives 0, and the result is at
        // most 255, so the narrowing cast loses nothing.
        return static_cast<std::uint8_t>((static_cast<unsigned>(x) * y + 127) / 255);
    }
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

} // namespace eng
