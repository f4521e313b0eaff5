#pragma once

// Drives real scenes through the host, as a player would: press the bound
// operations, run frames, read the elements behind the game's public fields.

#include "games/registry.hpp"
#include "shell/host.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quince::testing {

// An element by its name anywhere in the scene's tree, the play layer's own
// included ("notaPista"); null when there is none.
inline const DisplayObject* elementNamed(const Scene& scene, std::string_view name) {
    const DisplayObject* found = nullptr;
    forEachElement(scene.root(), [&](const DisplayObject& e) {
        if (!found && e.name() == name)
            found = &e;
    });
    return found;
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : host(platform, sceneTable()) {}

    void load(std::string_view name) { ASSERT_TRUE(host.load(name)) << "no scene " << name; }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            host.frame();
    }
    // Presses and expects the press to reach the game.
    void press(std::string_view operation) {
        ASSERT_EQ(host.press(operation), Host::Press::Done) << "pressing " << operation;
    }
    std::string sceneName() const { return host.scene() ? host.scene()->name() : ""; }

    // The element behind a public field ("Circulo[4]"); fails the test when missing.
    DisplayObject& field(std::string_view name) const {
        if (const Scene* scene = host.scene()) {
            for (const auto& f : scene->fields()) {
                if (f.name == name)
                    return *f.element;
            }
        }
        ADD_FAILURE() << "no field " << name << " in scene " << sceneName();
        return missing_;
    }
    DisplayObject& field(std::string_view name, int index) const {
        return field(std::string(name) + "[" + std::to_string(index) + "]");
    }
    bool visible(std::string_view name) const { return field(name).visible(); }
    bool visible(std::string_view name, int index) const { return field(name, index).visible(); }
    std::string text(std::string_view name) const { return textOf(field(name)); }
    std::string text(std::string_view name, int index) const { return textOf(field(name, index)); }

    SimulatedPlatform platform;
    Host host;

private:
    mutable DisplayObject missing_{"missing", {}};
    static std::string textOf(const DisplayObject& e) {
        if (e.kind() == ElementKind::Text)
            return static_cast<const TextLabel&>(e).text();
        if (e.kind() == ElementKind::Input)
            return static_cast<const InputField&>(e).text();
        ADD_FAILURE() << e.name() << " has no text";
        return {};
    }
};

} // namespace quince::testing
