/*
 * Tears a scene down in order and searches its element tree. The searches walk the whole tree in
 * drawing order, without stopping early, and differ in which match they keep: the first, the first
 * visible or the last. sealGameElements records the same walk once, and later additions to the
 * tree stay out of that list.
 */
#include "shell/scene.hpp"

namespace quince {
namespace {
// Raised before use, so serials start at 1.
std::uint64_t scenesMade = 0;
}

Scene::Scene(std::string name)
    : name_(std::move(name)), serial_(++scenesMade),
      root_(std::make_unique<DisplayObject>("root", Rect{0, 0, width, height})) {}

// The game holds pointers into the tree: it goes first, then what the scene
// keeps for it, then the tree.
Scene::~Scene() {
    // Done by hand because members die in reverse order of declaration, which would clear kept_
    // before game_.
    game_.reset();
    kept_.clear();
}

Button* Scene::findButton(std::string_view operation) const {
    Button* first = nullptr;
    Button* firstVisible = nullptr;
    forEachElement(*root_, [&](const DisplayObject& e) {
        if (e.kind() != ElementKind::Button)
            return;
        auto* button = const_cast<Button*>(static_cast<const Button*>(&e));
        if (button->operation() != operation)
            return;
        if (!first)
            first = button;
        if (!firstVisible && button->visible())
            firstVisible = button;
    });
    return firstVisible ? firstVisible : first;
}

Button* Scene::buttonAt(Point p) const {
    Button* hit = nullptr;
    forEachElement(*root_, [&](const DisplayObject& e) {
        // Each later match overwrites the earlier one, so where two buttons overlap the one drawn
        // on top wins.
        if (e.kind() == ElementKind::Button && e.visible() && e.bounds().contains(p))
            hit = const_cast<Button*>(static_cast<const Button*>(&e));
    });
    return hit;
}

InputField* Scene::inputField() const {
    InputField* field = nullptr;
    forEachElement(*root_, [&](const DisplayObject& e) {
        if (!field && e.kind() == ElementKind::Input)
            field = const_cast<InputField*>(static_cast<const InputField*>(&e));
    });
    return field;
}

void Scene::sealGameElements() const {
    if (sealed_)
        return;
    sealed_ = true;
    forEachElement(*root_, [&](const DisplayObject& e) {
        gameElements_.push_back(const_cast<DisplayObject*>(&e));
    });
}

const std::vector<DisplayObject*>& Scene::gameElements() const {
    sealGameElements();
    return gameElements_;
}

} // namespace quince
