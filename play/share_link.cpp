#include "play/share_link.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace quince::play {
namespace {

// The layout of the bytes, version 1:
//   version                      one byte
//   scene                        its length in a byte, then its letters
//   visit                        eight bytes, lowest first
//   players                      two signed numbers
//   texts                        a count, then each: its length and its bytes
//   entries                      a count, then each: a byte of kind and flags,
//                                and as its flags say, the index of its text,
//                                its count, its runs of clock readings (a
//                                count, then each: the signed difference
//                                from the reading before, and the run's
//                                length less one; or, for a single reading,
//                                its difference alone)
//   state                        a count, then signed numbers
//   checksum                     four bytes, of all the above
// Numbers are LEB128, signed ones zigzagged first. Everything after the
// version byte is scrambled. A game's texts are few (a board's operations)
// and come back at every move, so each is written once and named by index.
constexpr std::uint8_t version = 1;

constexpr std::array<Entry::Kind, 8> kinds{
    Entry::Kind::Load,  Entry::Kind::Press, Entry::Kind::Type, Entry::Kind::Erase,
    Entry::Kind::Field, Entry::Kind::Frame, Entry::Kind::Undo, Entry::Kind::Redo};
// A press that read the clock once, as most do, is its difference alone.
constexpr std::uint8_t stepFlag = 1 << 3, textFlag = 1 << 4, countFlag = 1 << 5, readsFlag = 1 << 6,
                       oneReadFlag = 1 << 7;

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::uint32_t checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t h = 2166136261u;
    for (const std::uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

// The same stream both ways, from byte 1 on.
void scramble(std::vector<std::uint8_t>& bytes) {
    std::uint32_t x = 0x51554e43u;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] ^= static_cast<std::uint8_t>(x >> 24);
    }
}

std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

class Packer {
public:
    void byte(std::uint8_t b) { bytes.push_back(b); }
    void number(std::uint64_t v) {
        do {
            const auto low = static_cast<std::uint8_t>(v & 0x7f);
            v >>= 7;
            byte(v ? low | 0x80 : low);
        } while (v);
    }
    void signedNumber(std::int64_t v) { number(zigzag(v)); }
    void text(std::string_view t) {
        number(t.size());
        bytes.insert(bytes.end(), t.begin(), t.end());
    }
    std::vector<std::uint8_t> bytes;
};

