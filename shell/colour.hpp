#pragma once

namespace quince {

// Four components from 0 to 1, as the games write them.
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;

    // An 8-bit colour: each byte divided by 255.
    static constexpr Colour bytes(int r, int g, int b, int a) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

namespace colours {
inline constexpr Colour red{1, 0, 0, 1};
inline constexpr Colour green{0, 1, 0, 1};
inline constexpr Colour blue{0, 0, 1, 1};
inline constexpr Colour white{1, 1, 1, 1};
inline constexpr Colour black{0, 0, 0, 1};
} // namespace colours

} // namespace quince
