#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quince::play {

// Where a front end keeps named texts between runs: files in the app, the
// browser's local storage in the page, memory in tests.
class Storage {
public:
    virtual ~Storage() = default;
    virtual std::optional<std::string> read(std::string_view name) = 0;
    // Whole or not at all: a crash at any moment leaves the last good text.
    virtual bool write(std::string_view name, std::string_view text) = 0;
    virtual void remove(std::string_view name) = 0;
    // Keeps a damaged text out of the way, for a bug report, and says so.
    virtual void setAside(std::string_view name, std::string_view why) = 0;
};

// Writes `text` to a new file beside `path` and renames it over `path` once
// it is complete and on disk; an empty string, or what went wrong.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text);

// Files in one folder, made when first written to.
class FolderStorage : public Storage {
public:
    explicit FolderStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<std::string> read(std::string_view name) override;
    bool write(std::string_view name, std::string_view text) override;
    void remove(std::string_view name) override;
    void setAside(std::string_view name, std::string_view why) override;

    std::filesystem::path pathOf(std::string_view name) const { return folder_ / name; }

private:
    std::filesystem::path folder_;
    bool complained_ = false; // one line on a failing disk, not one a step
};

} // namespace quince::play
