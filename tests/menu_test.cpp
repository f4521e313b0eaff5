#include "scene_fixture.hpp"

#include "shell/cambio_escena.hpp"

#include <array>

namespace quince::testing {
namespace {

class MenuTest : public SceneTest {
protected:
    void SetUp() override { load("Intro"); }
};

// Every menu operation, and the scene it asks for. Three of them load a scene
// of another name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> menuOperations{{
    {"Intro", "Intro"},
    {"UnoSolo", "UnoSolo"},
    {"Solito", "Solito"},
    {"Veintiuno", "Veintiuno"},
    {"LaBobma", "Reversi"},
    {"MolinoVolador", "Molino"},
    {"Molino", "MolinoOri"},
    {"MasMenos", "MasMenos"},
    {"Tateti", "Tateti"},
    {"MayorMenor", "MayorMenor"},
    {"Numero4", "Numero4"},
    {"Luces", "Luces"},
    {"Preso", "Preso"},
    {"Tateti5", "Tateti5"},
    {"Papa", "Papa"},
    {"CuLinea", "CuLinea"},
}};

struct Recorder : Navigator {
    void loadScene(std::string_view name) override { loaded = name; }
    void openUrl(std::string_view address) override { opened = address; }
    std::string loaded, opened;
};

TEST(CambioEscena, EachOperationAsksForItsScene) {
    for (const auto& [operation, scene] : menuOperations) {
        Recorder recorder;
        CambioEscena cambio(recorder);
        const auto op = CambioEscena::operation(operation);
        ASSERT_NE(op, nullptr) << operation;
        (cambio.*op)();
        EXPECT_EQ(recorder.loaded, scene) << operation;
        EXPECT_TRUE(recorder.opened.empty());
    }
}

TEST_F(MenuTest, EveryMenuButtonLoadsItsSceneOnceTheSceneExists) {
    for (const auto& [operation, scene] : menuOperations) {
        if (operation == "Intro")
            continue; // the menu has no button back to itself
        load("Intro");
        ASSERT_EQ(host.press(operation), Host::Press::Done)
            << "the menu has a button for " << operation;
        EXPECT_EQ(sceneName(), host.knows(scene) ? scene : "Intro") << operation;
    }
}

TEST_F(MenuTest, IntroFromTheMenuLoadsTheMenuAgain) {
    const auto before = host.scene()->serial();
    host.scene()->cambioEscena()->Intro();
    EXPECT_EQ(sceneName(), "Intro");
    EXPECT_NE(host.scene()->serial(), before);
}

TEST_F(MenuTest, VelmoraOpensTheStorePageAndStaysOnTheMenu) {
    press("Velmora");
    EXPECT_EQ(sceneName(), "Intro");
    ASSERT_EQ(platform.opened.size(), 1u);
    EXPECT_EQ(platform.opened[0], defaultStoreAddress());
    EXPECT_TRUE(isSafeStoreAddress(defaultStoreAddress()));
}

TEST(CambioEscena, VelmoraOpensOnlyAPlainHttpsAddress) {
    const std::array<std::pair<std::string_view, bool>, 9> cases{{
        {"https://example.org/app", true},
        {"https://store.example/details?id=a.b&hl=es", true},
        {"http://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--arg", false},
        {" https://example.org/", false},
    }};
    for (const auto& [address, opens] : cases) {
        Recorder recorder;
        CambioEscena cambio(recorder);
        cambio.URL = address;
        cambio.Velmora();
        EXPECT_EQ(recorder.opened == address, opens) << address;
        EXPECT_TRUE(recorder.loaded.empty());
    }
}

} // namespace
} // namespace quince::testing
