/*
 * Copies a scene's game fields and the visible state of its elements into a value, and writes such
 * a value back. Both functions walk gameElements() and pair states with elements by index alone,
 * so its order must hold between the two calls. Their switches on kind must match too: what
 * capture leaves out, restore would overwrite with a default.
 */
#include "play/snapshot.hpp"

namespace quince::play {
Snapshot capture(const Scene& scene) {
    Snapshot s;
    s.game = scene.gameState();
    for (const DisplayObject* element : scene.gameElements()) {
        const DisplayObject& e = *element;
        ElementState state;
        state.shown = e.shown();
        switch (e.kind()) {
        case ElementKind::Text: {
            const auto& label = static_cast<const TextLabel&>(e);
            state.text = label.text();
            state.colour = label.colour();
            break;
        }
        case ElementKind::Input:
            state.text = static_cast<const InputField&>(e).text();
            break;
        case ElementKind::Image:
            state.colour = static_cast<const ImageElement&>(e).colour();
            break;
        case ElementKind::Display:
        case ElementKind::Button:
            break;
        }
        // Pushed even for kinds with no text or colour, since a skipped element would shift the
        // index of those after it.
        s.elements.push_back(std::move(state));
    }
    return s;
}

bool restore(Scene& scene, const Snapshot& snapshot) {
    const auto& elements = scene.gameElements();
    if (elements.size() != snapshot.elements.size() ||
        snapshot.game.size() != scene.gameState().size())
        return false;
    // An empty field list passes even when setGameState returns false; otherwise a refusal returns
    // here, before any element is changed.
    if (!scene.setGameState(snapshot.game) && !snapshot.game.empty())
        return false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        DisplayObject& e = *elements[i];
        const ElementState& state = snapshot.elements[i];
        e.setShown(state.shown);
        switch (e.kind()) {
        case ElementKind::Text: {
            auto& label = static_cast<TextLabel&>(e);
            label.setText(state.text);
            label.setColour(state.colour);
            break;
        }
        case ElementKind::Input:
            static_cast<InputField&>(e).setText(state.text);
            break;
        case ElementKind::Image:
            static_cast<ImageElement&>(e).setColour(state.colour);
            break;
        case ElementKind::Display:
        case ElementKind::Button:
            break;
        }
    }
    return true;
}

} // namespace quince::play
