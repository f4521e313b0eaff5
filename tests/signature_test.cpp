// The app skips a frame whose signature matches the last one drawn, so any
// change a player could see must change the signature, however small.

#include "frontend/sdl/renderer.hpp"
#include "play/session.hpp"
#include "scene_fixture.hpp"

namespace quince::testing {
namespace {

class SignatureTest : public SceneTest {
protected:
    std::uint64_t look(const play::Overlay& interaction = {}) const {
        return sdl::SceneRenderer::signature(*host.scene(), 720, 1280, interaction);
    }
};

TEST_F(SignatureTest, EveryShowHideTextAndColourChangeOfEveryFieldIsDrawn) {
    for (const SceneEntry& entry : sceneTable()) {
        load(entry.name);
        frame(2);
        for (const Field& field : host.scene()->fields()) {
            DisplayObject& e = *field.element;
            const std::uint64_t before = look();
            e.setShown(!e.shown());
            EXPECT_NE(look(), before) << entry.name << " " << field.name << ": show/hide not drawn";
            e.setShown(!e.shown());
            EXPECT_EQ(look(), before) << entry.name << " " << field.name;

            if (e.kind() == ElementKind::Text) {
                auto& label = static_cast<TextLabel&>(e);
                const std::string text = label.text();
                label.setText(text + "x");
                EXPECT_NE(look(), before) << entry.name << " " << field.name << ": text";
                label.setText(text);
                const Colour colour = label.colour();
                label.setColour({colour.r, colour.g, 1 - colour.b, colour.a});
                EXPECT_NE(look(), before) << entry.name << " " << field.name << ": colour";
                label.setColour(colour);
            } else if (e.kind() == ElementKind::Image) {
                auto& image = static_cast<ImageElement&>(e);
                const Colour colour = image.colour();
                image.setColour({1 - colour.r, colour.g, colour.b, colour.a});
                EXPECT_NE(look(), before) << entry.name << " " << field.name << ": tint";
                image.setColour(colour);
            }
        }
    }
}

TEST_F(SignatureTest, WhatThePlayLayerAddsIsDrawnToo) {
    load("Numero4");
    const Button* button = host.scene()->findButton("Generar");
    const InputField* field = host.scene()->inputField();
    ASSERT_TRUE(button && field);
    const std::uint64_t plain = look();
    EXPECT_NE(look({.held = button}), plain);
    EXPECT_NE(look({.ringed = button}), plain);
    EXPECT_NE(look({.typing = field, .caretOn = true}), look({.typing = field, .caretOn = false}));
    // Undo and redo are dimmed by colour alone.
    auto& b = const_cast<Button&>(*button);
    b.captionColour = {0.5f, 0.5f, 0.5f, 1};
    EXPECT_NE(look(), plain);
    b.look.colour = {0.1f, 0.1f, 0.1f, 1};
    const std::uint64_t dimmed = look();
    b.look.colour = {0.2f, 0.2f, 0.2f, 1};
    EXPECT_NE(look(), dimmed);
}

// The key of who plays the second side changes its caption and nothing else.
TEST_F(SignatureTest, APlayerKeysNewCaptionIsDrawn) {
    play::Session session(host, platform);
    load("CuLinea");
    session.frame();
    const Button* key = host.scene()->findButton(play::Session::playerOperation);
    ASSERT_NE(key, nullptr);
    const std::uint64_t person = look();
    const std::string caption = key->caption;
    session.press(play::Session::playerOperation);
    session.frame();
    ASSERT_NE(key->caption, caption);
    EXPECT_NE(look(), person);
}

// The app sleeps while the signature stays the same: a beat or a blink with
// nothing to show it on must not wake it.
TEST_F(SignatureTest, ABeatWithNothingToShowItOnChangesNothing) {
    load("Numero4");
    const Button* button = host.scene()->findButton("Generar");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(look({.hintPulse = true}), look({.hintPulse = false}));
    EXPECT_EQ(look({.caretOn = true}), look({.caretOn = false}));
    EXPECT_NE(look({.hinted = button, .hintPulse = true}),
              look({.hinted = button, .hintPulse = false}));
}

} // namespace
} // namespace quince::testing
