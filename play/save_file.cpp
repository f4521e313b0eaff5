/*
 * Turns the entries of a game into lines of text and back. When writing, begin starts the body and
 * its hash, add appends a line per entry and carries the hash and the last clock reading forward,
 * and text closes a copy with players, state and checksum. When reading, readSave checks the first
 * line, then the checksum, then takes the lines in the order they were written. Clock readings are
 * differences, so both sides must start from 0 and go through the entries in order.
 */
#include "play/save_file.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quince::play {

// The backslash is doubled as well, so that a text already holding a backslash and an n comes back
// as those two characters and not as a line break.
std::string escapeLine(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool unescapeLine(std::string_view in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size())
            return false;
        if (in[i] == '\\')
            out += '\\';
        else if (in[i] == 'n')
            out += '\n';
        else if (in[i] == 'r')
            out += '\r';
        else
            return false;
    }
    return true;
}

namespace {

constexpr std::string_view magic = "quince-save 2";
constexpr std::uint64_t fnvBasis = 1469598103934665603ULL;

// Passing the hash of one piece as the start for the next gives the hash of both joined, which is
// how SaveWriter avoids hashing its body again.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = fnvBasis) {
    for (const char c : bytes) {
        // Without the cast a byte over 127 would be sign-extended where char is signed, and the
        // same text would get another checksum there.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string hashLine(std::uint64_t hash) {
    char sum[40];
    std::snprintf(sum, sizeof sum, "checksum %016" PRIx64 "\n", hash);
    return sum;
}

std::string numbersLine(std::string_view name, const std::vector<std::int32_t>& values) {
    std::string out(name);
    for (const std::int32_t v : values)
        out += ' ' + std::to_string(v);
    return out + '\n';
}

// The readings as differences, each from the one before: a game reads the
// clock at a few moments close together, so the numbers stay short.
std::string readsWord(const ClockReads& reads, std::int64_t& last) {
    if (reads.empty())
        return "-";
    // With last at 5012, the readings 5400 twice and then 5401 give "388x2,1", and last ends at
    // 5401 for the next entry.
    std::string out;
    for (const ClockRun& run : reads) {
        if (!out.empty())
            out += ',';
        // Wrapping arithmetic: any two readings have a difference that brings
        // one back from the other.
        const auto delta = static_cast<std::int64_t>(static_cast<std::uint64_t>(run.value) -
                                                     static_cast<std::uint64_t>(last));
        out += std::to_string(delta);
        if (run.count != 1)
            out += 'x' + std::to_string(run.count);
        last = run.value;
    }
    return out;
}

std::string entryLine(const Entry& e, std::int64_t& last) {
    std::string out(1, static_cast<char>(e.kind));
    if (e.step)
        out += '*';
    out += ' ' + readsWord(e.reads, last);
    // Text comes last because it may hold spaces: the reader takes all that is left of the line.
    // Kinds with neither a count nor a text end after the readings, and parseEntry refuses
    // anything more there.
    if (e.kind == Entry::Kind::Undo || e.kind == Entry::Kind::Redo)
        out += ' ' + std::to_string(e.count);
    else if (e.kind != Entry::Kind::Load && e.kind != Entry::Kind::Frame &&
             e.kind != Entry::Kind::Erase && e.kind != Entry::Kind::Hint)
        out += ' ' + escapeLine(e.text);
    return out + '\n';
}

// Reads the text one line at a time; every failure says where.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The line given is a view into the text. On false, out stays as it was and the count does not
    // move, so lineNumber still names the last line read.
    bool line(std::string_view& out) {
        if (at_ >= text_.size())
            return false;
        const auto end = text_.find('\n', at_);
        if (end == std::string_view::npos)
            return false; // a last line without its line break: cut short
        out = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++number_;
        return true;
    }
    std::size_t lineNumber() const { return number_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t number_ = 0;
};

// Splits off the next word of `s`, separated by `by`.
std::string_view word(std::string_view& s, char by = ' ') {
    const auto space = s.find(by);
    const std::string_view w = s.substr(0, space);
    s = space == std::string_view::npos ? std::string_view{} : s.substr(space + 1);
    return w;
}

bool parseInt(std::string_view w, long long lo, long long hi, long long& out) {
    if (w.empty() || w.size() > 20)
        return false;
    const std::string s(w);
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    // errno tells an overflow, where strtoll gives the nearest limit instead; the end pointer
    // tells leftovers, as in "12a".
    return errno == 0 && end == s.c_str() + s.size() && out >= lo && out <= hi;
}

bool parseNumbers(std::string_view s, std::string_view name, std::vector<std::int32_t>& values) {
    if (word(s) != name)
        return false;
    values.clear();
    while (!s.empty()) {
        long long v = 0;
        if (!parseInt(word(s), std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), v) ||
            values.size() >= 4096)
            return false;
        values.push_back(static_cast<std::int32_t>(v));
    }
    return true;
}

