#include "script/script.hpp"

#include "script/json.hpp"

#include "games/registry.hpp"
#include "play/records.hpp"
#include "play/storage.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <ios>
#include <istream>
#include <ostream>
#include <streambuf>
#include <system_error>

namespace quince {
namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// `{"Tateti": {"won.0": 3, ...}, ...}`, games in the table's order.
std::string recordsJson(const play::Records& records) {
    std::string out = "{";
    for (const GameEntry& row : gameTable()) {
        const play::Records::Figures* figures = records.of(row.scene);
        if (!figures || figures->empty())
            continue;
        if (out.size() > 1)
            out += ", ";
        out += json::quote(row.scene);
        out += ": {";
        bool first = true;
        for (const auto& [name, value] : *figures) {
            if (!first)
                out += ", ";
            out += json::quote(name);
            out += ": ";
            out += std::to_string(value);
            first = false;
        }
        out += "}";
    }
    return out + "}";
}

// Appended piece by piece: "[" + std::string makes GCC 12 at -O3 warn of an
// overlapping copy that cannot happen, which a Release build with -Werror fails on.
std::string colourJson(Colour c) {
    std::string out = "[";
    out += json::number(c.r);
    out += ", ";
    out += json::number(c.g);
    out += ", ";
    out += json::number(c.b);
    out += ", ";
    out += json::number(c.a);
    out += "]";
    return out;
}

std::string elementJson(const DisplayObject& e) {
    std::string out = "{\"shown\": ";
    out += e.shown() ? "true" : "false";
    out += ", \"visible\": ";
    out += e.visible() ? "true" : "false";
    switch (e.kind()) {
    case ElementKind::Text: {
        const auto& label = static_cast<const TextLabel&>(e);
        out += ", \"text\": " + json::quote(label.text());
        out += ", \"colour\": " + colourJson(label.colour());
        break;
    }
    case ElementKind::Input:
        out += ", \"text\": " + json::quote(static_cast<const InputField&>(e).text());
        break;
    case ElementKind::Image:
        out += ", \"colour\": " + colourJson(static_cast<const ImageElement&>(e).colour());
        break;
    case ElementKind::Display:
    case ElementKind::Button:
        break;
    }
    return out + "}";
}

// A whole decimal number in [0, max], and nothing else.
bool parseCount(std::string_view text, long long max, long long& value) {
    if (text.empty())
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && value >= 0 &&
           value <= max;
}

// What an error line shows of a name or number it refuses: enough to know it
// by, never so much that a long line comes back out whole. The cut falls
// before a UTF-8 sequence, not inside one.
std::string quoted(std::string_view text) {
    constexpr std::size_t most = 40;
    std::size_t cut = std::min(text.size(), most);
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    std::string out = "'";
    out += text.substr(0, cut);
    out += cut < text.size() ? "...'" : "'";
    return out;
}

enum class Got { Line, LastLine, TooLong, Nothing };

// Reads one line into `line`, without its line feed and the carriage returns
// before it; LastLine when the input ended it. A line that goes on past
// maxLineBytes stops being read there, with its start in `line` (TooLong), so
// that no more than that is ever held. Carriage returns are held back as a
// count until a byte shows that they are inside the line: a line end of any
// length takes no room.
Got readLine(std::streambuf& in, std::string& line) {
    using traits = std::streambuf::traits_type;
    line.clear();
    std::size_t returns = 0;
    bool any = false;
    for (auto c = in.sbumpc(); !traits::eq_int_type(c, traits::eof()); c = in.sbumpc()) {
        any = true;
        const char ch = traits::to_char_type(c);
        if (ch == '\n')
            return Got::Line;
        if (ch == '\r') {
            ++returns;
            continue;
        }
        if (line.size() + returns >= ScriptRunner::maxLineBytes)
            return Got::TooLong;
        line.append(returns, '\r');
        returns = 0;
        line += ch;
    }
    return any ? Got::LastLine : Got::Nothing;
}

// Reads past the rest of a line; LastLine when the input ended it.
Got skipLine(std::streambuf& in) {
    using traits = std::streambuf::traits_type;
    for (auto c = in.sbumpc(); !traits::eq_int_type(c, traits::eof()); c = in.sbumpc()) {
        if (traits::to_char_type(c) == '\n')
            return Got::Line;
    }
    return Got::LastLine;
}

// The errno of a read error, when the stream gave one: a file stream carries
// it in the exception it throws from underflow. 0 when there is none.
int errnoOf(const std::exception& e) {
    const auto* failure = dynamic_cast<const std::ios_base::failure*>(&e);
    return failure && failure->code().category() == std::generic_category()
               ? failure->code().value()
               : 0;
}

} // namespace

