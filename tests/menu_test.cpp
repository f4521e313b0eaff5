#include "scene_fixture.hpp"

#include "games/cambio_escena.hpp"

#include <array>
#include <cstdint>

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

// The operations by their names, as the rules name them, beside the table's
// way to them: both ask for the same scene.
TEST(CambioEscena, EachOperationAsksForItsScene) {
    using Call = void (CambioEscena::*)();
    const std::pair<std::string_view, Call> named[] = {
        {"Intro", &CambioEscena::Intro},     {"UnoSolo", &CambioEscena::UnoSolo},
        {"Solito", &CambioEscena::Solito},   {"Veintiuno", &CambioEscena::Veintiuno},
        {"LaBobma", &CambioEscena::LaBobma}, {"MolinoVolador", &CambioEscena::MolinoVolador},
        {"Molino", &CambioEscena::Molino},   {"MasMenos", &CambioEscena::MasMenos},
        {"Tateti", &CambioEscena::Tateti},   {"MayorMenor", &CambioEscena::MayorMenor},
        {"Numero4", &CambioEscena::Numero4}, {"Luces", &CambioEscena::Luces},
        {"Preso", &CambioEscena::Preso},     {"Tateti5", &CambioEscena::Tateti5},
        {"Papa", &CambioEscena::Papa},       {"CuLinea", &CambioEscena::CuLinea},
    };
    static_assert(std::size(named) == menuOperations.size());
    for (std::size_t i = 0; i < menuOperations.size(); ++i) {
        const auto& [operation, scene] = menuOperations[i];
        ASSERT_EQ(named[i].first, operation);
        Recorder byName, byTable;
        (CambioEscena(byName).*named[i].second)();
        CambioEscena(byTable).open(operation);
        EXPECT_EQ(byName.loaded, scene) << operation;
        EXPECT_EQ(byTable.loaded, scene) << operation;
        EXPECT_TRUE(CambioEscena::knows(operation)) << operation;
        EXPECT_TRUE(byName.opened.empty() && byTable.opened.empty());
    }
    EXPECT_TRUE(CambioEscena::knows("Velmora"));
    EXPECT_FALSE(CambioEscena::knows("LaBomba"));
}

// Every row of the game table, through the menu's card where it has one, or
// the table's way to it: each opens its own scene, so that a new row needs no
// list but the table.
TEST_F(MenuTest, EveryRowOfTheTableOpensItsSceneThroughItsOperation) {
    for (const GameEntry& row : gameTable()) {
        load("Intro");
        if (row.column == MenuColumn::None) {
            CambioEscena(host).open(row.operation);
        } else {
            ASSERT_EQ(host.press(row.operation), Host::Press::Done)
                << "the menu has no card for " << row.operation;
        }
        EXPECT_EQ(sceneName(), row.scene) << row.operation;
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
    CambioEscena(host).Intro();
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

// Presses in the second after an opening do nothing; one a full second later opens
// again. Refused presses do not push the second back.
TEST_F(MenuTest, VelmoraOpensAtMostOnceASecond) {
    struct Step {
        std::int64_t waitMs;
        std::size_t openedAfter;
    };
    constexpr std::array<Step, 6> steps{{
        {0, 1},   // the first press opens, at tick 0
        {0, 1},   // the same tick
        {500, 1}, // 500 ms after the opening
        {499, 1}, // 999 ms after it
        {1, 2},   // a full second after it
        {1, 2},   // 1 ms after the second opening
    }};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        platform.clock.wait(steps[i].waitMs);
        press("Velmora");
        EXPECT_EQ(platform.opened.size(), steps[i].openedAfter) << "step " << i;
    }
    // The rule belongs to the host, not to the menu screen: a fresh menu does
    // not open the page again within the second.
    load("Intro");
    press("Velmora");
    EXPECT_EQ(platform.opened.size(), 2u);
}

TEST(CambioEscena, VelmoraOpensOnlyAPlainHttpsAddress) {
    struct Case {
        std::string_view address;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/app", true},
        {"https://play.google.com/store/apps/details?id=com.velmora.app", true},
        {"https://example.org", true},
        {"https://example.org?id=a", true},
        {"https://example.org:8443/a", true},
        {"https://192.0.2.7/a", true},
        {"https://xn--espaol-zwa.example/", true},
        {"https://example.org/a%20b?q=%C3%b1#top", true},
        {"https://example.org/~user/a-b_c.d+e,f=g:h@i/?x=/?#y?/", true},
        // Other schemes, or not quite this one.
        {"http://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.org/", false},
        {"https:/example.org/", false},
        {" https://example.org/", false},
        {"", false},
        // No host, or not a host name.
        {"https://", false},
        {"https:///x", false},
        {"https://?x", false},
        {"https://#x", false},
        {"https://.example.org/", false},
        {"https://-example.org/", false},
        {"https://example-.org/", false},
        {"https://example..org/", false},
        {"https://example.org./", false},
        {"https://exa_mple.org/", false},
        {"https://ex%61mple.org/", false},
        {"https://[::1]/", false},
        {"https://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.org/", false},
        // Ports.
        {"https://:443/", false},
        {"https://example.org:/", false},
        {"https://example.org:0/", false},
        {"https://example.org:65536/", false},
        {"https://example.org:44a/", false},
        {"https://example.org:443:443/", false},
        // A user name that makes the address read as another host.
        {"https://play.google.com@evil.example/", false},
        {"https://user:secret@example.org/", false},
        // What a shell would act on.
        {"https://example.org/$(reboot)", false},
        {"https://example.org/${HOME}", false},
        {"https://example.org/`id`", false},
        {"https://example.org/a;id", false},
        {"https://example.org/a|id", false},
        {"https://example.org/?a=1&b=2", false},
        {"https://example.org/'a'", false},
        {"https://example.org/\"a\"", false},
        {"https://example.org/a\\b", false},
        {"https://example.org/a*", false},
        {"https://example.org/!1", false},
        {"https://example.org/<a>", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--arg", false},
        {"https://example.org/\t", false},
        {"https://example.org/\x7F", false},
        // Bytes above ASCII, and broken percent-encoding.
        {"https://example.org/\xC3\xB1", false},
        {"https://ex\xC3\xA1mple.org/", false},
        {"https://example.org/\x80", false},
        {"https://example.org/%", false},
        {"https://example.org/%4", false},
        {"https://example.org/%zz", false},
        {"https://example.org/#a#b", false},
    };
    for (const auto& [address, opens] : cases) {
        Recorder recorder;
        CambioEscena cambio(recorder);
        cambio.URL = address;
        cambio.Velmora();
        EXPECT_EQ(recorder.opened, opens ? address : "") << address;
        EXPECT_TRUE(recorder.loaded.empty());
    }
}

} // namespace
} // namespace quince::testing
