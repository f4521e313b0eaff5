#include "play/tools.hpp"

#include "games/top_bar.hpp"
#include "shell/theme.hpp"
#include "shell/utf8.hpp"

#include <algorithm>

namespace quince::play {

std::string_view levelName(Level level) {
    switch (level) {
    case Level::Person:
        return "Persona";
    case Level::Facil:
        return "M\u00e1quina f\u00e1cil";
    case Level::Normal:
        return "M\u00e1quina normal";
    case Level::Dificil:
        return "M\u00e1quina dif\u00edcil";
    }
    return "";
}

namespace {
// The share key's width, and the narrowest rules panel whose heading
// ("Cómo se juega", some 390 units at its size) leaves room for it.
constexpr float shareWidth = 180;
constexpr float minSharePanel = theme::margin + 390 + 16 + shareWidth + theme::margin / 2;
} // namespace

void Tools::enterScene(Scene& scene, const Keys& keys) {
    hint_ = undo_ = redo_ = player_ = sound_ = nullptr;
    resting_.clear();
    noteUntil_ = 0;
    // A hint and undo and redo in the top bar. A scene without the bar still
    // has the note; the player's key needs the bar's second row even where
    // there are no tools.
    const int count = (keys.hint ? 1 : 0) + (keys.undo ? 2 : 0);
    if (count > 0 || keys.player) {
        constexpr float gap = 6;
        if (DisplayObject* slot = theme::addTools(
                scene,
                std::max(0.0f, static_cast<float>(count) * (theme::toolWidth + gap) - gap))) {
            float x = 0;
            const auto add = [&](std::string_view name, const char* caption,
                                 const std::function<void()>& action) {
                Button& b = theme::addButton(*slot, std::string(name),
                                             {x, 0, theme::toolWidth, theme::barKey}, caption);
                b.captionStyle.size = 44;
                b.bind(std::string(name), action);
                x += theme::toolWidth + gap;
                return &b;
            };
            if (keys.hint)
                hint_ = add(hintOperation, "?", keys.hint);
            if (keys.undo) {
                undo_ = add(undoOperation, "\u21b6", keys.undo);
                redo_ = add(redoOperation, "\u21b7", keys.redo);
            }
        }
    }
    // A note for what a hint says ("7 de 9") or what the app is doing
    // ("Abriendo el navegador"), hidden until then. It stands for a moment
    // over the screen's title, which is no key and no counter of any game:
    // over the subtitle where a screen has one (the menu's title shares its
    // row with the sound key), else the title.
    Rect place{theme::margin, theme::barHeight + 4, Scene::width - 2 * theme::margin, 64};
    for (const std::string_view over : {"titulo", "subtitulo"}) {
        for (const auto& child : scene.root().children()) {
            if (child->name() == over)
                place = child->rect;
        }
    }
    noteBox_ = &scene.root().add<DisplayObject>(
        "notaPista", place, Look{Shape::RoundedBox, theme::surfaceRaised, 0, theme::corner});
    noteText_ = &theme::addLabel(*noteBox_, "notaPistaTexto",
                                 {16, 0, noteBox_->rect.w - 32, noteBox_->rect.h}, "", 30,
                                 theme::text, Align::Centre, true);
    noteBox_->setShown(false);

    // Sending the game is no everyday move, and the bar is full: its key is
    // on the rules panel, the game's page of what else there is, in the row
    // of the panel's heading, where the heading leaves room (the rules' text
    // fills the panel's foot in some games).
    if (keys.share) {
        if (DisplayObject* panel = rulesPanel(scene); panel && panel->rect.w >= minSharePanel) {
            const Rect key{panel->rect.w - theme::margin / 2 - shareWidth, theme::margin / 2,
                           shareWidth, theme::barKey};
            Button& share = theme::addButton(*panel, std::string(shareOperation), key, "Compartir");
            share.captionStyle.size = 28;
            share.bind(std::string(shareOperation), keys.share);
        }
    }
    // The title becomes the key of who plays: it keeps the game's name on its
    // first line and says who plays the second side on its second.
    if (keys.player) {
        if (const Rect area = theme::freeBarSpace(scene); area.w > 0) {
            player_ = &theme::addButton(scene.root(), std::string(playerOperation), area, "");
            player_->captionStyle.size = 26;
            player_->bind(std::string(playerOperation), keys.player);
        }
    }
}

DisplayObject* Tools::rulesPanel(const Scene& scene) {
    // The game's own panel, or, where its class keeps none, the scene's.
    for (const Field& field : scene.fields()) {
        if (field.name == "informacion")
            return field.element;
    }
    // Found as Scene::findButton finds: the scene's elements are its to change.
    DisplayObject* panel = nullptr;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (!panel && e.name() == "informacion")
            panel = const_cast<DisplayObject*>(&e);
    });
    return panel;
}

