// What must hold in each game after any sequence of presses, frames, waits and
// typing. Each check reads the game's own state (GameInspector is its friend).

#include "games/lines/tateti.hpp"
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
    };
    return all;
}

} // namespace quince
