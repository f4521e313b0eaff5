#include "frontend/web/local_storage.hpp"

#include "frontend/web/bridge.hpp"

#include <algorithm>
#include <cstdlib>

namespace quince::web {

namespace {

// Characters, not bytes, when `length` is not negative: at most that many
// bytes of a text of ours, which is ASCII but for what a player typed.
std::optional<std::string> readKey(const std::string& key, int length) {
    char* text = quince_store_read_start(key.c_str(), length);
    if (!text)
        return std::nullopt;
    std::string out = text;
    std::free(text);
    if (length >= 0 && out.size() > static_cast<std::size_t>(length))
        out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace

std::optional<std::string> LocalStorage::read(std::string_view name) {
    return readKey(keyOf(name), -1);
}

std::optional<std::string> LocalStorage::readStart(std::string_view name, std::size_t bytes) {
    return readKey(keyOf(name), static_cast<int>(std::min<std::size_t>(bytes, maxText)));
}

bool LocalStorage::write(std::string_view name, std::string_view text) {
    // A save is text without NUL bytes; the bridge takes C strings.
    return quince_store_write(keyOf(name).c_str(), std::string(text).c_str()) != 0;
}

void LocalStorage::remove(std::string_view name) {
    quince_store_remove(keyOf(name).c_str());
}

void LocalStorage::setAside(std::string_view name, std::string_view why) {
    const std::string aside = keyOf(std::string(name) + ".bad");
    const auto text = read(name);
    // The damaged text goes only once its copy is in: with the storage full,
    // it stays where it is rather than being lost.
    const bool kept = text && quince_store_write(aside.c_str(), text->c_str()) != 0;
    if (kept)
        remove(name);
    quince_warn(
        ("quince: the saved game was damaged (" + std::string(why) + "); " +
         (kept ? "it is kept as " + aside
               : "it could not be set aside (the storage is full) and stays as " + keyOf(name)))
            .c_str());
}

} // namespace quince::web
