#pragma once

#include "games/solitaire/peg_solitaire.hpp"

#include <array>
#include <cstdint>

namespace quince {

// The English board: 33 holes on a 7 x 7 cross whose arms are three holes wide.
inline constexpr PegShape<7> solitoShape{{
    {2, 4},
    {2, 4},
    {0, 6},
    {0, 6},
    {0, 6},
    {2, 4},
    {2, 4},
}};
inline constexpr auto solitoBoard =
    makePegBoard<pegHoleCount(solitoShape), pegLineCount(solitoShape)>(solitoShape);

// Peg solitaire on 33 holes, the centre empty at the start.
class Solito : public PegSolitaire<solitoBoard> {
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
    void Informacion();

    QUINCE_STATE_AFTER(PegSolitaire, a);

private:
    std::int32_t a = 0; // information toggle
};

// The press of each hole, in hole order, for the scene to bind.
inline constexpr std::array<void (Solito::*)(), 33> solitoPresses{
    &Solito::apreta0,  &Solito::apreta1,  &Solito::apreta2,  &Solito::apreta3,  &Solito::apreta4,
    &Solito::apreta5,  &Solito::apreta6,  &Solito::apreta7,  &Solito::apreta8,  &Solito::apreta9,
    &Solito::apreta10, &Solito::apreta11, &Solito::apreta12, &Solito::apreta13, &Solito::apreta14,
    &Solito::apreta15, &Solito::apreta16, &Solito::apreta17, &Solito::apreta18, &Solito::apreta19,
    &Solito::apreta20, &Solito::apreta21, &Solito::apreta22, &Solito::apreta23, &Solito::apreta24,
    &Solito::apreta25, &Solito::apreta26, &Solito::apreta27, &Solito::apreta28, &Solito::apreta29,
    &Solito::apreta30, &Solito::apreta31, &Solito::apreta32};

} // namespace quince
