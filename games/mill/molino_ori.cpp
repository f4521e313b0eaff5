/*
 * Picks the movement rule by the owner's piece count: up to three, any empty destination will do;
 * above that, the neighbour table decides.
 */
#include "games/mill/molino_ori.hpp"

namespace quince {
namespace {

constexpr std::int32_t fichasParaVolar = 3;

bool enElTablero(int n) {
    return n >= 0 && n < static_cast<int>(millPoints);
}

} // namespace

bool MolinoOri::simovi(int n) const {
    if (!enElTablero(n))
        return false;
    for (const std::int32_t p : millNeighbours[at(n)]) {
        // Slots holding noPoint must be skipped before estado is indexed.
        if (p != noPoint && estado[at(p)] == 0)
            return true;
    }
    return false;
}

bool MolinoOri::simovi2(int n, int p) const {
    // Both range checks come first, since estado is indexed by p.
    if (!enElTablero(n) || !enElTablero(p) || estado[at(p)] != 0)
        return false;
    for (const std::int32_t q : millNeighbours[at(n)]) {
        if (q == p)
            return true;
    }
    return false;
}

bool MolinoOri::puedeSalir(int n, std::int32_t fichas) const {
    // At three pieces even one with no empty neighbour may be chosen, as it can fly.
    return fichas <= fichasParaVolar || simovi(n);
}

bool MolinoOri::puedeLlegar(int desde, int hasta, std::int32_t fichas) const {
    if (fichas <= fichasParaVolar)
        return estado[at(hasta)] == 0;
    return simovi2(desde, hasta);
}

std::string_view MolinoOri::destinoIncorrecto() const {
    return "Seleccione Un espacio Correcto";
}

} // namespace quince
