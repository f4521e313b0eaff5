#pragma once

#include "shell/clock.hpp"
#include "shell/host.hpp"

#include <iosfwd>
#include <string>
#include <string_view>

namespace quince {

// The state of the current scene as one line of JSON: its name, the addresses
// opened so far, and every public field of the game with its element's state.
std::string dumpState(const Host& host, const SimulatedPlatform& platform);

// Carries out quince-script commands one line at a time against a host that
// runs on a simulated platform. Results and errors go to `out`, one JSON line each.
class ScriptRunner {
public:
    ScriptRunner(Host& host, SimulatedPlatform& platform, std::ostream& out)
        : host_(host), platform_(platform), out_(out) {}

    // False when the line could not be carried out (an error line was printed).
    bool runLine(std::string_view line);
    // Every line of `in`; the number of lines that failed.
    int run(std::istream& in);

    int errors() const { return errors_; }

private:
    bool fail(const std::string& message);

    Host& host_;
    SimulatedPlatform& platform_;
    std::ostream& out_;
    int line_ = 0;
    int errors_ = 0;
};

inline constexpr std::string_view scriptHelp = R"(usage: quince-script [FILE]

Plays Quince's scenes without a screen. Reads commands from FILE, or from
standard input when FILE is missing or is "-", one command per line. The
menu scene "Intro" is loaded first, as when the app opens. A # starts a
comment that runs to the end of the line, except in type, which takes the
whole rest of its line as the text.

  load NAME    load scene NAME, as the menu would; its screen start runs
  frame [N]    N frame refreshes (default 1, at most 1000000)
  press OP     press the first visible button bound to operation OP
  type TEXT    the rest of the line becomes the text of the scene's input
               field, as typed by a player (so not into a hidden field)
  wait MS      advance the simulated clock by MS milliseconds
  dump         print the state of the scene's fields as one JSON line

dump prints {"scene": NAME, "opened": [ADDRESS, ...], "fields": {FIELD: STATE,
...}}, FIELD being a public field of the game (arrays as Name[k]) and STATE
holding "shown" and "visible" for every element, "text" for labels and input
fields, and "colour" (red, green, blue, alpha from 0 to 1) for labels and
images.

The clock starts at 0 and moves only with wait, and by 1 ms after every
1000 reads, so a script always draws the same random numbers.

A line that cannot be carried out (an unknown command, scene or operation, a
hidden button or field, a bad number) prints {"error": "..."} and changes
nothing.
Exit status: 0 when every line was carried out, 1 when some line failed,
2 when FILE cannot be read.
)";

} // namespace quince
