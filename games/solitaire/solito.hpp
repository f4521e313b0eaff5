#pragma once

#include "games/game_class.hpp"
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
    // The holes, in hole order.
    QUINCE_OPERATIONS(Solito, holeOperations, 33, apreta, 0, tocarHoyo);
    void Informacion();

    QUINCE_STATE_AFTER(PegSolitaire, a);

private:
    std::int32_t a = 0; // information toggle
};

} // namespace quince
