#include "games/registry.hpp"

#include "games/claiming/scenes.hpp"
#include "games/lines/scenes.hpp"
#include "games/mill/scenes.hpp"
#include "games/numbers/scenes.hpp"
#include "games/solitaire/scenes.hpp"
#include "shell/menu.hpp"

#include <array>

namespace quince {

std::span<const SceneEntry> sceneTable() {
    static constexpr std::array scenes{
        SceneEntry{"Intro", makeMenuScene},
        SceneEntry{"Tateti", makeTatetiScene},
        SceneEntry{"Tateti5", makeTateti5Scene},
        SceneEntry{"CuLinea", makeCuLineaScene},
        SceneEntry{"MolinoOri", makeMolinoOriScene},
        SceneEntry{"Molino", makeMolinoScene},
        SceneEntry{"Reversi", makeReversiScene},
        SceneEntry{"Papa", makePapaScene},
        SceneEntry{"Veintiuno", makeVeintiunoScene},
        SceneEntry{"Solito", makeSolitoScene},
        SceneEntry{"UnoSolo", makeUnoSoloScene},
        SceneEntry{"Luces", makeLucesScene},
        SceneEntry{"Numero4", makeNumero4Scene},
        SceneEntry{"MayorMenor", makeMayorMenorScene},
        SceneEntry{"MasMenos", makeMasMenosScene},
        SceneEntry{"Preso", makePresoScene},
    };
    return scenes;
}

} // namespace quince
