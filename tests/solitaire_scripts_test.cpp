// The committed quince-script files of the solitaire puzzles, each of which
// plays its game to the end: they must go on doing so as the games change.

#include "scene_fixture.hpp"
#include "script/script.hpp"

#include <fstream>
#include <sstream>
#include <vector>

namespace quince::testing {
namespace {

struct Ending {
    const char* scene;
    const char* markers; // the array of lit markers or pegs
    int size;
    std::vector<int> shown; // the markers left showing at the end
    const char* label;
    const char* count;
};

class SolitaireScripts : public SceneTest {};

TEST_F(SolitaireScripts, EachPlaysItsGameToTheEnd) {
    for (const Ending& end : std::vector<Ending>{
             {"Solito", "circulos", 33, {16}, "txtcant", "1"},
             {"UnoSolo", "circulos", 45, {22}, "txtcant", "1"},
             {"Luces", "Amarillo", 25, {}, "txtPuntaje", "11"},
         }) {
        SCOPED_TRACE(end.scene);
        const std::string path =
            std::string(QUINCE_SOURCE_DIR) + "/tests/scripts/" + end.scene + ".qs";
        std::ifstream script(path);
        ASSERT_TRUE(script) << path;
        std::ostringstream out;
        ScriptRunner runner(host, platform, out);
        EXPECT_EQ(runner.run(script), 0) << out.str();
        ASSERT_EQ(sceneName(), end.scene);
        std::vector<int> shown;
        for (int k = 0; k < end.size; ++k) {
            if (visible(end.markers, k))
                shown.push_back(k);
        }
        EXPECT_EQ(shown, end.shown);
        EXPECT_EQ(text(end.label), end.count);
    }
}

} // namespace
} // namespace quince::testing
