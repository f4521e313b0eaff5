// The one drawing pass that both front ends draw by: what it asks of a
// canvas, in which order, and the signature by which a front end skips a
// frame that matches the last one drawn, which any change a player could see
// must change, however small.

#include "play/drawing.hpp"
#include "play/session.hpp"
#include "scene_fixture.hpp"
#include "shell/theme.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

// Writes down each thing it is asked to draw, in order, in pixels.
class RecordingCanvas : public play::Canvas {
public:
    std::vector<std::string> log;

    void clear(Colour c) override { log.push_back("clear " + hex(c)); }
    void shape(const Look& look, Rect b, Colour c) override {
        static const char* const names[] = {"none", "rect",  "rounded", "disc",
                                            "ring", "cross", "line"};
        char extra[48];
        std::snprintf(extra, sizeof extra, " stroke %g radius %g", look.stroke, look.radius);
        log.push_back(std::string(names[static_cast<int>(look.shape)]) + " " + box(b) + " " +
                      hex(c) + (look.shape == Shape::Rectangle ? "" : extra));
    }
    float text(const void*, const std::string& text, const TextStyle&, float pixelSize, Colour c,
               Rect b, bool wrap) override {
        log.push_back("text \"" + text + "\" " + box(b) + " " + hex(c) + " size " +
                      std::to_string(static_cast<int>(pixelSize)) + (wrap ? " wrapped" : ""));
        return 10;
    }
    void picture(const std::string& name, Rect b, Colour tint) override {
        log.push_back("picture " + name + " " + box(b) + " " + hex(tint));
    }
    void clip(Rect b) override { log.push_back("clip " + box(b)); }
    void unclip() override { log.push_back("unclip"); }

private:
    static std::string hex(Colour c) {
        char s[12];
        std::snprintf(s, sizeof s, "%08x", play::packedColour(c));
        return s;
    }
    static std::string box(Rect r) {
        char s[64];
        std::snprintf(s, sizeof s, "%g,%g %gx%g", r.x, r.y, r.w, r.h);
        return s;
    }
};

// Half the design's size, so that every length on the canvas is halved.
TEST(OneDrawingPass, DrawsTheVisibleTreeInTreeOrderInPixels) {
    Scene scene("Prueba");
    scene.root().rect = {0, 0, Scene::width, Scene::height};
    scene.root().look = {.shape = Shape::Rectangle, .colour = Colour::bytes(10, 20, 30, 255)};
    auto& card = scene.root().add<DisplayObject>(
        "tarjeta", Rect{20, 40, 200, 100},
        Look{.shape = Shape::RoundedBox, .colour = Colour::bytes(200, 100, 40, 255), .radius = 24});
    card.add<TextLabel>("texto", Rect{10, 10, 100, 40}, "Hola", TextStyle{.size = 40},
                        Colour::bytes(255, 255, 255, 255));
    auto& hidden = scene.root().add<DisplayObject>(
        "oculta", Rect{0, 0, 50, 50},
        Look{.shape = Shape::Disc, .colour = Colour::bytes(1, 2, 3, 255)});
    hidden.add<TextLabel>("nunca", Rect{0, 0, 50, 50}, "No", TextStyle{}, Colour{1, 1, 1, 1});
    hidden.setShown(false);
    auto& key = scene.root().add<Button>(
        "tecla", Rect{300, 40, 100, 100},
        Look{.shape = Shape::Ring, .colour = Colour::bytes(200, 200, 200, 255), .stroke = 1});
    key.caption = "Ir";
    key.captionColour = Colour::bytes(0, 0, 0, 255);
    scene.root().add<ImageElement>("dibujo", Rect{0, 200, 64, 64}, "bomba",
                                   Colour::bytes(255, 0, 0, 255));
    scene.root().add<ImageElement>("invisible", Rect{0, 300, 64, 64}, "bomba", Colour{1, 1, 1, 0});
    auto& field = scene.root().add<InputField>(
        "campo", Rect{100.5f, 400, 300, 80}, TextStyle{.size = 30, .align = Align::Centre},
        Colour::bytes(9, 9, 9, 255),
        Look{.shape = Shape::Rectangle, .colour = Colour::bytes(250, 250, 250, 255)});
    field.setText("12");

    RecordingCanvas canvas;
    play::drawFrame(scene, 360, 640, {.held = &key, .typing = &field, .caretOn = true}, canvas);
    const std::vector<std::string> expected = {
        "clear 0a141eff", // the plain background is the clear alone
        "rounded 10,20 100x50 c86428ff stroke 1 radius 12",
        "text \"Hola\" 15,25 50x20 ffffffff size 20 wrapped",
        // held: each channel three quarters; the stroke no thinner than a pixel
        "ring 150,20 50x50 969696ff stroke 1 radius 0",
        "text \"Ir\" 150,20 50x50 000000ff size 20 wrapped",
        "picture bomba 0,100 32x32 ff0000ff",
        "rect 50.25,200 150x40 fafafaff",
        "clip 50,200 150x40",
        "text \"12\" 60.25,200 130x40 090909ff size 15",
        "rect 72.25,212.5 1.5x15 090909ff", // the caret, just after the text's 10 pixels
        "unclip",
    };
    EXPECT_EQ(canvas.log, expected);
}

