#pragma once

#include "shell/navigator.hpp"
#include "shell/scene.hpp"

#include <string>
#include <string_view>

namespace quince {

// Only a plain https address is handed to the browser: the setting may come from
// anywhere, another scheme could start a program or open a file, and the desktop's
// opener may be a shell script. The host is a DNS name or IPv4 address with an
// optional port and no user name; the rest is ASCII URL characters without those
// a shell acts on, and %XX for anything else.
bool isSafeStoreAddress(std::string_view address);

// The store page address the build was configured with.
std::string defaultStoreAddress();

// The menu's buttons, and every game's way back to the menu or into a new game.
// Each operation is named after its game; the game table says which scene it
// loads (LaBobma loads "Reversi", Molino the classic "MolinoOri"), and the
// menu and the top bar bind them from the table through `open`, so that a new
// row needs nothing here. The named ones are the same operations, by name.
class CambioEscena {
public:
    explicit CambioEscena(Navigator& navigator) : navigator_(navigator) {}

    void Intro() { load("Intro"); }
    void UnoSolo() { load("UnoSolo"); }
    void Solito() { load("Solito"); }
    void Veintiuno() { load("Veintiuno"); }
    void LaBobma() { load("LaBobma"); }
    void MolinoVolador() { load("MolinoVolador"); }
    void Molino() { load("Molino"); }
    void MasMenos() { load("MasMenos"); }
    void Tateti() { load("Tateti"); }
    void MayorMenor() { load("MayorMenor"); }
    void Numero4() { load("Numero4"); }
    void Luces() { load("Luces"); }
    void Preso() { load("Preso"); }
    void Tateti5() { load("Tateti5"); }
    void Papa() { load("Papa"); }
    void CuLinea() { load("CuLinea"); }
    void Velmora();

    // The store page of the companion app; a build setting.
    std::string URL = defaultStoreAddress();

    // The operation of that name: a game table row's, or Velmora.
    void open(std::string_view operation);
    static bool knows(std::string_view operation);

private:
    void load(std::string_view operation);

    Navigator& navigator_;
};

// The scene's own menu object, kept by the scene for as long as it lives.
CambioEscena& makeCambioEscena(Scene& scene, Navigator& navigator);

} // namespace quince
