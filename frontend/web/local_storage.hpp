#pragma once

#include "play/storage.hpp"

namespace quince::web {

// Saves in the browser's local storage, under "quince/" and the name. One
// setItem call replaces a text whole, so a closed tab never leaves half of one.
class LocalStorage : public play::Storage {
public:
    std::optional<std::string> read(std::string_view name) override;
    std::optional<std::string> readStart(std::string_view name, std::size_t bytes) override;
    bool write(std::string_view name, std::string_view text) override;
    void remove(std::string_view name) override;
    void setAside(std::string_view name, std::string_view why) override;

    static std::string keyOf(std::string_view name) { return "quince/" + std::string(name); }
};

} // namespace quince::web