bool parseReads(std::string_view w, std::int64_t& last, std::uint64_t& total, ClockReads& reads) {
    reads.clear();
    if (w == "-")
        return true;
    while (!w.empty()) {
        std::string_view run = word(w, ',');
        std::string_view times = run;
        const std::string_view delta = word(times, 'x');
        // A run with no x counts once. After an x the count must be 2 or more, since the writer
        // leaves out a count of 1. From last at 5012, "388x2,1" gives 5400 twice and 5401 once,
        // and adds 3 to total.
        long long d = 0, n = 1;
        if (!parseInt(delta, std::numeric_limits<std::int64_t>::min(),
                      std::numeric_limits<std::int64_t>::max(), d) ||
            (run.find('x') != std::string_view::npos && !parseInt(times, 2, TapedClock::maxRun, n)))
            return false;
        // Unsigned addition undoes the writer's wrapping subtraction, for any difference and
        // without signed overflow.
        last = static_cast<std::int64_t>(static_cast<std::uint64_t>(last) +
                                         static_cast<std::uint64_t>(d));
        // The total runs over the whole save, not one entry, and is tested at each run so that
        // reading stops as soon as the cap is passed.
        total += static_cast<std::uint64_t>(n);
        if (total > maxClockReads)
            return false;
        reads.push_back({last, static_cast<std::uint32_t>(n)});
    }
    return true;
}

bool parseEntry(std::string_view s, std::int64_t& last, std::uint64_t& total, Entry& e) {
    std::string_view kind = word(s);
    if (kind.empty() || kind.size() > 2 || (kind.size() == 2 && kind[1] != '*'))
        return false;
    e = Entry{};
    e.step = kind.size() == 2;
    // The cast below would take any character, so this list decides which letters are kinds. A new
    // kind needs its letter here, a case in the switch and its form in entryLine.
    const std::string_view kinds = "lptbcfurh";
    if (kinds.find(kind[0]) == std::string_view::npos)
        return false;
    e.kind = static_cast<Entry::Kind>(kind[0]);
    const std::string_view reads = word(s);
    if (!parseReads(reads, last, total, e.reads))
        return false;
    switch (e.kind) {
    case Entry::Kind::Load:
    case Entry::Kind::Frame:
    case Entry::Kind::Erase:
    case Entry::Kind::Hint:
        return s.empty();
    case Entry::Kind::Undo:
    case Entry::Kind::Redo: {
        long long n = 0;
        if (!parseInt(s, 1, 1'000'000, n))
            return false;
        e.count = static_cast<std::uint32_t>(n);
        return true;
    }
    case Entry::Kind::Press:
    case Entry::Kind::Type:
    case Entry::Kind::Field:
        // Only Field may be empty, replacing the field's text with nothing. The length is tested
        // after unescaping, so that it counts the same bytes as SaveWriter::add does.
        return unescapeLine(s, e.text) && (e.kind == Entry::Kind::Field || !e.text.empty()) &&
               e.text.size() <= maxTextOfEntry;
    }
    return false;
}

// "visit" and sixteen hexadecimal digits.
bool parseVisit(std::string_view line, std::uint64_t& visit) {
    if (word(line) != "visit" || line.size() != 16)
        return false;
    visit = 0;
    for (const char c : line) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        visit = visit * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
}

} // namespace

std::string checksumLine(std::string_view body) {
    return hashLine(fnv1a(body));
}

std::optional<std::string_view> checkedBody(std::string_view text, std::string* why) {
    // The checksum covers every byte before its own line.
    const auto sumAt = text.rfind("checksum ");
    const char* wrong = nullptr;
    // The last occurrence is taken, because an entry's text may hold the same word, and it must
    // begin a line. What follows is compared whole, so a missing final line break fails as well.
    if (sumAt == std::string_view::npos || (sumAt > 0 && text[sumAt - 1] != '\n'))
        wrong = "no checksum: the file is cut short";
    else if (text.substr(sumAt) != checksumLine(text.substr(0, sumAt)))
        wrong = "the checksum does not match: the file is damaged";
    if (!wrong)
        return text.substr(0, sumAt);
    if (why)
        *why = wrong;
    return std::nullopt;
}

