/*
 * Switches between board and rules, keeping the toggle's state in `b`.
 */
#include "games/solitaire/uno_solo.hpp"

namespace quince {

void UnoSolo::Informacion() {
    toggleInformation(todo, informacion, b);
}

} // namespace quince
