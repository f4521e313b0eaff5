/*
 * Switches between board and rules, keeping the toggle's state in `a`.
 */
#include "games/solitaire/solito.hpp"

namespace quince {

void Solito::Informacion() {
    toggleInformation(todo, informacion, a);
}

} // namespace quince
