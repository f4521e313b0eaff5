/*
 * Turns PNG files into SDL surfaces and back, leaving compression and check sums to zlib. Decoding
 * walks the chunks once, gathers header, palette, transparent colour and packed data, then unpacks
 * the lot, undoes the row filters in place and widens the pixels to 32 bits. Encoding goes the
 * other way for RGB24 and tries five filters on a row before it packs the result. Both directions
 * predict bytes with the same arithmetic, so a change to it on one side must be made on the other.
 * Nothing is kept between calls.
 */
#include "frontend/sdl/png.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quince::sdl {
namespace {

constexpr std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The casts come before the shifts because a byte would otherwise become a signed int, and a value
// of 128 or more moved up by 24 would reach its sign bit. The bytes 0, 0, 1, 2 give 258.
std::uint32_t bigEndian(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void putBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                           static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
}

// Picks whichever of left, above and corner lies nearest to a + b - c. With 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and 20 is chosen. Ties go to a, then b, then c;
// PNG fixes that order, and another would corrupt rows.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes one row's filter in place; `previous` is the row above, unfiltered.
bool unfilter(int type, unsigned char* row, const unsigned char* previous, std::size_t length,
              std::size_t stride) {
    // Runs from left to right because row[i - stride] must already hold its restored value when it
    // is used.
    for (std::size_t i = 0; i < length; ++i) {
        // Neighbours outside the picture count as zero: the first `stride` bytes have no left, the
        // first row no row above.
        const int left = i >= stride ? row[i - stride] : 0, up = previous ? previous[i] : 0,
                  corner = previous && i >= stride ? previous[i - stride] : 0;
        int add = 0;
        switch (type) {
        case 0:
            return true;
        case 1:
            add = left;
            break;
        case 2:
            add = up;
            break;
        case 3:
            add = (left + up) / 2;
            break;
        case 4:
            add = paeth(left, up, corner);
            break;
        default:
            return false;
        }
        // The sum wraps at 256, as the filter did: 200 + 100 is stored as 44.
        row[i] = static_cast<unsigned char>(row[i] + add);
    }
    return true;
}

} // namespace

