#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quince {

// How the menu object reaches the host: change scene, or open a web address.
class Navigator {
public:
    virtual void loadScene(std::string_view name) = 0;
    virtual void openUrl(std::string_view address) = 0;

protected:
    ~Navigator() = default;
};

// Only a plain https address is handed to the browser: the setting may come from
// anywhere, another scheme could start a program or open a file, and the desktop's
// opener may be a shell script. The host is a DNS name or IPv4 address with an
// optional port and no user name; the rest is ASCII URL characters without those
// a shell acts on, and %XX for anything else.
bool isSafeStoreAddress(std::string_view address);

// The store page address the build was configured with.
std::string defaultStoreAddress();

// The menu's buttons, and every game's way back to the menu or into a new game.
class CambioEscena {
public:
    explicit CambioEscena(Navigator& navigator) : navigator_(navigator) {}

    void Intro() { navigator_.loadScene("Intro"); }
    void UnoSolo() { navigator_.loadScene("UnoSolo"); }
    void Solito() { navigator_.loadScene("Solito"); }
    void Veintiuno() { navigator_.loadScene("Veintiuno"); }
    void LaBobma() { navigator_.loadScene("Reversi"); }
    void MolinoVolador() { navigator_.loadScene("Molino"); }
    void Molino() { navigator_.loadScene("MolinoOri"); }
    void MasMenos() { navigator_.loadScene("MasMenos"); }
    void Tateti() { navigator_.loadScene("Tateti"); }
    void MayorMenor() { navigator_.loadScene("MayorMenor"); }
    void Numero4() { navigator_.loadScene("Numero4"); }
    void Luces() { navigator_.loadScene("Luces"); }
    void Preso() { navigator_.loadScene("Preso"); }
    void Tateti5() { navigator_.loadScene("Tateti5"); }
    void Papa() { navigator_.loadScene("Papa"); }
    void CuLinea() { navigator_.loadScene("CuLinea"); }
    void Velmora();

    // The store page of the companion app; a build setting.
    std::string URL = defaultStoreAddress();

    struct Operation {
        std::string_view name;
        void (CambioEscena::*call)();
    };
    // All seventeen operations, so that scenes bind them by name.
    static const std::array<Operation, 17> operations;
    // The operation of that name, or null.
    static void (CambioEscena::*operation(std::string_view name))();

private:
    Navigator& navigator_;
};

} // namespace quince
