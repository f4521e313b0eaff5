// What must hold in each game after any sequence of presses, frames, waits and
// typing. Each check reads the game's own state (GameInspector is its friend).

#include "games/lines/tateti.hpp"
#include "games/solitaire/luces.hpp"
#include "games/solitaire/solito.hpp"
#include "games/solitaire/uno_solo.hpp"
#include "tests/fuzz/press_fuzzer.hpp"

#include <sstream>

namespace quince {
namespace {

// Collects what is broken, as one line.
class Report {
public:
    template <class... Parts> void unless(bool ok, const Parts&... parts) {
        if (ok)
            return;
        if (out_.tellp() > 0)
            out_ << "; ";
        (out_ << ... << parts);
    }
    std::string str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

template <class G> const G& gameOf(const Scene& scene) {
    return *static_cast<const G*>(scene.game());
}

template <std::size_t N>
bool allIn(const std::array<std::int32_t, N>& a, std::size_t from, std::size_t to,
           std::initializer_list<std::int32_t> allowed) {
    for (std::size_t i = from; i < to; ++i) {
        if (std::find(allowed.begin(), allowed.end(), a[i]) == allowed.end())
            return false;
    }
    return true;
}

} // namespace

const std::map<std::string, InvariantCheck>& GameInspector::checks() {
    // Both peg boards: holes hold 0 or 1, a pair marks at most two holes, and the
    // count is the pegs on the board, of which a jump always leaves one.
    const auto pegRules = [](const auto& g, std::int32_t flag) {
        Report r;
        r.unless(allIn(g.estado, 0, g.estado.size(), {0, 1}),
                 "a hole holds something other than 0 or 1");
        r.unless(allIn(g.apretado, 0, g.apretado.size(), {0, 1}), "a mark other than 0 or 1");
        r.unless(std::count(g.apretado.begin(), g.apretado.end(), 1) <= 2,
                 "more than two holes marked");
        r.unless(g.max >= 0 && g.max <= 2, "max is ", g.max);
        r.unless(g.cant == std::count(g.estado.begin(), g.estado.end(), 1), "cant is ", g.cant,
                 " but the board holds another number of pegs");
        r.unless(g.cant >= 1, "no peg left");
        r.unless(flag == 0 || flag == 1, "the information flag is ", flag);
        return r.str();
    };
    static const std::map<std::string, InvariantCheck> all{
        {"Tateti",
         [](const Scene& scene) {
             const auto& g = gameOf<Tateti>(scene);
             Report r;
             r.unless(g.Turno == 1 || g.Turno == 2, "Turno is ", g.Turno);
             r.unless(allIn(g.NCruz, 0, 10, {0, 1}) && allIn(g.Ncirculo, 0, 10, {0, 1}),
                      "a cell holds something other than 0 or 1");
             for (int k = 0; k < 9; ++k)
                 r.unless(!(g.NCruz[k] == 1 && g.Ncirculo[k] == 1), "cell ", k,
                          " holds both marks");
             r.unless(g.NCruz[10] >= 0 && g.Ncirculo[10] >= 0, "a negative score");
             return r.str();
         }},
        {"Solito",
         [pegRules](const Scene& scene) {
             const auto& g = gameOf<Solito>(scene);
             return pegRules(g, g.a);
         }},
        {"UnoSolo",
         [pegRules](const Scene& scene) {
             const auto& g = gameOf<UnoSolo>(scene);
             return pegRules(g, g.b);
         }},
        {"Luces",
         [](const Scene& scene) {
             const auto& g = gameOf<Luces>(scene);
             Report r;
             r.unless(allIn(g.Estado, 0, 25, {0, 1}), "a light other than 0 or 1");
             r.unless(g.puntaje >= 0, "a negative count");
             r.unless(g.b == 0 || g.b == 1, "the information flag is ", g.b);
             return r.str();
         }},
    };
    return all;
}

} // namespace quince
