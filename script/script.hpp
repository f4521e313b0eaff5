#pragma once

#include "play/session.hpp"
#include "shell/clock.hpp"
#include "shell/host.hpp"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quince {

// The state of the current scene as one line of JSON: its name, the addresses
// opened so far, and every public field of the game with its element's state.
std::string dumpState(const Host& host, const SimulatedPlatform& platform);
std::string dumpState(const Host& host, const std::vector<std::string>& opened);

// Carries out quince-script commands one line at a time through a play
// session, as a player's fingers would: so undo, saving and the computer see
// every press. Results and errors go to `out`, one JSON line each.
//
// Whatever the input, memory stays bounded and so does the work the commands
// do: a line longer than maxLineBytes is refused without being held whole,
// and every command spends units of a work budget (a frame refresh being one)
// so that a short script cannot keep the host busy for long. A line that
// would overspend is refused and changes nothing; every refused line costs a
// little, so that a stream of them is bounded too.
class ScriptRunner {
public:
    static constexpr std::size_t maxLineBytes = 4096;
    static constexpr std::int64_t defaultBudget = 5'000'000;
    // What each command spends, in frame refreshes' worth of time (measured
    // on the slowest scene for each). A press may load a scene.
    static constexpr std::int64_t frameCost = 1;
    static constexpr std::int64_t waitCost = 1;
    static constexpr std::int64_t dumpCost = 100;
    static constexpr std::int64_t typeCost = 200;
    static constexpr std::int64_t loadCost = 200;
    static constexpr std::int64_t pressCost = 200;
    // Saving and restoring read or write a file. A hint or a computer's press
    // searches for 8 ms at the median of the slowest game and under 0.7 s at
    // worst: charged far above the median, a script can still play whole
    // games against the computer (a round of four in a row, both sides
    // Difícil, is 42 presses) and not keep the host busy for long.
    static constexpr std::int64_t fileCost = 1'000;
    static constexpr std::int64_t searchCost = 100'000;
    // And a save or a restore, each byte of it on top: a restore plays the
    // game again, press by press, with undo's copies of it: up to half a
    // second for a forged save of the most lines the reader takes, which
    // at this price is 4,000,000 units.
    static constexpr std::int64_t byteCost = 4;
    // A line refused, for the look it took and the error it wrote.
    static constexpr std::int64_t refusedCost = 10;
    // wait goes no further: the games that retry until the tick moves need
    // the clock to have somewhere to move to.
    static constexpr std::int64_t clockLimit = 1'000'000'000'000'000'000;

    // On a simulated platform, with a session of its own.
    ScriptRunner(Host& host, SimulatedPlatform& platform, std::ostream& out,
                 std::int64_t budget = defaultBudget);
    // Through a front end's own session: `clock` is null where the clock is
    // real (wait is then refused), and `opened` lists the addresses opened.
    ScriptRunner(play::Session& session, SimulatedClock* clock,
                 const std::vector<std::string>& opened, std::ostream& out,
                 std::int64_t budget = defaultBudget);
    ~ScriptRunner();

    // False when the line could not be carried out (an error line was printed).
    bool runLine(std::string_view line);
    // Every line of `in`, until its end, a read error or a write error; the
    // number of lines that failed.
    int run(std::istream& in);

    // Where a front end keeps no files (the page): save and restore are
    // refused with `why` rather than left to a file system that is not there.
    void refuseFiles(std::string why) { noFiles_ = std::move(why); }

    int errors() const { return errors_; }
    play::Session& session() { return session_; }
    std::int64_t budgetLeft() const { return budgetLeft_; }
    // After run(): reading `in` failed before its end (an error, not end of
    // file), and why, in the system's words when it gave any. run() then
    // leaves `in` bad, and errno at the system's error number if there was one.
    bool readFailed() const { return readFailed_; }
    const std::string& readError() const { return readError_; }
    // After run(): writing to `out` failed, so the results are incomplete; why.
    bool writeFailed() const { return writeFailed_; }
    const std::string& writeError() const { return writeError_; }

private:
    bool fail(const std::string& message);
    bool refuseLongLine(std::string_view start);
    bool spend(std::int64_t cost);
    bool afford(std::int64_t cost);
    void checkOutput();

    bool runPlayCommand(std::string_view command, std::string_view argument, bool& done);
    bool frames(long long count);