class Unpacker {
public:
    explicit Unpacker(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool byte(std::uint8_t& b) {
        if (at_ >= bytes_.size())
            return false;
        b = bytes_[at_++];
        return true;
    }
    bool number(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!byte(b))
                return false;
            // The tenth byte holds the top bit alone.
            if (shift == 63 && b > 1)
                return false;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool signedNumber(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!number(u))
            return false;
        v = unzigzag(u);
        return true;
    }
    // A count of things each at least a byte long: never more than the bytes left.
    bool count(std::size_t& n) {
        std::uint64_t v = 0;
        if (!number(v) || v > left())
            return false;
        n = static_cast<std::size_t>(v);
        return true;
    }
    bool text(std::string& t, std::size_t cap) {
        std::size_t n = 0;
        if (!count(n) || n > cap)
            return false;
        t.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

std::string base64url(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t chunk = 0;
        for (std::size_t k = 0; k < 3; ++k)
            chunk = chunk << 8 | (k < n ? bytes[i + k] : 0);
        for (std::size_t k = 0; k < n + 1; ++k)
            out += alphabet[(chunk >> (18 - 6 * k)) & 0x3f];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> unbase64url(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        value[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    // A group of one letter carries no whole byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t chunk = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0)
            return std::nullopt;
        chunk = (chunk << 6 | static_cast<std::uint32_t>(v)) & 0xffffff;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(chunk >> bits));
        }
    }
    // The bits left over are padding, and a link made here leaves them 0.
    if ((chunk & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return out;
}

bool fail(std::string* why, const char* reason) {
    if (why)
        *why = reason;
    return false;
}

bool unpackGame(Unpacker& in, SavedGame& game, std::string* why) {
    const char* const cut = "the link is cut short or has a value out of place";
    std::uint8_t b = 0;
    if (!in.text(game.scene, maxTextOfEntry))
        return fail(why, cut);
    for (int i = 0; i < 8; ++i) {
        if (!in.byte(b))
            return fail(why, cut);
        game.visit |= static_cast<std::uint64_t>(b) << (8 * i);
    }
    for (std::int32_t& player : game.players) {
        std::int64_t v = 0;
        if (!in.signedNumber(v) || v < INT32_MIN || v > INT32_MAX)
            return fail(why, cut);
        player = static_cast<std::int32_t>(v);
    }
    std::size_t textCount = 0;
    if (!in.count(textCount))
        return fail(why, cut);
    std::vector<std::string> texts(textCount);
    for (std::string& t : texts) {
        if (!in.text(t, maxTextOfEntry))
            return fail(why, cut);
    }
    std::size_t entryCount = 0;
    if (!in.count(entryCount) || entryCount > maxEntries)
        return fail(why, cut);
    game.entries.resize(entryCount);
    std::int64_t last = 0;
    for (Entry& e : game.entries) {
        if (!in.byte(b) || ((b & oneReadFlag) && (b & readsFlag)))
            return fail(why, cut);
        e.kind = kinds[b & 7];
        e.step = (b & stepFlag) != 0;
        std::uint64_t v = 0;
        if (b & textFlag) {
            if (!in.number(v) || v >= texts.size())
                return fail(why, cut);
            e.text = texts[v];
        }
        if (b & countFlag) {
            if (!in.number(v) || v > UINT32_MAX)
                return fail(why, cut);
            e.count = static_cast<std::uint32_t>(v);
        }
        if (b & (readsFlag | oneReadFlag)) {
            std::size_t runs = 1;
            if ((b & readsFlag) && !in.count(runs))
                return fail(why, cut);
            e.reads.resize(runs);
            for (ClockRun& run : e.reads) {
                std::int64_t delta = 0;
                v = 0;
                if (!in.signedNumber(delta) || ((b & readsFlag) && !in.number(v)) ||
                    v >= UINT32_MAX)
                    return fail(why, cut);
                // Wrapping, not overflowing: a forged difference gives some
                // value, which the replay then judges.
                last = static_cast<std::int64_t>(static_cast<std::uint64_t>(last) +
                                                 static_cast<std::uint64_t>(delta));
                run.value = last;
                run.count = static_cast<std::uint32_t>(v + 1);
            }
        }
    }
    std::size_t stateCount = 0;
    if (!in.count(stateCount))
        return fail(why, cut);
    game.state.resize(stateCount);
    for (std::int32_t& field : game.state) {
        std::int64_t v = 0;
        if (!in.signedNumber(v) || v < INT32_MIN || v > INT32_MAX)
            return fail(why, cut);
        field = static_cast<std::int32_t>(v);
    }
    return true;
}

} // namespace

std::string linkOf(const SavedGame& saved) {
    // A hint stays with the phone it was shown on: the other player's records
    // have nothing to count apart, and a link keeps to what a page that knows
    // no hints reads.
    SavedGame game = saved;
    std::erase_if(game.entries, [](const Entry& e) { return e.kind == Entry::Kind::Hint; });
    Packer out;
    out.byte(version);
    out.text(game.scene);
    for (int i = 0; i < 8; ++i)
        out.byte(static_cast<std::uint8_t>(game.visit >> (8 * i)));
    for (const std::int32_t player : game.players)
        out.signedNumber(player);
    std::vector<std::string_view> texts;
    std::map<std::string_view, std::size_t> index;
    for (const Entry& e : game.entries) {
        if (!e.text.empty() && index.emplace(e.text, texts.size()).second)
            texts.push_back(e.text);
    }
    out.number(texts.size());
    for (const std::string_view t : texts)
        out.text(t);
    out.number(game.entries.size());
    std::int64_t last = 0;
    for (const Entry& e : game.entries) {
        const auto kind = static_cast<std::uint8_t>(std::find(kinds.begin(), kinds.end(), e.kind) -
                                                    kinds.begin());
        const bool oneRead = e.reads.size() == 1 && e.reads.front().count == 1;
        const std::uint8_t reads = oneRead ? oneReadFlag : e.reads.empty() ? 0 : readsFlag;
        out.byte(kind | (e.step ? stepFlag : 0) | (e.text.empty() ? 0 : textFlag) |
                 (e.count ? countFlag : 0) | reads);
        if (!e.text.empty())
            out.number(index.at(e.text));
        if (e.count)
            out.number(e.count);
        if (reads == readsFlag)
            out.number(e.reads.size());
        for (const ClockRun& run : e.reads) {
            out.signedNumber(static_cast<std::int64_t>(static_cast<std::uint64_t>(run.value) -
                                                       static_cast<std::uint64_t>(last)));
            if (reads == readsFlag)
                out.number(run.count ? run.count - 1 : 0);
            last = run.value;
        }
    }
    out.number(game.state.size());
    for (const std::int32_t field : game.state)
        out.signedNumber(field);
    const std::uint32_t sum = checksum(out.bytes);
    for (int i = 0; i < 4; ++i)
        out.byte(static_cast<std::uint8_t>(sum >> (8 * i)));
    scramble(out.bytes);
    return base64url(out.bytes);
}

std::optional<SavedGame> gameOfLink(std::string_view fragment, std::string* why) {
    if (!fragment.empty() && fragment.front() == '#')
        fragment.remove_prefix(1);
    if (fragment.empty()) {
        fail(why, "the link holds no game");
        return std::nullopt;
    }
    if (fragment.size() > maxLink) {
        fail(why, "the link is longer than any game's");
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = unbase64url(fragment);
    if (!bytes) {
        fail(why, "the link is not base64url");
        return std::nullopt;
    }
    if (bytes->size() < 6 || (*bytes)[0] != version) {
        fail(why, "the link is not a game of this version");
        return std::nullopt;
    }
    scramble(*bytes);
    std::uint32_t sum = 0;
    for (int i = 0; i < 4; ++i)
        sum |= static_cast<std::uint32_t>((*bytes)[bytes->size() - 4 + i]) << (8 * i);
    bytes->resize(bytes->size() - 4);
    if (checksum(*bytes) != sum) {
        fail(why, "the link is cut short or changed (its checksum is wrong)");
        return std::nullopt;
    }
    Unpacker in(*bytes);
    std::uint8_t skipped = 0;
    in.byte(skipped);
    SavedGame game;
    if (!unpackGame(in, game, why))
        return std::nullopt;
    if (in.left() != 0) {
        fail(why, "the link has bytes past its game");
        return std::nullopt;
    }
    // And what it holds is a save the reader takes: the load first, the
    // counts and clock readings within a save's caps, who plays one of the
    // players there are.
    std::string whyNot;
    std::optional<SavedGame> saved = readSave(writeSave(game), &whyNot);
    if (!saved && why)
        *why = "the link is no saved game: " + whyNot;
    return saved;
}

} // namespace quince::play
