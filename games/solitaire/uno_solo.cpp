#include "games/solitaire/uno_solo.hpp"

namespace quince {

template class PegSolitaire<unoSoloBoard>;

void UnoSolo::Informacion() {
    toggleInformation(todo, informacion, b);
}

} // namespace quince
