// The app's own PNG reading and writing, checked against SDL_image's: what one
// writes the other must read to the same pixels, and a damaged file is refused.

#include "frontend/sdl/png.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

// Pixels of any surface as ARGB, for comparing.
std::vector<std::uint32_t> argb(SDL_Surface* surface) {
    // Everything is brought to one 32-bit layout first, so surfaces of different formats can be
    // compared with a plain vector equality. A format without alpha, such as RGB24, comes out with
    // alpha 255.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < converted->h; ++y) {
        // The pitch is in bytes and may be larger than four times the width, so each row is found
        // through it and only w pixels are copied. Padding never reaches the comparison.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(converted->pixels) + y * converted->pitch);
        out.insert(out.end(), row, row + converted->w);
    }
    SDL_FreeSurface(converted);
    return out;
}

// Noise with flat stretches, so that every filter gets chosen somewhere.
SDL_Surface* picture(Uint32 format, int w, int h, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    // The same seed and size give the same picture on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
        // Bands of four rows alternate: rows 0 to 3 are a ramp, 4 to 7 noise, 8 to 11 a ramp
        // again. The ramp adds x to the whole number, so from x = 103 the blue byte 0x99 carries
        // into green. Noise has random alpha too.
        for (int x = 0; x < w; ++x)
            row[x] = (y / 4) % 2 ? static_cast<std::uint32_t>(random()) : 0xFF336699u + x;
    }
    return s;
}

// Goes through a temporary file whose name holds the process id, so test processes running side by
// side do not overwrite each other's. If the file cannot be opened the result is empty.
std::vector<unsigned char> savedBySdlImage(SDL_Surface* surface) {
    const std::string path = ::testing::TempDir() + "png-test-" + std::to_string(getpid()) + ".png";
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // The int keeps a byte of 0xFF distinct from EOF.
        for (int c; (c = std::fgetc(f)) != EOF;)
            bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    std::remove(path.c_str());
    return bytes;
}

TEST(Png, WhatSdlImageWritesIsReadToTheSamePixels) {
    struct Case {
        const char* name;
        Uint32 format;
        int w, h;
    };
    for (const Case& c :
         {Case{"RGBA", SDL_PIXELFORMAT_RGBA32, 37, 23}, Case{"RGB", SDL_PIXELFORMAT_RGB24, 64, 9},
          Case{"one pixel", SDL_PIXELFORMAT_RGBA32, 1, 1}}) {
        SDL_Surface* source = picture(SDL_PIXELFORMAT_ARGB8888, c.w, c.h, 3);
        SDL_Surface* written = SDL_ConvertSurfaceFormat(source, c.format, 0);
        std::string why;
        SDL_Surface* read = sdl::decodePng(savedBySdlImage(written), why);
        ASSERT_NE(read, nullptr) << c.name << ": " << why;
        // Compared with the converted surface, not the source: RGB24 has already dropped the
        // random alpha of the noise.
        EXPECT_EQ(argb(read), argb(written)) << c.name;
        SDL_FreeSurface(read);
        SDL_FreeSurface(written);
        SDL_FreeSurface(source);
    }
}

TEST(Png, APaletteWithATransparentEntryIsRead) {
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
    const SDL_Color colours[3] = {{10, 20, 30, 255}, {200, 100, 50, 255}, {1, 2, 3, 0}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 3);
    // Row 0 holds the indices 0 1 2 0 1, so its first three pixels go through all three palette
    // entries.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            static_cast<Uint8*>(indexed->pixels)[y * indexed->pitch + x] =
                static_cast<Uint8>((x + y) % 3);
    std::string why;
    SDL_Surface* read = sdl::decodePng(savedBySdlImage(indexed), why);
    ASSERT_NE(read, nullptr) << why;
    const std::vector<std::uint32_t> got = argb(read);
    EXPECT_EQ(got[0], 0xFF0A141Eu);
    EXPECT_EQ(got[1], 0xFFC86432u);
    // Only the alpha is checked; the colour under a fully transparent pixel is left open.
    EXPECT_EQ(got[2] >> 24, 0u) << "the entry of alpha 0 is transparent";
    SDL_FreeSurface(read);
    SDL_FreeSurface(indexed);
}

TEST(Png, WhatTheAppWritesSdlImageReadsAndTheSameAgainGivesTheSameBytes) {
    SDL_Surface* source = picture(SDL_PIXELFORMAT_ARGB8888, 120, 80, 9);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0);
    std::vector<unsigned char> first, second;
    std::string why;
    ASSERT_TRUE(sdl::encodePng(rgb, first, why)) << why;
    ASSERT_TRUE(sdl::encodePng(rgb, second, why)) << why;
    EXPECT_EQ(first, second);
    // The stream reads straight from the vector without copying, so `first` must stay unchanged
    // until the stream is closed.
    SDL_RWops* in = SDL_RWFromConstMem(first.data(), static_cast<int>(first.size()));
    SDL_Surface* read = IMG_LoadPNG_RW(in);
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not the load worked.
    SDL_RWclose(in);
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(argb(read), argb(rgb));
    SDL_Surface* ours = sdl::decodePng(first, why);
    ASSERT_NE(ours, nullptr) << why;
    EXPECT_EQ(argb(ours), argb(rgb));
    SDL_FreeSurface(ours);
    SDL_FreeSurface(read);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(source);
}

TEST(Png, ADamagedOrUnreadFileIsRefusedWithTheReason) {
    SDL_Surface* source = picture(SDL_PIXELFORMAT_ARGB8888, 16, 16, 5);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0);
    std::vector<unsigned char> good;
    std::string why;
    ASSERT_TRUE(sdl::encodePng(rgb, good, why));
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    std::vector<unsigned char> flipped = good, cut = good, interlaced = good, unknown = good;
    flipped[good.size() / 2] ^= 0x40;
    // The closing IEND chunk takes 12 bytes, so cutting 20 also takes the check sum and 4 more
    // bytes from the chunk before it, whose stated length then runs too far.
    cut.resize(good.size() - 20);
    // 8 bytes of signature, 4 of length and 4 of type put the 13 header bytes at 16 to 28.
    interlaced[28] = 1; // the header's last byte; its check sum no longer matches either
    // The first letter of the chunk type, after the signature and the length. The check sum covers
    // the type as well.
    unknown[8 + 4] = 'X';
    const Case cases[] = {
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "does not begin as a PNG"},
        {"a byte changed", flipped, "check sum"},
        {"cut short", cut, "past the end"},
        {"interlaced", interlaced, "check sum"},
        {"first chunk renamed", unknown, "check sum"},
    };
    for (const Case& c : cases) {
        // Cleared so that a reason left by the previous case cannot satisfy this one.
        why.clear();
        SDL_Surface* read = sdl::decodePng(c.bytes, why);
        EXPECT_EQ(read, nullptr) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        // Does nothing for the expected null, and frees the surface if a damaged file was read
        // after all.
        SDL_FreeSurface(read);
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(source);
}

} // namespace
} // namespace quince::testing
