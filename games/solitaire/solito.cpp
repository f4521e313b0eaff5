#include "games/solitaire/solito.hpp"

namespace quince {

template class PegSolitaire<solitoBoard>;

void Solito::Informacion() {
    toggleInformation(todo, informacion, a);
}

} // namespace quince
