#pragma once

// A text of ours (a save, the records) with its checksum made right again,
// as a person editing the file with the reader's own code at hand would:
// what is left to refuse it is what it says.

#include "play/save_file.hpp"

#include <string>

namespace quince::testing {

inline std::string signedAgain(std::string text) {
    if (const auto at = text.rfind("checksum "); at != std::string::npos)
        text.resize(at);
    return text + play::checksumLine(text);
}

} // namespace quince::testing
