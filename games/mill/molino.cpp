/*
 * Leaves the moving phase to one test, whether the destination is empty.
 */
#include "games/mill/molino.hpp"

namespace quince {

bool Molino::puedeSalir(int, std::int32_t) const {
    return true;
}

// The chosen piece still occupies its own point, so pressing it again is refused.
bool Molino::puedeLlegar(int, int hasta, std::int32_t) const {
    return estado[at(hasta)] == 0;
}

std::string_view Molino::destinoIncorrecto() const {
    return "Seleccione Un Espacio Vacio";
}

} // namespace quince
