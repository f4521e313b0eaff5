#pragma once

#include <cstdint>

namespace quince {

// The number of bits set. std::popcount is a library call on x86-64 unless the
// build asks for a newer processor, and the searches count bits at every node;
// this is the same count in a dozen instructions, which compilers turn back
// into one instruction on targets that have it (WebAssembly has).
constexpr int bitCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

} // namespace quince
