// What the three one-player number games share: their panels and buttons, and
// the scripts that play each of them to its end.

#include "committed_script.hpp"
#include "scene_fixture.hpp"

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

// The committed scripts still play their game through to its end, each on a
// fresh host as quince-script runs it, so that the draws are the script's own.
struct ScriptEnd {
    const char* script;
    const char* field;
    const char* text;
    const char* shownField; // visible at the end, if any
};

class NumberGameEnds : public SceneTest, public ::testing::WithParamInterface<ScriptEnd> {};

TEST_P(NumberGameEnds, TheScriptPlaysItsGameToTheEnd) {
    const ScriptEnd& end = GetParam();
    playCommittedScript(host, platform, end.script);
    EXPECT_EQ(text(end.field), end.text);
    if (end.shownField) {
        EXPECT_TRUE(visible(end.shownField));
    }
}

INSTANTIATE_TEST_SUITE_P(, NumberGameEnds,
                         ::testing::Values(ScriptEnd{"Numero4.qs", "Ingreso", "8409",
                                                     "txtNumero[5]"},
                                           ScriptEnd{"MayorMenor.qs", "txtCont", "7", "bomba"},
                                           ScriptEnd{"MasMenos.qs", "txtTotal", "-12", "bom"}));

} // namespace
} // namespace quince::testing
