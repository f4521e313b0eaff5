/*
 * Interprets a line-based script against a host and writes its answers as JSON lines. run feeds
 * each input line to runLine, which splits off the command word, handles type before comments are
 * cut, and then dispatches on the rest. Every rejected line goes through fail, which counts it and
 * reports it under the current line number. dump builds its answer from the host's scene and the
 * platform's opened list.
 */
#include "tools/script.hpp"

#include "tools/json.hpp"

#include <charconv>
#include <istream>
#include <ostream>

namespace quince {
namespace {

// For " ab ", first is 1 and last is 2, so two characters remain. The result is a view into s and
// lives no longer than its text.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string colourJson(Colour c) {
    return "[" + json::number(c.r) + ", " + json::number(c.g) + ", " + json::number(c.b) + ", " +
           json::number(c.a) + "]";
}

std::string elementJson(const DisplayObject& e) {
    std::string out = "{\"shown\": ";
    out += e.shown() ? "true" : "false";
    out += ", \"visible\": ";
    out += e.visible() ? "true" : "false";
    // kind() decides the downcast, so an element's kind must match its real type. Displays and
    // buttons add nothing beyond the two flags.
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
    // from_chars skips no leading blanks and takes no plus sign. "12x" parses as 12 but stops
    // short of the end, so the pointer check rejects it; a number too large for long long sets ec.
    // value may already be overwritten when the result is false.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && value >= 0 &&
           value <= max;
}

} // namespace

std::string dumpState(const Host& host, const SimulatedPlatform& platform) {
    // Without a scene the name is written as an empty string and fields stays an empty object, so
    // the line is still complete JSON.
    const Scene* scene = host.scene();
    std::string out = "{\"scene\": " + json::quote(scene ? scene->name() : "") + ", \"opened\": [";
    for (std::size_t i = 0; i < platform.opened.size(); ++i)
        out += (i ? ", " : "") + json::quote(platform.opened[i]);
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

// Always returns false, so a command can report and leave in one return statement.
bool ScriptRunner::fail(const std::string& message) {
    ++errors_;
    out_ << "{\"error\": " << json::quote("line " + std::to_string(line_) + ": " + message)
         << "}\n";
    return false;
}

bool ScriptRunner::runLine(std::string_view raw) {
    ++line_;
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    // On a blank line the search gives npos, which min turns into the line's size, leaving an
    // empty view instead of an out-of-range substr.
    std::string_view line = raw.substr(std::min(raw.size(), raw.find_first_not_of(" \t")));
    if (line.empty() || line.front() == '#')
        return true;

    // A '#' ends the command word too, but stays in rest: "dump#x" gives "dump" and "#x". A blank
    // is dropped, and only one, so "type  a" with two blanks types " a".
    const auto space = line.find_first_of(" \t#");
    const std::string_view command = line.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? ""
                            : line[space] == '#'            ? line.substr(space)
                                                            : line.substr(space + 1);

    // Must come before the comment cut and the trim below, since typed text keeps its '#' and its
    // outer blanks.
    if (command == "type") {
        InputField* field = host_.scene() ? host_.scene()->inputField() : nullptr;
        if (!field)
            return fail("this scene has no input field");
        // As on a screen: a field that cannot be seen cannot be typed into.
        if (!field->visible())
            return fail("the input field is hidden");
        field->setText(rest);
        return true;
    }

    // No scene or operation name holds a '#': whatever follows one is a comment.
    rest = rest.substr(0, rest.find('#'));
    const std::string_view argument = trim(rest);
    // Prints the error itself, so the caller only has to return false.
    const auto noArgument = [&] {
        return argument.empty() ? true : fail("'" + std::string(command) + "' takes no argument");
    };

    if (command == "load") {
        if (argument.empty())
            return fail("load needs a scene name");
        if (!host_.load(argument))
            return fail("unknown scene '" + std::string(argument) + "'");
        return true;
    }
    if (command == "frame") {
        long long count = 1;
        // A bare "frame" keeps the count of 1, while "frame 0" is valid and runs none.
        if (!argument.empty() && !parseCount(argument, 1'000'000, count))
            return fail("frame takes a count from 0 to 1000000, not '" + std::string(argument) +
                        "'");
        for (long long i = 0; i < count; ++i)
            host_.frame();
        return true;
    }
    if (command == "press") {
        if (argument.empty())
            return fail("press needs an operation");
        switch (host_.press(argument)) {
        case Host::Press::Done:
            return true;
        case Host::Press::Hidden:
            return fail("the button for '" + std::string(argument) + "' is hidden");
        case Host::Press::UnknownOperation:
            return fail("no button is bound to '" + std::string(argument) + "' in this scene");
        }
        return true;
    }
    if (command == "wait") {
        long long ms = 0;
        // An empty argument fails in parseCount, so unlike frame, wait has no default.
        if (!parseCount(argument, 1'000'000'000'000LL, ms))
            return fail("wait takes milliseconds from 0 to 1000000000000, not '" +
                        std::string(argument) + "'");
        platform_.clock.wait(ms);
        return true;
    }
    if (command == "dump") {
        if (!noArgument())
            return false;
        out_ << dumpState(host_, platform_) << '\n';
        return true;
    }
    return fail("unknown command '" + std::string(command) + "'");
}

int ScriptRunner::run(std::istream& in) {
    // errors_ and line_ carry over between calls, so the difference counts only this run's
    // failures, while line numbers continue from the earlier input.
    const int before = errors_;
    std::string line;
    while (std::getline(in, line))
        runLine(line);
    out_.flush();
    return errors_ - before;
}

} // namespace quince