    std::unique_ptr<play::Session> ownSession_;
    play::Session& session_;
    Host& host_;
    SimulatedClock* clock_;
    const std::vector<std::string>& opened_;
    std::ostream& out_;
    std::int64_t budget_;
    std::int64_t budgetLeft_;
    int line_ = 0;
    int errors_ = 0;
    std::string noFiles_;
    bool readFailed_ = false;
    bool writeFailed_ = false;
    int readErrno_ = 0;
    std::string readError_;
    std::string writeError_;
};

inline constexpr std::string_view scriptHelp = R"(usage: quince-script [FILE]

Plays Quince's scenes without a screen. Reads commands from FILE, or from
standard input when FILE is missing or is "-", one command per line. The
menu scene "Intro" is loaded first, as when the app opens. A # starts a
comment that runs to the end of the line, except in type, which takes the
whole rest of its line as the text. Carriage returns at the end of a line
are ignored, so CR LF line ends work too.

  load NAME    load scene NAME, as the menu would; its screen start runs
  frame [N]    N frame refreshes (default 1, at most 1000000)
  press OP     press the first visible button bound to operation OP
  type TEXT    the rest of the line becomes the text of the scene's input
               field, as typed by a player (so not into a hidden field)
  wait MS      advance the simulated clock by MS milliseconds (at most
               1000000000000; the clock goes no further than
               1000000000000000000)
  dump         print the state of the scene's fields as one JSON line
  undo         take back the last step (a press that changed the game); an
               error where there is none or the scene has no undo
  redo         put forward the last step taken back; an error where there is none
  save FILE    write the game on show to FILE as the app saves it
  restore FILE load the game saved in FILE and put its state back, undo
               history included, as the menu's "Seguir" does
  records      print {"records": {GAME: {FIGURE: N, ...}, ...}}, the player's
               records of every game played: side 1's rounds won, lost and
               drawn against a person (won.0 ...) or a level (won.3 ...);
               games played and won, the best figure, streaks; with a hint
               taken, under hinted.
  share        print {"share": "FRAGMENT"}, the game on show as the fragment
               of a link (what follows its #), the same game its save is
  open FRAGMENT
               open the game of a link's fragment, as restore opens a save; a
               link the rules refuse leaves the menu on show
  computer P LEVEL
               side P (1 moves first when the scene opens, or 2) is played by
               the computer at LEVEL: 0 a person, 1 Facil, 2 Normal, 3 Dificil;
               an error in a one-player scene or for a level the game lacks.
               The computer presses during frame once half a second has
               passed since the last input: wait 1000 and frame let it press.
  hint         print {"hint": "OP"}, the press advised for the side to move;
               {"hint": "Generar", "text": "0123"} in the code breaker (type
               the text, then press); {"hint": null} when no press is due,
               with "solvable": false where a puzzle cannot be finished

dump prints {"scene": NAME, "opened": [ADDRESS, ...], "fields": {FIELD: STATE,
...}}, FIELD being a public field of the game (arrays as Name[k]) and STATE
holding "shown" and "visible" for every element, "text" for labels and input
fields, and "colour" (red, green, blue, alpha from 0 to 1) for labels and
images.

The clock starts at 0 and moves only with wait, and by 1 ms after every
1000 reads, so a script always draws the same random numbers.

A line that cannot be carried out (an unknown command, scene or operation, a
hidden button or field, a bad number) prints {"error": "..."} and changes
nothing. An error quotes at most the first 40 bytes of what it refuses.

Bounds, so that a short script cannot run for long: a line holds at most 4096 bytes
(its line end not counted); a longer one is an error, and the script goes on
at the next line. A script has 5000000 units of work: each frame refresh
and each wait costs 1, a dump 100, a load, a press or a type 200. A line
that would spend more than is left is an error; later lines that fit still
run. A refused line, whatever the reason, costs 10 (or what is left). A save
or a restore costs 1000, and 4 more for each byte of the saved game; a hint,
a press of the hint's key (Pista) and each press the computer makes 100000;
frames stop short, with an error, when the computer is due to press and the
budget cannot pay for it.

Exit status: 0 when every line was carried out, 1 when some line failed or
the output could not be written (a message on standard error says why), 2
when FILE cannot be read, at the start or part way through.
)";

} // namespace quince
