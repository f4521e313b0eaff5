#include "frontend/web/local_storage.hpp"

#include "frontend/web/bridge.hpp"

#include <cstdlib>

namespace quince::web {

std::optional<std::string> LocalStorage::read(std::string_view name) {
    char* text = quince_store_read(keyOf(name).c_str());
    if (!text)
        return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

bool LocalStorage::write(std::string_view name, std::string_view text) {
    // A save is text without NUL bytes; the bridge takes C strings.
    return quince_store_write(keyOf(name).c_str(), std::string(text).c_str()) != 0;
}

void LocalStorage::remove(std::string_view name) {
    quince_store_remove(keyOf(name).c_str());
}

void LocalStorage::setAside(std::string_view name, std::string_view why) {
    if (const auto text = read(name)) {
        quince_store_write(keyOf(std::string(name) + ".bad").c_str(), text->c_str());
        remove(name);
    }
    quince_warn(("quince: the saved game was damaged and is kept as " +
                 keyOf(std::string(name) + ".bad") + ": " + std::string(why))
                    .c_str());
}

} // namespace quince::web
