// json::number must print what std::to_chars prints for a float, byte for byte:
// the committed script outputs were written with to_chars, and the web build,
// whose standard library lacks it, must give the same lines.

#include "script/json.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quince {
namespace {

std::string reference(float value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

void expectSameAsToChars(float value) {
    EXPECT_EQ(json::number(value), reference(value))
        << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value);
}

TEST(JsonNumber, EveryColourChannelPrintsAsToCharsDoes) {
    // What a dump prints most: a byte over 255, as Colour::bytes makes it.
    for (int byte = 0; byte <= 255; ++byte)
        expectSameAsToChars(static_cast<float>(byte) / 255.0f);
}

TEST(JsonNumber, NotationAndRoundingEdgesPrintAsToCharsDoes) {
    // Where fixed and scientific notation trade places, whole numbers with
    // trailing zeros, signs, the smallest and largest floats, and every power
    // of two with its neighbours (where the gap to the next float changes, so
    // the shortest digits are the easiest to get wrong).
    std::vector<float> values = {0.0f,    -0.0f, 1.0f,     -1.0f,  0.5f,        0.1f, 0.001f,
                                 0.0001f, 1e-5f, 1e-7f,    120.0f, 1e5f,        1e6f, 123456.0f,
                                 1.5e7f,  3e10f, -2.5e-8f, 1e38f,  16777216.0f, 0.3f};
    values.push_back(std::numeric_limits<float>::min());
    values.push_back(std::numeric_limits<float>::denorm_min());
    values.push_back(std::numeric_limits<float>::max());
    values.push_back(std::numeric_limits<float>::lowest());
    values.push_back(std::numeric_limits<float>::epsilon());
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0f));
        values.push_back(std::nextafter(power, std::numeric_limits<float>::infinity()));
        values.push_back(-power);
    }
    for (int n = 0; n <= 10000; ++n)
        values.push_back(static_cast<float>(n) / 100.0f);
    for (const float value : values)
        expectSameAsToChars(value);
}

TEST(JsonNumber, ASweepOfBitPatternsPrintsAsToCharsDoes) {
    // Every float in steps through the whole range of bit patterns, both signs.
    int mismatches = 0;
    for (std::uint64_t bits = 0; bits < 0x1'0000'0000ULL && mismatches < 10; bits += 9973) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value))
            continue;
        if (json::number(value) != reference(value)) {
            ++mismatches;
            expectSameAsToChars(value);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(JsonNumber, NonFiniteValuesAreNull) {
    EXPECT_EQ(json::number(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(json::number(-std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(json::number(std::numeric_limits<float>::quiet_NaN()), "null");
}

} // namespace
} // namespace quince
