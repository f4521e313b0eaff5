#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace quince::sdl {

// PNG through zlib alone: the app reads two small pictures and writes
// screenshots, and a general image library would load seven more libraries
// (TIFF, WebP, JPEG ...) at every start for that.

// The picture in `bytes` as an ARGB8888 surface, or null with the reason in
// `why`. Reads 8-bit grey, RGB, grey with alpha and RGBA, the same at 16 bits,
// and palettes of 1 to 8 bits with their transparency; not interlaced files.
SDL_Surface* decodePng(const std::vector<unsigned char>& bytes, std::string& why);

// An RGB24 surface as a PNG file, each row with the filter that leaves the
// least to compress. The same pixels always give the same bytes.
bool encodePng(const SDL_Surface* rgb, std::vector<unsigned char>& out, std::string& why);

} // namespace quince::sdl