// Over everything, four bars each: the computer's last press in green, a
// hint's beat in white, the keyboard's focus in the accent, that last on top.
TEST(OneDrawingPass, ThePlayLayersRingsLieOverEverythingInTheirOrder) {
    Scene scene("Prueba");
    auto& key = scene.root().add<Button>("tecla", Rect{300, 40, 100, 100});
    auto& other = scene.root().add<Button>("otra", Rect{0, 0, 10, 10});
    RecordingCanvas canvas;
    play::drawFrame(scene, 360, 640,
                    {.lastMove = &key, .ringed = &other, .hinted = &key, .hintPulse = true},
                    canvas);
    ASSERT_EQ(canvas.log.size(), 1u + 12u) << "a bare key draws nothing until it is held";
    const auto colourOf = [](const std::string& line) { return line.substr(line.rfind(' ') + 1); };
    for (int bar = 0; bar < 4; ++bar) {
        EXPECT_EQ(colourOf(canvas.log[1 + bar]), "66bb6aff");
        EXPECT_EQ(colourOf(canvas.log[5 + bar]), "f5f5faff");
        EXPECT_EQ(colourOf(canvas.log[9 + bar]), "ffb347ff");
    }
    // 3 pixels thick, 1 pixel off the key's edge.
    EXPECT_EQ(canvas.log[1], "rect 146,16 58x3 66bb6aff");

    canvas.log.clear();
    play::drawFrame(scene, 360, 640, {.hinted = &key, .hintPulse = false}, canvas);
    EXPECT_EQ(canvas.log.size(), 1u) << "the beat's off half shows no ring";

    // A key under the mouse an eighth of the way to white; a bare touch area
    // a faint white.
    auto& lit = scene.root().add<Button>(
        "lit", Rect{0, 400, 100, 100},
        Look{.shape = Shape::RoundedBox, .colour = Colour::bytes(8, 16, 24, 255), .radius = 8});
    canvas.log.clear();
    play::drawFrame(scene, 360, 640, {.hovered = &lit}, canvas);
    ASSERT_EQ(canvas.log.size(), 2u);
    EXPECT_EQ(canvas.log[1], "rounded 0,200 50x50 262d34ff stroke 1 radius 4");
    canvas.log.clear();
    play::drawFrame(scene, 360, 640, {.hovered = &key}, canvas);
    ASSERT_EQ(canvas.log.size(), 3u);
    EXPECT_TRUE(canvas.log[1].ends_with("ffffff14 stroke 0 radius 8")) << canvas.log[1];
    scene.root().children().back()->setShown(false);

    // A won line is struck through, middle to middle (a line runs from its
    // box's corner by its size), dark under white,
    // under the rings.
    canvas.log.clear();
    play::drawFrame(scene, 360, 640, {.ringed = &other, .winning = {&other, &key}}, canvas);
    ASSERT_EQ(canvas.log.size(), 1u + 2u + 4u);
    EXPECT_EQ(canvas.log[1], "line 2.5,2.5 172.5x42.5 1b1f3bff stroke 11 radius 0");
    EXPECT_EQ(canvas.log[2], "line 2.5,2.5 172.5x42.5 f5f5faff stroke 6 radius 0");
    EXPECT_TRUE(canvas.log[3].starts_with("rect "));
}