std::string dumpState(const Host& host, const SimulatedPlatform& platform) {
    return dumpState(host, platform.opened);
}

std::string dumpState(const Host& host, const std::vector<std::string>& opened) {
    const Scene* scene = host.scene();
    std::string out = "{\"scene\": " + json::quote(scene ? scene->name() : "") + ", \"opened\": [";
    for (std::size_t i = 0; i < opened.size(); ++i)
        out += (i ? ", " : "") + json::quote(opened[i]);
    out += "], \"fields\": {";
    if (scene) {
        bool first = true;
        for (const auto& field : scene->fields()) {
            out +=
                (first ? "" : ", ") + json::quote(field.name) + ": " + elementJson(*field.element);
            first = false;
        }
    }
    return out + "}}";
}

ScriptRunner::ScriptRunner(Host& host, SimulatedPlatform& platform, std::ostream& out,
                           std::int64_t budget)
    : ownSession_(std::make_unique<play::Session>(host, platform)), session_(*ownSession_),
      host_(host), clock_(&platform.clock), opened_(platform.opened), out_(out), budget_(budget),
      budgetLeft_(budget) {}

ScriptRunner::ScriptRunner(play::Session& session, SimulatedClock* clock,
                           const std::vector<std::string>& opened, std::ostream& out,
                           std::int64_t budget)
    : session_(session), host_(session.host()), clock_(clock), opened_(opened), out_(out),
      budget_(budget), budgetLeft_(budget) {}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        // A frame in which the computer presses may search for a while: it is
        // paid for when it comes, and the frames stop when it cannot be.
        if (session_.computerDue()) {
            if (!spend(searchCost))
                return false;
        }
        session_.frame();
    }
    return true;
}

bool ScriptRunner::runPlayCommand(std::string_view command, std::string_view argument, bool& done) {
    done = true;
    if (command == "undo" || command == "redo") {
        if (!argument.empty())
            return fail(quoted(command) + " takes no argument");
        if (!session_.undoAllowed())
            return fail("this scene has no undo");
        const bool forward = command == "redo";
        if (!afford(pressCost))
            return false;
        if (!(forward ? session_.redo() : session_.undo()))
            return fail(forward ? "there is nothing to redo" : "there is nothing to undo");
        budgetLeft_ -= pressCost;
        return true;
    }
    if ((command == "save" || command == "restore") && !noFiles_.empty())
        return fail(noFiles_);
    if (command == "save") {
        if (argument.empty())
            return fail("save needs a file name");
        const std::optional<std::string> text = session_.saveText();
        if (!text)
            return fail("there is no game on show to save");
        if (!spend(fileCost + static_cast<std::int64_t>(text->size()) * byteCost))
            return false;
        if (const std::string error = play::writeFileAtomically(std::string(argument), *text);
            !error.empty())
            return fail(error);
        return true;
    }
    if (command == "restore") {
        if (argument.empty())
            return fail("restore needs a file name");
        if (!afford(fileCost))
            return false;
        // A plain file, read without blocking and up to the size the app
        // itself reads: a FIFO or a device is never waited on or read. Nor is
        // more read than the budget can pay for, or a refused line (at 10
        // units) could read a megabyte each time.
        const std::int64_t affordable = (budgetLeft_ - fileCost) / byteCost;
        const auto cap = static_cast<std::size_t>(
            std::min<std::int64_t>(affordable, play::FolderStorage::maxText));
        const play::PlainFile file = play::readPlainFile(std::string(argument), cap);
        if (file.status == play::PlainFile::Status::TooLarge && cap < play::FolderStorage::maxText)
            return fail("over the work bound: restoring " + quoted(argument) +
                        " needs more than the " + std::to_string(budgetLeft_) +
                        " units the script has left of " + std::to_string(budget_));
        if (file.status == play::PlainFile::Status::Missing)
            return fail("cannot read " + quoted(argument) + ": " + std::strerror(ENOENT));
        if (file.status != play::PlainFile::Status::Read)
            return fail(quoted(argument) + " " + file.problem);
        const std::string& text = file.text;
        // Every byte is a part of the game to build again.
        if (!spend(fileCost + static_cast<std::int64_t>(text.size()) * byteCost))
            return false;
        std::string why;
        if (!session_.resumeFrom(text, &why))
            return fail("cannot restore " + quoted(argument) + ": " + why);
        return true;
    }
    if (command == "records") {
        if (!argument.empty())
            return fail("'records' takes no argument");
        if (!spend(dumpCost))
            return false;
        out_ << "{\"records\": " << recordsJson(session_.records()) << "}\n";
        return true;
    }
    if (command == "share") {
        if (!argument.empty())
            return fail("'share' takes no argument");
        std::string why;
        const std::optional<std::string> link = session_.shareLink(&why);
        if (!link)
            return fail(why);
        if (!spend(fileCost + static_cast<std::int64_t>(link->size()) * byteCost))
            return false;
        out_ << "{\"share\": " << json::quote(*link) << "}\n";
        return true;
    }
    if (command == "open") {
        if (argument.empty())
            return fail("open needs a link's fragment (what follows its #)");
        // Every letter is a part of the game to build again.
        if (!spend(fileCost + static_cast<std::int64_t>(argument.size()) * byteCost))
            return false;
        std::string why;
        if (!session_.openLink(argument, &why))
            return fail("cannot open the link: " + why);
        return true;
    }
    if (command == "computer") {
        const auto space = argument.find_first_of(" \t");
        long long side = 0, level = 0;
        if (space == std::string_view::npos || !parseCount(argument.substr(0, space), 2, side) ||
            side < 1 || !parseCount(trim(argument.substr(space + 1)), 3, level))
            return fail("computer takes a side (1 or 2) and a level from 0 to 3, not " +
                        quoted(argument));
        if (!session_.setPlayer(static_cast<int>(side), static_cast<Level>(level)))
            return fail(session_.canPlay() ? "this game has no level " + std::to_string(level)
                                           : "the computer cannot play in this scene");
        return true;
    }
    if (command == "hint") {
        if (!argument.empty())
            return fail("'hint' takes no argument");
        if (!spend(searchCost))
            return false;
        const std::optional<Advice> advice = session_.hint();
        std::string line = "{\"hint\": ";
        if (advice && advice->solvable && advice->press) {
            line += json::quote(*advice->press);
            if (!advice->text.empty())
                line += ", \"text\": " + json::quote(advice->text);
        } else {
            line += "null";
            if (advice && !advice->solvable)
                line += ", \"solvable\": false";
        }
        out_ << line << "}\n";
        return true;
    }
    done = false;
    return false;
}

