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

    void Intro() { open("Intro"); }
    void UnoSolo() { open("UnoSolo"); }
    void Solito() { open("Solito"); }
    void Veintiuno() { open("Veintiuno"); }
    void LaBobma() { open("LaBobma"); }
    void MolinoVolador() { open("MolinoVolador"); }
    void Molino() { open("Molino"); }
    void MasMenos() { open("MasMenos"); }
    void Tateti() { open("Tateti"); }
    void MayorMenor() { open("MayorMenor"); }
    void Numero4() { open("Numero4"); }
    void Luces() { open("Luces"); }
    void Preso() { open("Preso"); }
    void Tateti5() { open("Tateti5"); }
    void Papa() { open("Papa"); }
    void CuLinea() { open("CuLinea"); }
    void Velmora();

    // The store page of the companion app; a build setting.
    std::string URL = defaultStoreAddress();

    // The operation of that name: a game table row's, or Velmora.
    void open(std::string_view operation);
    static bool knows(std::string_view operation);

private:
    Navigator& navigator_;
};

// The scene's own menu object, kept by the scene for as long as it lives.
CambioEscena& makeCambioEscena(Scene& scene, Navigator& navigator);

} // namespace quince
