// The play layer's own keys and note, as a room of their own: which keys a
// screen gets, what each is bound to, how they say what they can do, and the
// note over the title.

#include "play/tools.hpp"
#include "scene_fixture.hpp"
#include "shell/theme.hpp"

#include <string>
#include <vector>

namespace quince::testing {
namespace {

using play::Tools;

class ToolsTest : public SceneTest {
protected:
    // Each key given writes its name down when pressed.
    Tools::Keys keys(bool hint, bool undo, bool player) {
        Tools::Keys k;
        const auto log = [this](std::string name) {
            return [this, name] { pressed.push_back(name); };
        };
        if (hint)
            k.hint = log("hint");
        if (undo) {
            k.undo = log("undo");
            k.redo = log("redo");
        }
        if (player)
            k.player = log("player");
        return k;
    }
    const Button* key(std::string_view operation) const {
        return host.scene()->findButton(operation);
    }

    std::vector<std::string> pressed;
    Tools tools;
};

TEST_F(ToolsTest, AScreenGetsTheKeysItIsGivenEachBoundToItsOwnAction) {
    struct Case {
        bool hint, undo, player;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                         Case{false, false, true}, Case{false, false, false}}) {
        load("CuLinea");
        tools.enterScene(*host.scene(), keys(c.hint, c.undo, c.player));
        pressed.clear();
        for (const auto& [operation, present, name] :
             {std::tuple{Tools::hintOperation, c.hint, "hint"},
              std::tuple{Tools::undoOperation, c.undo, "undo"},
              std::tuple{Tools::redoOperation, c.undo, "redo"},
              std::tuple{Tools::playerOperation, c.player, "player"}}) {
            SCOPED_TRACE(std::string(operation));
            ASSERT_EQ(key(operation) != nullptr, present);
            if (!present)
                continue;
            EXPECT_TRUE(key(operation)->visible());
            ASSERT_EQ(host.press(operation), Host::Press::Done);
            ASSERT_FALSE(pressed.empty());
            EXPECT_EQ(pressed.back(), name);
        }
    }
}

TEST_F(ToolsTest, TheKeysSayWhatTheyCanDoAndThatASearchTakesAWhile) {
    load("CuLinea");
    tools.enterScene(*host.scene(), keys(true, true, true));
    tools.dim(false, true);
    EXPECT_EQ(key(Tools::undoOperation)->captionColour, theme::textMuted);
    EXPECT_EQ(key(Tools::redoOperation)->captionColour, theme::text);
    tools.showPlayer(Level::Normal);
    EXPECT_EQ(key(Tools::playerOperation)->caption, "M\u00e1quina normal");
    // The computer's move: on the key of who plays; a hint: on `?`.
    tools.showThinking(true, false, Level::Normal);
    EXPECT_EQ(key(Tools::playerOperation)->caption, "Pensando\u2026");
    EXPECT_EQ(key(Tools::hintOperation)->caption, "?");
    tools.showThinking(true, true, Level::Normal);
    EXPECT_EQ(key(Tools::hintOperation)->caption, "\u2026");
    EXPECT_EQ(key(Tools::playerOperation)->caption, "M\u00e1quina normal");
    tools.showThinking(false, true, Level::Dificil);
    EXPECT_EQ(key(Tools::hintOperation)->caption, "?");
    EXPECT_EQ(key(Tools::playerOperation)->caption, "M\u00e1quina dif\u00edcil");
    // Where there is no key of who plays, `?` says it for the computer too.
    load("Luces");
    tools.enterScene(*host.scene(), keys(true, true, false));
    tools.showThinking(true, false, Level::Person);
    EXPECT_EQ(key(Tools::hintOperation)->caption, "\u2026");
}

TEST_F(ToolsTest, TheNoteSaysItsWordsOnOneLineUntilPutAway) {
    load("Numero4");
    tools.enterScene(*host.scene(), keys(true, false, false));
    EXPECT_EQ(tools.note(), "");
    tools.showNote("7 de 9", 2000);
    EXPECT_EQ(tools.note(), "7 de 9");
    EXPECT_EQ(tools.noteUntil(), 2000);
    const DisplayObject* box = elementNamed(*host.scene(), "notaPista");
    ASSERT_NE(box, nullptr);
    const Rect r = box->bounds();
    EXPECT_TRUE(tools.onNote({r.x + r.w / 2, r.y + r.h / 2}));
    EXPECT_FALSE(tools.onNote({r.x + r.w / 2, r.y + r.h + 1}));
    // A long one in letters small enough for the line.
    const auto* text = static_cast<const TextLabel*>(elementNamed(*host.scene(), "notaPistaTexto"));
    const float shortSize = text->style.size;
    tools.showNote(std::string(80, 'x'), 2000);
    EXPECT_LT(text->style.size, shortSize);
    EXPECT_LE(80 * 0.6f * text->style.size, text->rect.w + 0.5f);
    tools.hideNote();
    EXPECT_EQ(tools.note(), "");
    EXPECT_FALSE(tools.onNote({r.x + r.w / 2, r.y + r.h / 2})) << "a hidden note takes no tap";
}

} // namespace
} // namespace quince::testing