SDL_Surface* decodePng(const std::vector<unsigned char>& bytes, std::string& why) {
    if (bytes.size() < 8 || !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        why = "it does not begin as a PNG file";
        return nullptr;
    }
    std::uint32_t width = 0, height = 0;
    int depth = 0, colourType = -1;
    std::array<std::uint32_t, 256> palette{};
    // Opaque black, so an index beyond the entries the file gives still has a defined colour.
    palette.fill(0xFF000000);
    int key = -1; // a grey or RGB colour that stands for transparent, as 0xRRGGBB
    std::vector<unsigned char> packed;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        // A chunk takes at least 12 bytes: length, type and check sum, four each. Passing this
        // test also keeps the subtraction below from wrapping under zero.
        if (at + 12 > bytes.size()) {
            why = "the file ends before its last chunk";
            return nullptr;
        }
        const std::uint32_t length = bigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            why = "a chunk runs past the end of the file";
            return nullptr;
        }
        const unsigned char* type = &bytes[at + 4];
        const unsigned char* data = type + 4;
        // The check sum covers the type and the data but not the length, hence length + 4 from
        // `type`.
        if (crc32(0, type, length + 4) != bigEndian(data + length)) {
            why = "a chunk is damaged (its check sum does not match)";
            return nullptr;
        }
        // An IHDR of another length falls through to the last branch and is refused there, since
        // its first letter is a capital.
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
            width = bigEndian(data);
            height = bigEndian(data + 4);
            depth = data[8];
            colourType = data[9];
            if (data[10] != 0 || data[11] != 0 || data[12] != 0) {
                why = "interlaced or unknown compression or filtering is not read";
                return nullptr;
            }
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // Sets full alpha on the entries it fills, so transparency for them has to come in a
            // later chunk. Entries beyond 256 and a leftover of one or two bytes are ignored.
            for (std::uint32_t i = 0; i < std::min<std::uint32_t>(length / 3, 256); ++i)
                palette[i] = 0xFF000000u | static_cast<std::uint32_t>(data[3 * i]) << 16 |
                             static_cast<std::uint32_t>(data[3 * i + 1]) << 8 | data[3 * i + 2];
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // What this chunk means depends on the colour type, so the header must have been read
            // before it. A list shorter than the palette leaves the remaining entries opaque.
            if (colourType == 3) {
                for (std::uint32_t i = 0; i < std::min<std::uint32_t>(length, 256); ++i)
                    palette[i] = (palette[i] & 0xFFFFFF) | static_cast<std::uint32_t>(data[i])
                                                               << 24;
            } else if (colourType == 0 && length >= 2) {
                // A sample takes two bytes here at either depth. At 8 bits the value sits in the
                // second; at 16 the first is the high byte, which is also the one kept from the
                // pixels below.
                const int grey = data[depth == 16 ? 0 : 1];
                key = grey << 16 | grey << 8 | grey;
            } else if (colourType == 2 && length >= 6) {
                const int o = depth == 16 ? 0 : 1;
                key = data[o] << 16 | data[2 + o] << 8 | data[4 + o];
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The pixel data is one zlib stream that may be cut anywhere into chunks, so the
            // pieces are joined before unpacking.
            packed.insert(packed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            // Bit 0x20 is what makes a letter lower case. A capital first letter marks a chunk a
            // reader may not skip; others, such as gAMA, are passed over.
            why = "it has a chunk that must be understood and is not";
            return nullptr;
        }
        at += 12 + length;
    }
    const int channels = colourType == 0 || colourType == 3 ? 1
                         : colourType == 4                  ? 2
                         : colourType == 2                  ? 3
                         : colourType == 6                  ? 4
                                                            : 0;
    // Depths below 8 are taken for palettes alone. A file without a usable header still has colour
    // type -1, gets no channels and is refused here.
    const bool known =
        channels && (colourType == 3 ? depth == 1 || depth == 2 || depth == 4 || depth == 8
                                     : depth == 8 || depth == 16);
    if (!known || width == 0 || height == 0) {
        why = "its kind of pixels is not read (colour type " + std::to_string(colourType) + ", " +
              std::to_string(depth) + " bits)";
        return nullptr;
    }
    const std::size_t bits = static_cast<std::size_t>(channels) * depth;
    // Rows are padded to whole bytes: 10 pixels of 2 bits are 20 bits, so 3 bytes. The stride is
    // the distance to the same byte of the pixel before, 6 for RGB at 16 bits, and 1 where pixels
    // are smaller than a byte.
    const std::size_t rowBytes = (width * bits + 7) / 8,
                      stride = std::max<std::size_t>(1, bits / 8);
    std::vector<unsigned char> raw((rowBytes + 1) * height);
    uLongf size = static_cast<uLongf>(raw.size());
    // `size` goes in as the room available and comes back as the bytes written. Too long a stream
    // fails in zlib, too short a one fails the comparison.
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size()) {
        why = "its pixels do not unpack to the size its header gives";
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        why = SDL_GetError();
        return nullptr;
    }
    const unsigned char* previous = nullptr;
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = &raw[y * (rowBytes + 1)];
        if (!unfilter(row[0], row + 1, previous, rowBytes, stride)) {
            SDL_FreeSurface(surface);
            why = "a row has an unknown filter";
            return nullptr;
        }
        previous = row + 1;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                     y * static_cast<std::size_t>(surface->pitch));
        const unsigned char* p = row + 1;
        const std::size_t step = depth == 16 ? 2 : 1; // of 16 bits the high byte
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t argb = 0;
            if (colourType == 3) {
                const std::size_t bit = x * static_cast<std::size_t>(depth);
                // The leftmost pixel sits in the highest bits. At 2 bits, pixel 5 starts at bit
                // 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked with 3.
                const int index = (p[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                argb = palette[static_cast<std::size_t>(index)];
            } else {
                const unsigned char* s = p + x * channels * step;
                const std::uint32_t r = s[0], g = channels >= 3 ? s[step] : r,
                                    b = channels >= 3 ? s[2 * step] : r;
                const std::uint32_t a = channels == 2 ? s[step] : channels == 4 ? s[3 * step] : 255;
                argb = a << 24 | r << 16 | g << 8 | b;
                // A key is set just for grey and RGB without alpha, and alpha is masked off before
                // comparing.
                if (key >= 0 && (argb & 0xFFFFFF) == static_cast<std::uint32_t>(key))
                    argb = 0;
            }
            out[x] = argb;
        }
    }
    return surface;
}

