#include "play/save_file.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quince::play {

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

constexpr std::string_view magic = "quince-save 1";
// Far beyond any scene, and small enough that a forged count cannot make the
// reader reserve gigabytes.
constexpr std::size_t maxCount = 100000;

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string number(float f) {
    // Nine significant digits bring every float back exactly.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(f));
    return buffer;
}

std::string elementLine(const ElementState& e) {
    return std::string(e.shown ? "1" : "0") + ' ' + number(e.colour.r) + ' ' + number(e.colour.g) +
           ' ' + number(e.colour.b) + ' ' + number(e.colour.a) + ' ' + escapeLine(e.text) + '\n';
}

std::string gameLine(const std::vector<std::int32_t>& game) {
    std::string out = "game";
    for (const std::int32_t v : game)
        out += ' ' + std::to_string(v);
    return out + '\n';
}

// A step as what differs from its neighbour `from`, which has the same shape.
std::string stepText(const Snapshot& step, const Snapshot& from) {
    std::string changes;
    std::size_t count = 0;
    for (std::size_t i = 0; i < step.elements.size(); ++i) {
        if (i < from.elements.size() && step.elements[i] == from.elements[i])
            continue;
        ++count;
        changes += std::to_string(i) + ' ' + elementLine(step.elements[i]);
    }
    return gameLine(step.game) + "changes " + std::to_string(count) + '\n' + changes;
}

// Reads the text one line at a time; every failure says where.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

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

// Splits off the next word of `s`, separated by one blank.
std::string_view word(std::string_view& s) {
    const auto space = s.find(' ');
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
    return errno == 0 && end == s.c_str() + s.size() && out >= lo && out <= hi;
}

bool parseFloat(std::string_view w, float& out) {
    if (w.empty() || w.size() > 20)
        return false;
    const std::string s(w);
    char* end = nullptr;
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && out >= 0 && out <= 1;
}

bool parseElement(std::string_view s, ElementState& e) {
    const std::string_view shown = word(s);
    if (shown != "0" && shown != "1")
        return false;
    e.shown = shown == "1";
    return parseFloat(word(s), e.colour.r) && parseFloat(word(s), e.colour.g) &&
           parseFloat(word(s), e.colour.b) && parseFloat(word(s), e.colour.a) &&
           unescapeLine(s, e.text);
}

bool parseGame(std::string_view s, std::vector<std::int32_t>& game) {
    if (word(s) != "game")
        return false;
    game.clear();
    while (!s.empty()) {
        long long v = 0;
        if (!parseInt(word(s), std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), v) ||
            game.size() >= maxCount)
            return false;
        game.push_back(static_cast<std::int32_t>(v));
    }
    return true;
}

// "NAME COUNT" with a count within bounds.
bool parseCount(std::string_view s, std::string_view name, std::size_t& count) {
    long long n = 0;
    if (word(s) != name || !parseInt(s, 0, static_cast<long long>(maxCount), n))
        return false;
    count = static_cast<std::size_t>(n);
    return true;
}

} // namespace

std::string writeSave(const SavedGame& game) {
    std::string body = std::string(magic) + '\n';
    body += "scene " + game.scene + '\n';
    body +=
        "players " + std::to_string(game.players[0]) + ' ' + std::to_string(game.players[1]) + '\n';
    body += gameLine(game.now.game);
    body += "elements " + std::to_string(game.now.elements.size()) + '\n';
    for (const ElementState& e : game.now.elements)
        body += elementLine(e);
    // Both lists start next to the state now and go away from it, so each step
    // is written against the one just before it in the file.
    const auto chain = [&](std::string_view name, const std::vector<Snapshot>& steps) {
        body += std::string(name) + ' ' + std::to_string(steps.size()) + '\n';
        const Snapshot* from = &game.now;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            body += stepText(*it, *from);
            from = &*it;
        }
    };
    chain("past", game.past);
    chain("future", game.future);
    char sum[40];
    std::snprintf(sum, sizeof sum, "checksum %016" PRIx64 "\n", fnv1a(body));
    return body + sum;
}

std::optional<SavedGame> readSave(std::string_view text, std::string* why) {
    Reader in(text);
    std::string problem;
    const auto fail = [&](const std::string& what) -> std::optional<SavedGame> {
        if (why)
            *why = "line " + std::to_string(in.lineNumber()) + ": " + what;
        return std::nullopt;
    };
    std::string_view line;
    if (!in.line(line) || line != magic)
        return fail("not a saved game of this version (it should begin with \"" +
                    std::string(magic) + "\")");
    // The checksum covers every byte before its own line.
    const auto sumAt = text.rfind("checksum ");
    if (sumAt == std::string_view::npos || (sumAt > 0 && text[sumAt - 1] != '\n'))
        return fail("no checksum: the file is cut short");
    char expected[40];
    std::snprintf(expected, sizeof expected, "checksum %016" PRIx64 "\n",
                  fnv1a(text.substr(0, sumAt)));
    if (text.substr(sumAt) != expected)
        return fail("the checksum does not match: the file is damaged");

    SavedGame game;
    if (!in.line(line) || word(line) != "scene" || line.empty())
        return fail("expected the scene");
    game.scene = std::string(line);
    if (!in.line(line) || word(line) != "players")
        return fail("expected who plays each side");
    for (std::int32_t& p : game.players) {
        long long level = 0;
        if (!parseInt(word(line), 0, 3, level))
            return fail("expected a level from 0 to 3 for each side");
        p = static_cast<std::int32_t>(level);
    }
    if (!line.empty())
        return fail("expected two sides");
    if (!in.line(line) || !parseGame(line, game.now.game))
        return fail("expected the game's fields");
    std::size_t count = 0;
    if (!in.line(line) || !parseCount(line, "elements", count))
        return fail("expected the number of elements");
    game.now.elements.resize(count);
    for (ElementState& e : game.now.elements) {
        if (!in.line(line) || !parseElement(line, e))
            return fail("expected an element");
    }
    const auto chain = [&](std::string_view name, std::vector<Snapshot>& steps) {
        std::size_t n = 0;
        if (!in.line(line) || !parseCount(line, name, n))
            return false;
        const Snapshot* from = &game.now;
        std::vector<Snapshot> read;
        for (std::size_t k = 0; k < n; ++k) {
            Snapshot step = *from;
            std::size_t changes = 0;
            if (!in.line(line) || !parseGame(line, step.game) || !in.line(line) ||
                !parseCount(line, "changes", changes))
                return false;
            for (std::size_t c = 0; c < changes; ++c) {
                long long index = 0;
                if (!in.line(line) ||
                    !parseInt(word(line), 0, static_cast<long long>(step.elements.size()) - 1,
                              index) ||
                    !parseElement(line, step.elements[static_cast<std::size_t>(index)]))
                    return false;
            }
            read.push_back(std::move(step));
            from = &read.back();
        }
        steps.assign(read.rbegin(), read.rend());
        return true;
    };
    if (!chain("past", game.past))
        return fail("expected a step of the history");
    if (!chain("future", game.future))
        return fail("expected a step taken back");
    if (!in.line(line) || line.substr(0, 9) != "checksum ")
        return fail("expected the checksum after the history");
    return game;
}

} // namespace quince::play
