// libFuzzer target: any bytes as a saved game. The reader must refuse what is
// damaged without crashing or reading past its input, and what it accepts must
// be written back to a file that reads as the same game; the session plays
// it again through the real scene, and must refuse whatever the rules do not
// take rather than half open it.

#include "games/registry.hpp"
#include "play/save_file.hpp"
#include "play/session.hpp"
#include "tests/fuzz/saved_games.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quince;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!testing::readBack(text, play::readSave, play::writeSave))
        return 0;
    // Opening it: a game the rules reach opens, anything else is refused whole.
    std::string why;
    testing::AtTheMenu at;
    if (!at.session.resumeFrom(text, &why) && why.empty())
        std::abort(); // refused, but not said
    return 0;
}