bool encodePng(const SDL_Surface* rgb, std::vector<unsigned char>& out, std::string& why) {
    if (!rgb || rgb->format->format != SDL_PIXELFORMAT_RGB24 || rgb->w < 1 || rgb->h < 1) {
        why = "only a picture of 8-bit red, green and blue is written";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(rgb->w) * 3;
    std::vector<unsigned char> filtered((rowBytes + 1) * static_cast<std::size_t>(rgb->h));
    std::array<std::vector<unsigned char>, 5> trial;
    for (auto& t : trial)
        t.resize(rowBytes);
    const unsigned char* previous = nullptr;
    for (int y = 0; y < rgb->h; ++y) {
        // Rows are found by pitch, as a surface may pad them. Prediction reads the untouched
        // pixels, so all five trials see the same neighbours.
        const auto* row = static_cast<const unsigned char*>(rgb->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb->pitch);
        // Each filter in turn; the one whose bytes, read as signed, add up to
        // the least usually compresses best.
        std::size_t best = 0;
        // Minus one means nothing tried yet. On a tie the lower filter number stays.
        long bestSum = -1;
        for (std::size_t type = 0; type < 5; ++type) {
            long sum = 0;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                const int left = i >= 3 ? row[i - 3] : 0, up = previous ? previous[i] : 0,
                          corner = previous && i >= 3 ? previous[i - 3] : 0;
                const int predicted = type == 0   ? 0
                                      : type == 1 ? left
                                      : type == 2 ? up
                                      : type == 3 ? (left + up) / 2
                                                  : paeth(left, up, corner);
                // Wraps below zero: 10 predicted as 20 becomes 246, and unfilter's 246 + 20 wraps
                // back to 10.
                const auto byte = static_cast<unsigned char>(row[i] - predicted);
                trial[type][i] = byte;
                sum += byte < 128 ? byte : 256 - byte;
            }
            if (bestSum < 0 || sum < bestSum) {
                bestSum = sum;
                best = type;
            }
        }
        unsigned char* target = &filtered[static_cast<std::size_t>(y) * (rowBytes + 1)];
        target[0] = static_cast<unsigned char>(best);
        std::memcpy(target + 1, trial[best].data(), rowBytes);
        previous = row;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        why = "zlib could not compress the picture";
        return false;
    }
    packed.resize(packedSize);
    // Replaces whatever `out` held; the failures above return before touching it.
    out.assign(signature.begin(), signature.end());
    const auto chunk = [&out](const char* type, const unsigned char* data, std::size_t length) {
        putBigEndian(out, static_cast<std::uint32_t>(length));
        // An index and not a pointer, because the inserts that follow may move the buffer.
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data, data + length);
        putBigEndian(
            out, static_cast<std::uint32_t>(crc32(0, &out[start], static_cast<uInt>(length + 4))));
    };
    std::vector<unsigned char> header;
    putBigEndian(header, static_cast<std::uint32_t>(rgb->w));
    putBigEndian(header, static_cast<std::uint32_t>(rgb->h));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filters, not interlaced
    chunk("IHDR", header.data(), header.size());
    chunk("IDAT", packed.data(), packed.size());
    chunk("IEND", nullptr, 0);
    return true;
}

} // namespace quince::sdl
