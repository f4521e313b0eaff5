// libFuzzer target: any text as a link's fragment. The reader must refuse what
// is no game without crashing, hanging or growing past its input, and say why;
// what it takes must be packed again into the same link; the session opens it
// through the real scene, or refuses it whole and shows the menu.

#include "games/registry.hpp"
#include "play/session.hpp"
#include "play/share_link.hpp"
#include "tests/fuzz/saved_games.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quince;
    const std::string_view fragment(reinterpret_cast<const char*>(data), size);
    if (!testing::readBack(fragment, play::gameOfLink, play::linkOf))
        return 0;
    std::string why;
    testing::AtTheMenu at;
    if (!at.session.openLink(fragment, &why) &&
        (!at.host.scene() || at.host.scene()->name() != "Intro" || why.empty()))
        std::abort(); // refused, but neither said nor back in the menu
    return 0;
}
