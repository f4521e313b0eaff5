#pragma once

#include "games/game_class.hpp"
#include "shell/element.hpp"
#include "shell/scene.hpp"

#include <array>
#include <cstdint>

namespace quince {

// Hidden bombs on 64 cells. Each round player 1 hides two bombs and player 2
// two more, then they uncover cells in turn until one of them finds a bomb.
// The cells are only numbers: no rule looks at neighbours.
class Reversi : public Game {
public:
    std::array<DisplayObject*, 64> Roj{}; // cell uncovered by player 2
    std::array<DisplayObject*, 64> Bla{}; // cell uncovered by player 1
    DisplayObject* puntaje = nullptr;     // shown while uncovering
    DisplayObject* confirmar = nullptr;   // shown while hiding bombs
    ImageElement* bomba = nullptr;
    DisplayObject* todo = nullptr;
    DisplayObject* informacion = nullptr;
    TextLabel* TxtPunt1 = nullptr;
    TextLabel* Txtpunt2 = nullptr;
    TextLabel* TxtTurno = nullptr;
    TextLabel* txtCont = nullptr; // bombs still to hide

    void A0() { AA(0); }
    void A1() { AA(1); }
    void A2() { AA(2); }
    void A3() { AA(3); }
    void A4() { AA(4); }
    void A5() { AA(5); }
    void A6() { AA(6); }
    void A7() { AA(7); }
    void A8() { AA(8); }
    void A9() { AA(9); }
    void A10() { AA(10); }
    void A11() { AA(11); }
    void A12() { AA(12); }
    void A13() { AA(13); }
    void A14() { AA(14); }
    void A15() { AA(15); }
    void A16() { AA(16); }
    void A17() { AA(17); }
    void A18() { AA(18); }
    void A19() { AA(19); }
    void A20() { AA(20); }
    void A21() { AA(21); }
    void A22() { AA(22); }
    void A23() { AA(23); }
    void A24() { AA(24); }
    void A25() { AA(25); }
    void A26() { AA(26); }
    void A27() { AA(27); }
    void A28() { AA(28); }
    void A29() { AA(29); }
    void A30() { AA(30); }
    void A31() { AA(31); }
    void A32() { AA(32); }
    void A33() { AA(33); }
    void A34() { AA(34); }
    void A35() { AA(35); }
    void A36() { AA(36); }
    void A37() { AA(37); }
    void A38() { AA(38); }
    void A39() { AA(39); }
    void A40() { AA(40); }
    void A41() { AA(41); }
    void A42() { AA(42); }
    void A43() { AA(43); }
    void A44() { AA(44); }
    void A45() { AA(45); }
    void A46() { AA(46); }
    void A47() { AA(47); }
    void A48() { AA(48); }
    void A49() { AA(49); }
    void A50() { AA(50); }
    void A51() { AA(51); }
    void A52() { AA(52); }
    void A53() { AA(53); }
    void A54() { AA(54); }
    void A55() { AA(55); }
    void A56() { AA(56); }
    void A57() { AA(57); }
    void A58() { AA(58); }
    void A59() { AA(59); }
    void A60() { AA(60); }
    void A61() { AA(61); }
    void A62() { AA(62); }
    void A63() { AA(63); }
    void Siguiente();
    void Informacion();

    QUINCE_STATE(turno, punt1, punt2, cont, b, Estado);

private:
    void start() override;
    void refresh() override;
    void AA(int Num);
    void empezar(int num);
    void Apreto(int i);
    void Activar(int i);

    std::int32_t turno = 1;
    std::int32_t punt1 = 0; // bombs player 1 stepped on
    std::int32_t punt2 = 0; // bombs player 2 stepped on
    std::int32_t cont = 0;  // bombs hidden this round
    std::int32_t b = 0;
    std::array<std::int32_t, 64> Estado{};
};

} // namespace quince