void Tools::addSoundKey(Scene& menu, std::function<void()> toggle) {
    sound_ = &theme::addButton(
        menu.root(), std::string(soundOperation),
        {Scene::width - theme::margin - theme::barKey, 40, theme::barKey, theme::barKey}, "");
    sound_->captionStyle.size = 28;
    sound_->bind(std::string(soundOperation), std::move(toggle));
}

// Dimmed, still pressable, to no effect, like any button that does not apply.
void Tools::dim(bool canUndo, bool canRedo) {
    const auto dim = [](Button* b, bool active) {
        if (!b)
            return;
        b->look.colour = active ? theme::surfaceRaised : theme::surface;
        b->captionColour = active ? theme::text : theme::textMuted;
    };
    dim(undo_, canUndo);
    dim(redo_, canRedo);
}

void Tools::rest(const std::vector<Button*>& idle) {
    for (auto it = resting_.begin(); it != resting_.end();) {
        if (std::find(idle.begin(), idle.end(), it->first) == idle.end()) {
            it->first->look.colour = it->second.look;
            it->first->captionColour = it->second.caption;
            it = resting_.erase(it);
        } else {
            ++it;
        }
    }
    for (Button* b : idle) {
        if (resting_.contains(b))
            continue;
        resting_.emplace(b, Lit{b->look.colour, b->captionColour});
        if (b->look.colour.a > 0)
            b->look.colour = theme::surface;
        b->captionColour = theme::textMuted;
    }
}

void Tools::showSound(bool on) {
    if (!sound_)
        return;
    sound_->caption = on ? "\u266a\ns\u00ed" : "\u266a\nno";
    sound_->captionColour = on ? theme::text : theme::textMuted;
}

void Tools::showPlayer(Level second, bool twoPhones) {
    if (player_)
        player_->caption =
            twoPhones ? std::string("Dos tel\u00e9fonos") : std::string(levelName(second));
}

// On `?` for a hint, on the key of who plays for the computer's move, or on
// `?` where there is no such key.
void Tools::showThinking(bool on, bool forHint, Level second) {
    if (hint_)
        hint_->caption = on && (forHint || !player_) ? "\u2026" : "?";
    if (player_ && on && !forHint)
        player_->caption = "Pensando\u2026";
    else
        showPlayer(second);
}

void Tools::showNote(std::string_view text, std::int64_t until) {
    if (!noteText_ || !noteBox_)
        return;
    // A hint with nothing to say says nothing, and leaves nothing to wake for.
    if (text.empty()) {
        hideNote();
        return;
    }
    // On one line of the title's row: a long note in smaller letters, at
    // about 0.6 of its size for each letter of the bold face.
    constexpr float noteSize = 30, letterWidth = 0.6f;
    const auto letters = static_cast<float>(std::max<std::size_t>(1, utf8::length(text)));
    noteText_->style.size = std::min(noteSize, noteText_->rect.w / (letterWidth * letters));
    noteText_->setText(text);
    noteBox_->setShown(true);
    noteUntil_ = until;
}

void Tools::hideNote() {
    noteUntil_ = 0;
    if (noteBox_)
        noteBox_->setShown(false);
}

bool Tools::onNote(Point p) const {
    if (!noteBox_ || !noteBox_->visible())
        return false;
    const Rect r = noteBox_->bounds();
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

std::string Tools::note() const {
    return noteBox_ && noteText_ && noteBox_->visible() ? noteText_->text() : std::string();
}

} // namespace quince::play
