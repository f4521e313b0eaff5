#pragma once

#include "games/game_class.hpp"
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
    // The holes, in hole order.
    QUINCE_OPERATIONS(UnoSolo, holeOperations, 45, apreta, 0, tocarHoyo);
    void Informacion();

    QUINCE_STATE_AFTER(PegSolitaire, b);

private:
    std::int32_t b = 0; // information toggle
};

} // namespace quince