bool ScriptRunner::fail(const std::string& message) {
    ++errors_;
    // Refusing takes work too (a look through the scene, a line written), so
    // that a stream of bad lines cannot run for ever at no cost.
    budgetLeft_ -= std::min(refusedCost, budgetLeft_);
    out_ << "{\"error\": " << json::quote("line " + std::to_string(line_) + ": " + message)
         << "}\n";
    return false;
}

bool ScriptRunner::refuseLongLine(std::string_view start) {
    return fail("a line holds at most " + std::to_string(maxLineBytes) +
                " bytes; this one starts " + quoted(start));
}

bool ScriptRunner::afford(std::int64_t cost) {
    if (cost <= budgetLeft_)
        return true;
    return fail("over the work bound: this line needs " + std::to_string(cost) +
                " units and the script has " + std::to_string(budgetLeft_) + " left of " +
                std::to_string(budget_));
}

bool ScriptRunner::spend(std::int64_t cost) {
    if (!afford(cost))
        return false;
    budgetLeft_ -= cost;
    return true;
}

void ScriptRunner::checkOutput() {
    if (writeFailed_ || out_)
        return;
    writeFailed_ = true;
    writeError_ = errno ? std::generic_category().message(errno) : "the stream failed";
}

bool ScriptRunner::runLine(std::string_view raw) {
    ++line_;
    // However many carriage returns come before the line feed, they are all
    // line end, as trim() treats them after an argument.
    raw = raw.substr(0, raw.find_last_not_of('\r') + 1);
    if (raw.size() > maxLineBytes)
        return refuseLongLine(raw);
    std::string_view line = raw.substr(std::min(raw.size(), raw.find_first_not_of(" \t")));
    if (line.empty() || line.front() == '#')
        return true;

    const auto space = line.find_first_of(" \t#");
    const std::string_view command = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? ""
                            : line[space] == '#'            ? line.substr(space)
                                                            : line.substr(space + 1);

    if (command == "type") {
        InputField* field = host_.scene() ? host_.scene()->inputField() : nullptr;
        if (!field)
            return fail("this scene has no input field");
        // As on a screen: a field that cannot be seen cannot be typed into.
        if (!field->visible())
            return fail("the input field is hidden");
        if (!spend(typeCost))
            return false;
        session_.setFieldText(rest);
        return true;
    }

    // No scene or operation name holds a '#': whatever follows one is a comment.
    rest = rest.substr(0, rest.find('#'));
    const std::string_view argument = trim(rest);
    const auto noArgument = [&] {
        return argument.empty() ? true : fail(quoted(command) + " takes no argument");
    };

    if (command == "load") {
        if (argument.empty())
            return fail("load needs a scene name");
        if (!host_.knows(argument))
            return fail("unknown scene " + quoted(argument));
        if (!spend(loadCost))
            return false;
        host_.load(argument);
        return true;
    }
    if (command == "frame") {
        long long count = 1;
        if (!argument.empty() && !parseCount(argument, 1'000'000, count))
            return fail("frame takes a count from 0 to 1000000, not " + quoted(argument));
        if (!spend(count * frameCost))
            return false;
        return frames(count);
    }
    if (command == "press") {
        if (argument.empty())
            return fail("press needs an operation");
        // Whether the press happens is known only once it is tried; one that
        // does not happen is refused. The hint's key searches as hint does.
        const std::int64_t cost = argument == play::Session::hintOperation ? searchCost : pressCost;
        if (!afford(cost))
            return false;
        switch (session_.press(argument)) {
        case Host::Press::Done:
            budgetLeft_ -= cost;
            return true;
        case Host::Press::Hidden:
            return fail("the button for " + quoted(argument) + " is hidden");
        case Host::Press::UnknownOperation:
            return fail("no button is bound to " + quoted(argument) + " in this scene");
        }
        return true;
    }
    if (command == "wait") {
        long long ms = 0;
        if (!parseCount(argument, 1'000'000'000'000LL, ms))
            return fail("wait takes milliseconds from 0 to 1000000000000, not " + quoted(argument));
        if (!clock_)
            return fail("the clock here is a real one, which a script cannot move");
        if (clock_->current() > clockLimit - ms)
            return fail("the clock goes no further than " + std::to_string(clockLimit) +
                        " ms; it is at " + std::to_string(clock_->current()));
        if (!spend(waitCost))
            return false;
        clock_->wait(ms);
        return true;
    }
    if (command == "dump") {
        if (!noArgument() || !spend(dumpCost))
            return false;
        out_ << dumpState(host_, opened_) << '\n';
        return true;
    }
    bool known = false;
    const bool done = runPlayCommand(command, argument, known);
    return known ? done : fail("unknown command " + quoted(command));
}

