#pragma once

#include "games/solitaire/peg_solitaire.hpp"

#include <array>
#include <cstdint>

namespace quince {

// 45 holes on a 9 x 9 cross whose arms are three holes wide and three long.
inline constexpr PegShape<9> unoSoloShape{{
    {3, 5},
    {3, 5},
    {3, 5},
    {0, 8},
    {0, 8},
    {0, 8},
    {3, 5},
    {3, 5},
    {3, 5},
}};
inline constexpr auto unoSoloBoard =
    makePegBoard<pegHoleCount(unoSoloShape), pegLineCount(unoSoloShape)>(unoSoloShape);

// Peg solitaire on 45 holes, the centre empty at the start.
class UnoSolo : public PegSolitaire<unoSoloBoard> {
public:
    void apreta0() { apreta(0); }
    void apreta1() { apreta(1); }
    void apreta2() { apreta(2); }
    void apreta3() { apreta(3); }
    void apreta4() { apreta(4); }
    void apreta5() { apreta(5); }
    void apreta6() { apreta(6); }
    void apreta7() { apreta(7); }
    void apreta8() { apreta(8); }
    void apreta9() { apreta(9); }
    void apreta10() { apreta(10); }
    void apreta11() { apreta(11); }
    void apreta12() { apreta(12); }
    void apreta13() { apreta(13); }
    void apreta14() { apreta(14); }
    void apreta15() { apreta(15); }
    void apreta16() { apreta(16); }
    void apreta17() { apreta(17); }
    void apreta18() { apreta(18); }
    void apreta19() { apreta(19); }
    void apreta20() { apreta(20); }
    void apreta21() { apreta(21); }
    void apreta22() { apreta(22); }
    void apreta23() { apreta(23); }
    void apreta24() { apreta(24); }
    void apreta25() { apreta(25); }
    void apreta26() { apreta(26); }
    void apreta27() { apreta(27); }
    void apreta28() { apreta(28); }
    void apreta29() { apreta(29); }
    void apreta30() { apreta(30); }
    void apreta31() { apreta(31); }
    void apreta32() { apreta(32); }
    void apreta33() { apreta(33); }
    void apreta34() { apreta(34); }
    void apreta35() { apreta(35); }
    void apreta36() { apreta(36); }
    void apreta37() { apreta(37); }
    void apreta38() { apreta(38); }
    void apreta39() { apreta(39); }
    void apreta40() { apreta(40); }
    void apreta41() { apreta(41); }
    void apreta42() { apreta(42); }
    void apreta43() { apreta(43); }
    void apreta44() { apreta(44); }
    void Informacion();

    QUINCE_STATE_AFTER(PegSolitaire, b);

private:
    std::int32_t b = 0; // information toggle
};

// The press of each hole, in hole order, for the scene to bind.
inline constexpr std::array<void (UnoSolo::*)(), 45> unoSoloPresses{
    &UnoSolo::apreta0,  &UnoSolo::apreta1,  &UnoSolo::apreta2,  &UnoSolo::apreta3,
    &UnoSolo::apreta4,  &UnoSolo::apreta5,  &UnoSolo::apreta6,  &UnoSolo::apreta7,
    &UnoSolo::apreta8,  &UnoSolo::apreta9,  &UnoSolo::apreta10, &UnoSolo::apreta11,
    &UnoSolo::apreta12, &UnoSolo::apreta13, &UnoSolo::apreta14, &UnoSolo::apreta15,
    &UnoSolo::apreta16, &UnoSolo::apreta17, &UnoSolo::apreta18, &UnoSolo::apreta19,
    &UnoSolo::apreta20, &UnoSolo::apreta21, &UnoSolo::apreta22, &UnoSolo::apreta23,
    &UnoSolo::apreta24, &UnoSolo::apreta25, &UnoSolo::apreta26, &UnoSolo::apreta27,
    &UnoSolo::apreta28, &UnoSolo::apreta29, &UnoSolo::apreta30, &UnoSolo::apreta31,
    &UnoSolo::apreta32, &UnoSolo::apreta33, &UnoSolo::apreta34, &UnoSolo::apreta35,
    &UnoSolo::apreta36, &UnoSolo::apreta37, &UnoSolo::apreta38, &UnoSolo::apreta39,
    &UnoSolo::apreta40, &UnoSolo::apreta41, &UnoSolo::apreta42, &UnoSolo::apreta43,
    &UnoSolo::apreta44};

} // namespace quince