class SignatureTest : public SceneTest {
protected:
    std::uint64_t look(const play::Overlay& interaction = {}) const {
        return play::frameSignature(*host.scene(), 720, 1280, interaction);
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

// A canvas that keeps a picture: what goes into it and what is drawn over it.
class LayeredCanvas : public RecordingCanvas {
public:
    std::vector<std::string> picture;
    bool beginLayer() override {
        std::swap(log, picture);
        log.clear();
        return true;
    }
    void endLayer() override { std::swap(log, picture); }
    void showLayer() override { log.push_back("layer"); }
};

// Four boxes: `cambia` changes colour, `encima` lies over it and is drawn
// after it, `lejos` lies apart; the background under all.
struct Boxes {
    Scene scene{"Prueba"};
    DisplayObject* cambia;
    DisplayObject* encima;
    Boxes() {
        scene.root().rect = {0, 0, Scene::width, Scene::height};
        scene.root().look = {.shape = Shape::Rectangle, .colour = Colour::bytes(10, 20, 30, 255)};
        const auto box = [&](const char* name, Rect r, std::uint8_t shade) -> DisplayObject& {
            return scene.root().add<DisplayObject>(
                name, r,
                Look{.shape = Shape::Rectangle, .colour = Colour::bytes(shade, 0, 0, 255)});
        };
        cambia = &box("cambia", {0, 0, 100, 100}, 100);
        encima = &box("encima", {50, 50, 100, 100}, 150);
        box("lejos", {400, 400, 100, 100}, 200);
    }
    std::vector<std::string> frame(LayeredCanvas& canvas, play::StillLayer& layer) {
        canvas.log.clear();
        canvas.picture.clear();
        play::drawFrame(scene, 720, 1280, {}, canvas, &layer);
        return canvas.log;
    }
};

// The boxes shown twice, so that their picture is made.
struct Pictured : Boxes {
    LayeredCanvas canvas;
    play::StillLayer layer;
    Pictured() {
        frame();
        frame();
    }
    std::vector<std::string> frame() { return Boxes::frame(canvas, layer); }
};

// A scene's first frame is drawn whole: it may be its only one.
TEST(StillLayer, AFrameAtRestPutsDownThePictureAndDrawsNothingElse) {
    Boxes boxes;
    LayeredCanvas canvas;
    play::StillLayer layer;
    EXPECT_EQ(boxes.frame(canvas, layer).size(), 4u) << "the clear and the three boxes";
    EXPECT_TRUE(canvas.picture.empty());
    EXPECT_EQ(boxes.frame(canvas, layer), std::vector<std::string>{"layer"});
    EXPECT_EQ(canvas.picture.size(), 4u) << "the clear and the three boxes";
    EXPECT_EQ(boxes.frame(canvas, layer), std::vector<std::string>{"layer"});
    EXPECT_TRUE(canvas.picture.empty()) << "the picture made again for nothing";
}

TEST(StillLayer, WhatChangesIsDrawnOverThePictureWithWhatLiesOverItUntilItSettles) {
    Pictured boxes;
    boxes.cambia->look.colour = Colour::bytes(101, 0, 0, 255);
    const std::vector<std::string> over = boxes.frame();
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(over[0], "layer");
    EXPECT_EQ(over[1], "rect 0,0 100x100 650000ff") << "the box that changed";
    EXPECT_EQ(over[2], "rect 50,50 100x100 960000ff") << "and, after it, the one over it";
    EXPECT_EQ(boxes.canvas.picture.size(), 2u) << "the background and the box apart";
    for (std::uint64_t k = 1; k < play::StillLayer::settledAfter; ++k)
        EXPECT_EQ(boxes.frame().size(), 3u);
    EXPECT_EQ(boxes.frame(), std::vector<std::string>{"layer"}) << "settled";
    EXPECT_EQ(boxes.canvas.picture.size(), 4u);
}

// A box hidden a moment ago may show again: what lies over it stays out of
// the picture meanwhile, so that it is drawn after the box, as it was.
TEST(StillLayer, AThingHiddenOfLateKeepsWhatLiesOverItOutOfThePicture) {
    Pictured boxes;
    boxes.cambia->setShown(false);
    boxes.frame();
    boxes.cambia->setShown(true);
    const std::vector<std::string> over = boxes.frame();
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(over[1], "rect 0,0 100x100 640000ff");
    EXPECT_EQ(over[2], "rect 50,50 100x100 960000ff");
}

// A caption that changes only its colour's alpha, or only its size, is seen
// to change: each is weighed apart from the other.
TEST(StillLayer, ACaptionsFaintnessOrSizeAloneIsSeenToChange) {
    Pictured boxes;
    auto& key = boxes.scene.root().add<Button>(
        "tecla", Rect{300, 400, 100, 100},
        Look{.shape = Shape::Rectangle, .colour = Colour::bytes(0, 200, 0, 255)});
    key.caption = "Ir";
    key.captionColour = Colour::bytes(0, 0, 0, 255);
    const auto settle = [&] {
        for (std::uint64_t k = 0; k <= play::StillLayer::settledAfter; ++k)
            boxes.frame();
    };
    settle(); // the key is new, and drawn over the picture a while
    ASSERT_EQ(boxes.frame(), std::vector<std::string>{"layer"});
    key.captionColour = Colour::bytes(0, 0, 0, 189);
    EXPECT_GT(boxes.frame().size(), 1u) << "a fainter caption left in the picture";
    settle();
    ASSERT_EQ(boxes.frame(), std::vector<std::string>{"layer"});
    key.captionStyle.size *= 4;
    EXPECT_GT(boxes.frame().size(), 1u) << "a larger caption left in the picture";
}

// A canvas that cannot keep a picture is asked once, and frames are whole.
TEST(StillLayer, ACanvasWithoutPicturesIsAskedOnceAndDrawsWhole) {
    struct Unable : RecordingCanvas {
        int asked = 0;
        bool beginLayer() override {
            ++asked;
            return false;
        }
    };
    Boxes boxes;
    Unable canvas;
    play::StillLayer layer;
    for (int k = 0; k < 4; ++k) {
        canvas.log.clear();
        play::drawFrame(boxes.scene, 720, 1280, {}, canvas, &layer);
        EXPECT_EQ(canvas.log.size(), 4u) << "frame " << k;
    }
    EXPECT_EQ(canvas.asked, 1);
}

// A held key looks held over the picture, and the frames after a scene
// leaves an element out begin afresh.
TEST(StillLayer, AHeldKeyIsDrawnOverThePictureAndANewSceneMakesItAgain) {
    Boxes boxes;
    auto& key = boxes.scene.root().add<Button>(
        "tecla", Rect{300, 40, 100, 100},
        Look{.shape = Shape::Rectangle, .colour = Colour::bytes(0, 200, 0, 255)});
    LayeredCanvas canvas;
    play::StillLayer layer;
    boxes.frame(canvas, layer);
    boxes.frame(canvas, layer);
    canvas.log.clear();
    play::drawFrame(boxes.scene, 720, 1280, {.held = &key}, canvas, &layer);
    ASSERT_EQ(canvas.log.size(), 2u);
    EXPECT_EQ(canvas.log[1], "rect 300,40 100x100 009600ff") << "darker, as a held key";

    Boxes other;
    EXPECT_EQ(other.frame(canvas, layer).size(), 4u) << "the other scene, whole";
    EXPECT_EQ(other.frame(canvas, layer), std::vector<std::string>{"layer"});
    EXPECT_EQ(canvas.picture.size(), 4u) << "the other scene's picture";
}

} // namespace
} // namespace quince::testing
