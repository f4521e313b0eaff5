/*
 * Swaps scenes by name and passes frames, typing and presses to the current one. Game starts,
 * refreshes and button presses run through call, which counts nesting in depth_; a scene asked for
 * meanwhile waits in pending_, the latest request winning, and is built once the outermost call is
 * back. replaceScene then destroys the old scene, builds and seals the new one, and starts its
 * game.
 */
#include "shell/host.hpp"

#include <algorithm>

namespace quince {

Host::Host(Platform& platform, std::span<const SceneEntry> scenes)
    : platform_(platform), scenes_(scenes), gameClock_(platform) {}

Host::~Host() = default;

bool Host::knows(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&](const SceneEntry& e) { return e.name == name; });
}

bool Host::load(std::string_view name) {
    if (!knows(name))
        return false;
    loadScene(name);
    return true;
}

void Host::loadScene(std::string_view name) {
    if (!knows(name))
        return;
    if (depth_ > 0)
        pending_ = std::string(name);
    else
        replaceScene(name);
}

void Host::openUrl(std::string_view address) {
    const std::int64_t now = platform_.ticks();
    // A clock that has gone back must not keep the button dead until it
    // catches up again.
    if (lastOpened_ && now >= *lastOpened_ && now - *lastOpened_ < openInterval)
        return;
    // Only an accepted request moves the mark, so refused taps do not stretch the wait: of taps at
    // 5000, 5600 and 6000, the first and third pass.
    lastOpened_ = now;
    ++addressesOpened_;
    if (!muted_)
        platform_.openUrl(address);
}

template <class F> void Host::call(F&& f) {
    ++depth_;
    f();
    --depth_;
    if (depth_ == 0 && pending_) {
        const std::string name = std::move(*pending_);
        // Emptied before the swap: the new game's start goes through call too, and would find the
        // same request again and load it endlessly.
        pending_.reset();
        replaceScene(name);
    }
}

void Host::replaceScene(std::string_view name) {
    const auto entry = std::find_if(scenes_.begin(), scenes_.end(),
                                    [&](const SceneEntry& e) { return e.name == name; });
    scene_.reset();
    gameClock_.take(); // what the old scene read went with it
    SceneContext context{gameClock_, *this};
    scene_ = entry->make(context);
    // Sealed before the start, so elements added from then on do not count as the game's.
    scene_->sealGameElements();
    if (Game* game = scene_->game())
        call([game] { game->start(); });
}

void Host::frame() {
    if (!scene_)
        return;
    if (Game* game = scene_->game())
        call([game] { game->refresh(); });
}

InputField* Host::typingField() const {
    InputField* field = scene_ ? scene_->inputField() : nullptr;
    return field && field->visible() ? field : nullptr;
}

bool Host::type(std::string_view typed) {
    InputField* field = typingField();
    if (field)
        field->type(typed);
    return field != nullptr;
}

bool Host::backspace() {
    InputField* field = typingField();
    if (field)
        field->backspace();
    return field != nullptr;
}

bool Host::setFieldText(std::string_view text) {
    InputField* field = typingField();
    if (field)
        field->setText(text);
    return field != nullptr;
}

Host::Press Host::press(std::string_view operation) {
    // findButton falls back on a hidden button, which is how Hidden is told from UnknownOperation.
    const Button* button = scene_ ? scene_->findButton(operation) : nullptr;
    if (!button)
        return Press::UnknownOperation;
    return press(*button) ? Press::Done : Press::Hidden;
}

bool Host::press(const Button& button) {
    if (!scene_ || !button.visible())
        return false;
    // A button belongs here only if its topmost ancestor is this scene's root.
    const DisplayObject* top = &button;
    while (top->parent())
        top = top->parent();
    if (top != &scene_->root())
        return false;
    call([&button] { button.activate(); });
    return true;
}

} // namespace quince
