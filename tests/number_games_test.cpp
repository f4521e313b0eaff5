// What the three one-player number games share: their panels and buttons, and
// the scripts that play each of them to its end.

#include "scene_fixture.hpp"
#include "tools/script.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace quince::testing {
namespace {

class NumberGameScenes : public SceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NumberGameScenes, InformationSwapsThePanelsAndItsButtonStaysReachable) {
    load(GetParam());
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    press("Informacion");
    EXPECT_FALSE(visible("todo"));
    EXPECT_TRUE(visible("informacion"));
    EXPECT_EQ(host.press("start"), Host::Press::Hidden) << "the new-game button is in play";
    press("Informacion");
    EXPECT_TRUE(visible("todo"));
    EXPECT_FALSE(visible("informacion"));
    press("start");
    EXPECT_TRUE(visible("todo"));
}

TEST_P(NumberGameScenes, TheTopBarReloadsTheGameOrGoesBackToTheMenu) {
    load(GetParam());
    press(GetParam()); // the menu operation of the same name loads the scene anew
    EXPECT_EQ(sceneName(), GetParam());
    press("Intro");
    EXPECT_EQ(sceneName(), "Intro");
}

INSTANTIATE_TEST_SUITE_P(, NumberGameScenes,
                         ::testing::Values("Numero4", "MayorMenor", "MasMenos"));

// The committed scripts still play their game through to its end.
TEST(NumberGameScripts, EachPlaysItsGameToTheEnd) {
    struct Script {
        const char* scene;
        std::string_view end; // in the first dump
    };
    for (const Script& s :
         {Script{"Numero4", R"("Ingreso": {"shown": true, "visible": true, "text": "8409"})"},
          Script{"MayorMenor", R"("bomba": {"shown": true)"},
          Script{"MasMenos", R"("bom": {"shown": true)"}}) {
        std::ifstream file(std::string(QUINCE_SOURCE_DIR "/tests/scripts/") + s.scene + ".qs");
        ASSERT_TRUE(file) << s.scene;
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        host.load("Intro"); // as quince-script begins
        std::ostringstream out;
        ScriptRunner runner(host, platform, out);
        EXPECT_EQ(runner.run(file), 0) << out.str();
        std::string firstDump;
        std::getline(std::istringstream(out.str()), firstDump);
        EXPECT_NE(firstDump.find(s.end), std::string::npos) << s.scene << ": " << firstDump;
    }
}

} // namespace
} // namespace quince::testing
