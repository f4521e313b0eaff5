#pragma once

#include "shell/clock.hpp"
#include "shell/element.hpp"
#include "shell/game_state.hpp"
#include "shell/navigator.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quince {

// What every game object offers the host: the screen start, once after the
// scene is built, and the frame refresh, once per displayed frame.
class Game {
public:
    virtual ~Game() = default;
    virtual void start() = 0;
    virtual void refresh() = 0;
};

// What a scene factory is given to build with.
struct SceneContext {
    Clock& clock;
    Navigator& navigator;
};

// One public field of the game, by the name the game gives it ("Circulo[4]").
struct Field {
    std::string name;
    DisplayObject* element;
};

// A scene owns its element tree, its game object and its menu object, and knows
// which element stands behind each of the game's public fields.
class Scene {
public:
    static constexpr float width = 720;
    static constexpr float height = 1280;

    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    // Different for every scene made while the program runs, so that whoever
    // keeps something per element can tell a new scene from the old one.
    std::uint64_t serial() const { return serial_; }
    DisplayObject& root() { return *root_; }
    const DisplayObject& root() const { return *root_; }

    template <class G, class... Args> G& makeGame(Args&&... args) {
        auto game = std::make_unique<G>(std::forward<Args>(args)...);
        G& ref = *game;
        game_ = std::move(game);
        // The scene knows the game's class here and nowhere else: keep the way
        // to read and write its private fields, for undo and saving.
        if constexpr (requires(G & g, const G& c) {
                          game_state::flatten(c.state());
                          game_state::assign(g.state(), std::span<const std::int32_t>{});
                      }) {
            readGame_ = [&ref] { return game_state::flatten(std::as_const(ref).state()); };
            writeGame_ = [&ref](std::span<const std::int32_t> row) {
                return game_state::assign(ref.state(), row);
            };
        }
        return ref;
    }
    Game* game() const { return game_.get(); }

    // The game's private fields as one row of integers, and back (false, and
    // nothing changed, for a row of another width).
    std::vector<std::int32_t> gameState() const {
        return readGame_ ? readGame_() : std::vector<std::int32_t>{};
    }
    bool setGameState(std::span<const std::int32_t> row) { return writeGame_ && writeGame_(row); }

    // An object the scene keeps alive with it (its menu object): made last,
    // after the game is gone, before the tree goes.
    template <class T, class... Args> T& keep(Args&&... args) {
        auto kept = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *kept;
        kept_.push_back(std::move(kept));
        return ref;
    }

    // Records `element` under a public field name and hands it back, so that a
    // factory can write `game.Ganaste = &scene.expose("Ganaste", banner);`.
    template <class T> T& expose(std::string field, T& element) {
        fields_.push_back({std::move(field), &element});
        return element;
    }
    template <class T> T& expose(std::string_view field, std::size_t index, T& element) {
        return expose(std::string(field) + '[' + std::to_string(index) + ']', element);
    }
    const std::vector<Field>& fields() const { return fields_; }

    // The first button bound to `operation`, in tree order, preferring a visible one.
    Button* findButton(std::string_view operation) const;
    // The topmost visible button under a point (the last one drawn there).
    Button* buttonAt(Point p) const;
    // The scene's text entry, if it has one.
    InputField* inputField() const;

    // The elements the scene's factory made, in tree order: what a game shows.
    // Whatever is added to the tree later (a front end's keys and notes) is
    // not the game's, and undo and saving leave it alone. Fixed the first time
    // it is asked for, or when the host has built the scene.
    const std::vector<DisplayObject*>& gameElements() const;
    void sealGameElements() const;

private:
    std::string name_;
    std::uint64_t serial_;
    std::unique_ptr<DisplayObject> root_;
    std::unique_ptr<Game> game_;
    std::function<std::vector<std::int32_t>()> readGame_;
    std::function<bool(std::span<const std::int32_t>)> writeGame_;
    std::vector<std::shared_ptr<void>> kept_;
    std::vector<Field> fields_;
    mutable std::vector<DisplayObject*> gameElements_;
    mutable bool sealed_ = false;
};

// Calls `f` on every element below `root`, in drawing order (parents first).
template <class F> void forEachElement(const DisplayObject& root, F&& f) {
    f(root);
    for (const auto& child : root.children())
        forEachElement(*child, f);
}

} // namespace quince
