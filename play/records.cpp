/*
 * Turns finished games into named figures kept per scene, and those figures into stored text and
 * into Spanish phrases for the player. A result is counted in as it comes and can be counted out
 * again from copies of the figures before and after it. Results got with hints go through the same
 * code under names that start with "hinted.", so the two kinds never mix. A figure that is absent
 * is told apart from one that is 0: a first best, or a game never won, is recognised by the
 * missing name.
 */
#include "play/records.hpp"

#include "games/registry.hpp"
#include "play/save_file.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <set>
#include <vector>

namespace quince::play {
namespace {

// text() writes this line and read() demands it exactly, newline included, so changing it makes
// every text stored before unreadable.
constexpr std::string_view header = "quince-marcas 1";
// More than any player makes: fifteen games of a few dozen figures each.
constexpr std::size_t maxLines = 2000;

// Every figure a game may keep. Two players: side 1's rounds won, lost and
// drawn against a person (0) and each level. One player: games played and
// won, the best figure and whether it ended in the centre, the figures'
// sum and count (for an average), the streak of wins and its best.
const std::set<std::string, std::less<>>& knownFigures() {
    // Built once, on the first call. A name that add() writes must also be here, or read() refuses
    // the whole text that holds it.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> all;
        std::vector<std::string> plain;
        for (const char* result : {"won.", "lost.", "drawn."})
            for (int level = 0; level <= 3; ++level)
                plain.push_back(result + std::to_string(level));
        for (const char* name :
             {"played", "won", "best", "centre", "sum", "scored", "streak", "streak.best"})
            plain.push_back(name);
        // Twelve names with a level, won.0 to drawn.3, and eight without make twenty; entered
        // again with the prefix, forty.
        for (const std::string& name : plain) {
            all.insert(name);
            all.insert("hinted." + name);
        }
        return all;
    }();
    return names;
}

// Who side 1 played, by the level of side 2 (0 a person).
constexpr std::array<const char*, 4> against{"a dos", "contra F\u00e1cil", "contra Normal",
                                             "contra Dif\u00edcil"};

// "1 toque", "3 toques": every word counted here takes an s for more than one.
std::string count(std::int64_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

bool fail(std::string* why, std::string reason) {
    if (why)
        *why = std::move(reason);
    return false;
}

} // namespace

// True only when an earlier best was beaten: a first figure is stored but returns false, as does a
// round for two players or a game without a figure.
bool Records::add(const Result& result) {
    Figures& f = scenes_[result.scene];
    const std::string p = result.hinted ? "hinted." : "";
    const auto bump = [&](const std::string& name, std::int64_t by = 1) {
        // A missing figure starts at 0 here, and the total stops at `maxValue`, the most read()
        // accepts.
        f[name] = std::min(maxValue, f[name] + by);
    };
    if (result.twoPlayers) {
        const char* what = result.winner == 1 ? "won." : result.winner == 2 ? "lost." : "drawn.";
        // Clamped so that only the levels in knownFigures() become names: a level of 5 is counted
        // as won.3.
        bump(p + what + std::to_string(std::clamp(result.against, 0, 3)));
        return false;
    }
    bump(p + "played");
    if (result.score.won) {
        bump(p + "won");
        bump(p + "streak");
        if (f[p + "streak"] > f[p + "streak.best"])
            f[p + "streak.best"] = f[p + "streak"];
    } else if (const auto streak = f.find(p + "streak"); streak != f.end()) {
        streak->second = 0; // a game never won keeps no streak at all
    }
    if (!result.score.figure)
        return false;
    const std::int64_t figure = std::clamp<std::int64_t>(*result.score.figure, -maxValue, maxValue);
    bump(p + "sum", figure);
    bump(p + "scored");
    // Looked up before anything is stored under "best", as a missing entry is what marks the first
    // figure.
    const auto best = f.find(p + "best");
    const bool first = best == f.end();
    const bool better =
        !first && (result.score.lowerIsBetter ? figure < best->second : figure > best->second);
    // The same number of pegs left, now in the centre, is better still.
    const bool centred =
        !first && figure == best->second && result.score.centre && f[p + "centre"] == 0;
    // Both are written together, so the centre mark belongs to the best it stands beside. With
    // fewer pegs better, a 1 off the centre after a 2 in it sets the mark back to 0; a later 1 in
    // the centre sets it again.
    if (first || better || centred) {
        f[p + "best"] = figure;
        f[p + "centre"] = result.score.centre ? 1 : 0;
    }
    return better || centred;
}

// This points at the live figures, which add() changes in place. What takeBack() is given as
// before and after has to be a copy.
const Records::Figures* Records::of(std::string_view scene) const {
    const auto it = scenes_.find(scene);
    return it == scenes_.end() ? nullptr : &it->second;
}

// `before` is null when the scene had no figures ahead of the result, and `after` is what they
// were right behind it.
void Records::takeBack(std::string_view scene, const Figures* before, const Figures& after) {
    const auto it = scenes_.find(scene);
    if (it == scenes_.end())
        return; // cleared since
    // Nothing was counted since, so the old figures go back whole, best and streaks included.
    // Without any, the scene is erased and of() gives null again.
    if (it->second == after) {
        if (before)
            it->second = *before;
        else
            scenes_.erase(it);
        return;
    }
    // Other results came in between, so only what this one added is subtracted. With won at 4
    // before, 5 after and 7 now, 6 is left.
    for (const auto& [name, value] : after) {
        const std::string_view plain =
            std::string_view(name).starts_with("hinted.") ? std::string_view(name).substr(7) : name;
        // These are not sums: later results may have replaced or built on them, and no subtraction
        // tells what they would have been. They stay as they are.
        if (plain == "best" || plain == "centre" || plain.starts_with("streak"))
            continue;
        const auto was = before ? before->find(name) : Figures::const_iterator{};
        // A name missing from `before` counts as 0. Testing `before` first also keeps the default
        // iterator from being compared.
        const std::int64_t by = value - (before && was != before->end() ? was->second : 0);
        if (const auto now = it->second.find(name); now != it->second.end())
            now->second = std::max<std::int64_t>(0, now->second - by);
    }
}

std::string Records::text() const {
    std::string body = std::string(header) + "\n";
    for (const auto& [scene, figures] : scenes_)
        for (const auto& [name, value] : figures)
            body += scene + " " + name + " " + std::to_string(value) + "\n";
    // The checksum is taken over the header and all the figure lines, then put after them.
    return body + checksumLine(body);
}

std::optional<Records> Records::read(std::string_view text, std::string* why) {
    // Tested ahead of the checksum, so that text of another kind is reported as that and not as
    // damaged.
    if (!text.starts_with(std::string(header) + "\n")) {
        fail(why, "not a file of records of this version");
        return std::nullopt;
    }
    const std::optional<std::string_view> checked = checkedBody(text, why);
    if (!checked)
        return std::nullopt;
    const std::string_view body = *checked;
    // Filled line by line but returned only at the end: one bad line refuses the whole text.
    Records records;
    std::size_t lines = 0;
    std::size_t at = header.size() + 1;
    while (at < body.size()) {
        const std::size_t end = body.find('\n', at);
        const std::string_view line = body.substr(at, end - at);
        at = end + 1;
        const std::string where = "line " + std::to_string(lines + 2) + ": ";
        if (++lines > maxLines) {
            fail(why, "more lines than any player's records");
            return std::nullopt;
        }
        const std::size_t a = line.find(' ');
        // A missing first space is carried into `b`, so one test covers both. A third space stays
        // in the number, which then fails to parse.
        const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        if (b == std::string_view::npos) {
            fail(why, where + "not a game, a figure and a number");
            return std::nullopt;
        }
        const std::string_view scene = line.substr(0, a), name = line.substr(a + 1, b - a - 1),
                               number = line.substr(b + 1);
        const GameEntry* row = findScene(scene);
        if (!row || row->column == MenuColumn::None) {
            fail(why, where + "no game is called so");
            return std::nullopt;
        }
        if (knownFigures().count(name) == 0) {
            fail(why, where + "no game keeps such a figure");
            return std::nullopt;
        }
        std::int64_t value = 0;
        const auto [rest, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must be used up to its last character: "12x" stops at the x and is refused,
        // as is an empty one.
        if (error != std::errc() || rest != number.data() + number.size() || value < -maxValue ||
            value > maxValue) {
            fail(why, where + "not a number a record holds");
            return std::nullopt;
        }
        Figures& figures = records.scenes_[std::string(scene)];
        // emplace() leaves an existing figure alone and says so, which is how a repeated name is
        // caught.
        if (!figures.emplace(std::string(name), value).second) {
            fail(why, where + "a figure given twice");
            return std::nullopt;
        }
    }
    return records;
}

std::optional<std::int64_t> Records::figure(std::string_view scene, std::string_view name) const {
    const Figures* f = of(scene);
    const auto it = f ? f->find(name) : Figures::const_iterator{};
    return f && it != f->end() ? std::optional(it->second) : std::nullopt;
}

// Reads only figures without hints, so a game played only with them gives an empty string.
std::string Records::summary(std::string_view scene) const {
    const Figures* f = of(scene);
    if (!f)
        return {};
    const auto get = [&](const std::string& name) { return figure(scene, name).value_or(0); };
    // Two players: the rounds against the strongest side met.
    for (int level = 3; level >= 0; --level) {
        const std::string l = std::to_string(level);
        // Levels run from 3 down and the first with any round wins: 0 won and 2 lost at level 3
        // gives "0–2 contra Difícil", even with nine wins at level 1.
        const std::int64_t won = get("won." + l), lost = get("lost." + l),
                           drawn = get("drawn." + l);
        if (won + lost + drawn == 0)
            continue;
        // "0–0" would read as nothing played.
        if (won + lost == 0)
            return count(drawn, "empate") + " " + against[static_cast<std::size_t>(level)];
        return std::to_string(won) + "\u2013" + std::to_string(lost) + " " +
               against[static_cast<std::size_t>(level)];
    }
    // Without a best figure, wins are told if there are any, otherwise the games played.
    if (f->find("best") == f->end()) {
        if (get("won") > 0)
            return "Ganadas: " + std::to_string(get("won"));
        const std::int64_t played = get("played");
        return played > 0 ? count(played, "jugada") : std::string();
    }
    const std::int64_t best = get("best");
    const GameEntry* row = findScene(scene);
    // A game whose row names no unit has its best told as a run: "Mejor racha: 7".
    if (!row || row->unit.empty())
        return "Mejor racha: " + std::to_string(best);
    return "Mejor: " + count(best, row->unit) + (get("centre") ? ", al centro" : "");
}

std::string Records::details(std::string_view scene) const {
    if (!of(scene))
        return {};
    // Unlike in summary(), an absent figure stays absent here, as the parts below depend on
    // whether it exists.
    const auto get = [&](const std::string& name) { return figure(scene, name); };
    const auto line = [&](const std::string& p) {
        std::vector<std::string> parts;
        for (int level = 0; level <= 3; ++level) {
            const std::string l = std::to_string(level);
            const std::int64_t won = get(p + "won." + l).value_or(0),
                               lost = get(p + "lost." + l).value_or(0),
                               drawn = get(p + "drawn." + l).value_or(0);
            if (won + lost + drawn > 0)
                parts.push_back(std::to_string(won) + "\u2013" + std::to_string(lost) + "\u2013" +
                                std::to_string(drawn) + " " +
                                against[static_cast<std::size_t>(level)]);
        }
        if (const auto played = get(p + "played")) {
            // A game that is never won (a run that ends in a bomb) counts its games.
            if (const auto won = get(p + "won"))
                parts.push_back(std::to_string(*won) + " de " + count(*played, "ganada"));
            else
                parts.push_back(count(*played, "jugada"));
            if (const auto best = get(p + "best"))
                parts.push_back("mejor " + std::to_string(*best) +
                                (get(p + "centre").value_or(0) ? ", al centro" : ""));
            // The average of a single figure would only repeat it, so two are needed.
            const auto sum = get(p + "sum"), scored = get(p + "scored");
            if (sum && scored && *scored > 1) {
                // In tenths, rounded, with a decimal comma: "media 5,4".
                const std::int64_t tenths = (*sum * 20 + *scored) / (*scored * 2);
                parts.push_back("media " + std::to_string(tenths / 10) + "," +
                                std::to_string(std::abs(tenths % 10)));
            }
            // Current streak over best, as in "racha 2/5"; a best of 1 is left out.
            if (const auto streak = get(p + "streak.best"); streak && *streak > 1)
                parts.push_back("racha " + std::to_string(get(p + "streak").value_or(0)) + "/" +
                                std::to_string(*streak));
        }
        std::string out;
        for (const std::string& part : parts)
            out += (out.empty() ? "" : " \u00b7 ") + part;
        return out;
    };
    const std::string plain = line(""), hinted = line("hinted.");
    if (hinted.empty())
        return plain;
    // The line break goes in only when there is a plain line above the hinted one.
    return (plain.empty() ? "" : plain + "\n") + "con pistas: " + hinted;
}

} // namespace quince::play
