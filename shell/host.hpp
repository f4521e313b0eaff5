#pragma once

#include "shell/navigator.hpp"
#include "shell/platform.hpp"
#include "shell/scene.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quince {

using SceneFactory = std::unique_ptr<Scene> (*)(SceneContext&);

struct SceneEntry {
    std::string_view name;
    SceneFactory make;
};

// Loads scenes by name, drives the game object (screen start once, a refresh per
// frame) and routes presses. A scene load asked for while the host is inside a
// game call waits until that call has returned, so no code ever runs on a game
// object that has been destroyed.
class Host : public Navigator {
public:
    enum class Press { Done, UnknownOperation, Hidden };

    Host(Platform& platform, std::span<const SceneEntry> scenes);
    ~Host();

    bool knows(std::string_view name) const;
    // Replaces the current scene; an unknown name changes nothing.
    bool load(std::string_view name);

    void frame();
    // Presses the first visible button bound to `operation`.
    Press press(std::string_view operation);
    // Presses this button, if it is in the current scene and visible.
    bool press(const Button& button);

    Scene* scene() const { return scene_.get(); }
    // How many web addresses have been handed to the browser so far.
    std::uint64_t addressesOpened() const { return addressesOpened_; }
    // While muted an address asked for is counted but not opened: a game
    // played again from a save must not open the browser.
    void muteAddresses(bool muted) { muted_ = muted; }

    // Typing reaches the game through here, as presses do, so that whatever
    // watches the host sees it. Only a visible field takes text, as on a screen;
    // each gives false when there is none.
    InputField* typingField() const;
    bool type(std::string_view typed);
    bool backspace();
    bool setFieldText(std::string_view text);

    // Navigator: what the menu object asks for. An address is opened at most once
    // a second: a browser takes a while to show anything, and taps or key repeat
    // on the button meanwhile would open the page again and again.
    void loadScene(std::string_view name) override;
    void openUrl(std::string_view address) override;

    static constexpr std::int64_t openInterval = 1000; // ms

    // The clock the games are made with: the platform's, with every reading
    // written down, or readings played back, so that a game can be played
    // again exactly. It starts afresh with each scene.
    TapedClock& gameClock() { return gameClock_; }

private:
    template <class F> void call(F&& f);
    void replaceScene(std::string_view name);

    Platform& platform_;
    std::span<const SceneEntry> scenes_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pending_;
    int depth_ = 0;
    std::optional<std::int64_t> lastOpened_; // ticks of the last address opened
    std::uint64_t addressesOpened_ = 0;
    TapedClock gameClock_;
    bool muted_ = false;
};

} // namespace quince