// Has to come before the first add, as it sets the hash that add continues, and it resets the rest
// so that a writer can be used again. The scene goes in unescaped, so it must hold no line break.
void SaveWriter::begin(std::string_view scene, std::uint64_t visit) {
    char mark[40];
    std::snprintf(mark, sizeof mark, "visit %016" PRIx64 "\n", visit);
    body_ = std::string(magic) + "\nscene " + std::string(scene) + '\n' + mark;
    hash_ = fnv1a(body_);
    lastRead_ = 0;
    entries_ = 0;
    reads_ = 0;
    longText_ = false;
}

// Entries have to come in the order they happened, since each is written against lastRead_. One
// past the caps is still added; only readable then turns false.
void SaveWriter::add(const Entry& entry) {
    for (const ClockRun& run : entry.reads)
        reads_ += run.count;
    longText_ = longText_ || entry.text.size() > maxTextOfEntry;
    const std::string line = entryLine(entry, lastRead_);
    hash_ = fnv1a(line, hash_);
    body_ += line;
    ++entries_;
}

std::string SaveWriter::text(const std::array<std::int32_t, 2>& players,
                             const std::vector<std::int32_t>& state) const {
    // Leaves body_ and hash_ as they are, so more entries can follow and the text can be asked for
    // again.
    const std::string tail =
        numbersLine("players", {players[0], players[1]}) + numbersLine("state", state);
    std::string out;
    out.reserve(body_.size() + tail.size() + 27);
    out += body_;
    out += tail;
    out += hashLine(fnv1a(tail, hash_));
    return out;
}

std::string writeSave(const SavedGame& game) {
    SaveWriter writer;
    writer.begin(game.scene, game.visit);
    for (const Entry& e : game.entries)
        writer.add(e);
    return writer.text(game.players, game.state);
}

std::optional<SaveHead> saveHead(std::string_view text) {
    Reader in(text);
    std::string_view line;
    SaveHead head;
    if (!in.line(line) || line != magic || !in.line(line) || !line.starts_with("scene "))
        return std::nullopt;
    head.scene = line.substr(6);
    if (!in.line(line) || !parseVisit(line, head.visit))
        return std::nullopt;
    return head;
}

std::optional<SavedGame> readSave(std::string_view text, std::string* why) {
    Reader in(text);
    const auto fail = [&](const std::string& what) -> std::optional<SavedGame> {
        if (why)
            *why = "line " + std::to_string(in.lineNumber()) + ": " + what;
        return std::nullopt;
    };
    std::string_view line;
    if (!in.line(line) || line != magic)
        return fail("not a saved game of this version (it should begin with \"" +
                    std::string(magic) + "\")");
    // Comes after the first line's test so that another format is reported as such and not as
    // damage, and before the entries so that none is parsed from a damaged text.
    if (std::string reason; !checkedBody(text, &reason))
        return fail(reason);

    SavedGame game;
    if (!in.line(line) || word(line) != "scene" || line.empty() || line.size() > maxTextOfEntry)
        return fail("expected the scene");
    game.scene = std::string(line);
    if (!in.line(line) || !parseVisit(line, game.visit))
        return fail("expected whose save it is");
    std::int64_t last = 0;
    std::uint64_t reads = 0;
    // A text without a players line fails at its checksum line, which parses as no entry.
    while (in.line(line) && !line.starts_with("players ")) {
        Entry e;
        if (!parseEntry(line, last, reads, e))
            return fail("expected an entry (or more than " + std::to_string(maxClockReads) +
                        " readings of the clock)");
        // Both sides must agree: the first entry has to be a load, and a load with entries before
        // it fails.
        if ((e.kind == Entry::Kind::Load) != game.entries.empty())
            return fail("the scene's load comes first, and only there");
        // Tested before the push, so exactly maxEntries pass, as readable allows.
        if (game.entries.size() == maxEntries)
            return fail("more than " + std::to_string(maxEntries) + " entries");
        game.entries.push_back(std::move(e));
    }
    if (game.entries.empty())
        return fail("expected the scene's load");
    std::vector<std::int32_t> players;
    if (!parseNumbers(line, "players", players) || players.size() != 2)
        return fail("expected who plays each side");
    for (std::size_t side = 0; side < 2; ++side) {
        if (players[side] < remotePlayer || players[side] > 3)
            return fail("expected a level from 0 to 3 for each side");
        game.players[side] = players[side];
    }
    if (!in.line(line) || !parseNumbers(line, "state", game.state))
        return fail("expected the game's fields");
    if (!in.line(line) || !line.starts_with("checksum "))
        return fail("expected the checksum after the game's fields");
    return game;
}

} // namespace quince::play