int ScriptRunner::run(std::istream& in) {
    const int before = errors_;
    std::streambuf* const buffer = in.rdbuf();
    if (!buffer || in.bad() || (in.fail() && !in.eof())) {
        readFailed_ = true;
        readError_ = "the stream cannot be read";
        return 0;
    }
    std::string line;
    line.reserve(maxLineBytes);
    // A read error ends the run like the end of the input, and is kept for
    // readFailed().
    const auto read = [&](auto step) -> Got {
        try {
            return step();
        } catch (const std::exception& e) {
            readFailed_ = true;
            readErrno_ = errnoOf(e);
            readError_ = readErrno_ ? std::generic_category().message(readErrno_) : e.what();
            return Got::Nothing;
        }
    };
    // After LastLine nothing more is asked for: at a terminal that would wait
    // for a second end of input.
    bool atEnd = !in.good();
    for (Got got = atEnd ? Got::Nothing : Got::Line; got == Got::Line;) {
        // As std::getline would through the stream's sentry: a program that
        // writes a line to standard input and waits for the answer gets it.
        if (std::ostream* tie = in.tie(); tie && buffer->in_avail() <= 0) {
            errno = 0;
            tie->flush();
            checkOutput();
        }
        if (writeFailed_)
            break;
        got = read([&] { return readLine(*buffer, line); });
        errno = 0;
        if (got == Got::TooLong) {
            ++line_;
            refuseLongLine(line);
            // Shown at once, even when the rest of the line never comes to an end.
            out_.flush();
            checkOutput();
            if (!writeFailed_)
                got = read([&] { return skipLine(*buffer); });
        } else if (got != Got::Nothing) {
            runLine(line);
            checkOutput();
        }
        atEnd = got == Got::LastLine || (got == Got::Nothing && !readFailed_);
    }
    errno = 0;
    out_.flush();
    checkOutput();
    // The caller learns of a failure from readFailed(), not from an exception
    // it may have asked the stream for.
    try {
        if (readFailed_)
            in.setstate(std::ios::badbit);
        else if (atEnd)
            in.setstate(std::ios::eofbit);
    } catch (const std::ios_base::failure&) {
    }
    if (readErrno_)
        errno = readErrno_;
    return errors_ - before;
}

} // namespace quince
