#include "games/lines/marks_scene.hpp"
#include "games/lines/scenes.hpp"
#include "games/lines/tateti.hpp"

#include <string_view>

namespace quince {
namespace {

constexpr std::string_view rules =
    "Dos jugadores se turnan: los c\u00edrculos abren la primera ronda y luego el turno alterna. "
    "En tu turno, toca una casilla vac\u00eda para poner tu marca.\n\n"
    "Gana la ronda quien alinea tres marcas en una fila, una columna o una diagonal. El marcador "
    "cuenta las rondas de cada lado.\n\n"
    "Tocar tu propia marca pasa el turno; una marca del rival no hace nada.\n\n"
    "Tras una victoria, toca el tablero o \u00abSiguiente ronda\u00bb; si el tablero se llena sin "
    "l\u00ednea, \u00abSiguiente ronda\u00bb lo vac\u00eda.\n\n"
    "Toca \u00abReglas\u00bb para volver al juego.";

} // namespace

std::unique_ptr<Scene> makeTatetiScene(SceneContext& context) {
    return makeMarksScene<Tateti>(context, "Tateti", "Tatet\u00ed", 200, 16, &Tateti::Ganaste,
                                  rules);
}

} // namespace quince
