#include "play/storage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quince::play {

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path temporary = path.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot write " + temporary.string() + ": " + std::strerror(errno);
    std::string error;
    for (std::size_t done = 0; done < text.size() && error.empty();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error =
                "cannot write " + temporary.string() + ": " + std::strerror(n < 0 ? errno : EIO);
        else
            done += static_cast<std::size_t>(n);
    }
    // On disk before the rename, or a power cut could leave an empty file
    // under the good name.
    if (error.empty() && ::fsync(fd) != 0)
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
    if (::close(fd) != 0 && error.empty())
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = "cannot replace " + path.string() + ": " + std::strerror(errno);
    if (!error.empty())
        ::unlink(temporary.c_str());
    return error;
}

std::optional<std::string> FolderStorage::read(std::string_view name) {
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

bool FolderStorage::write(std::string_view name, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string error = writeFileAtomically(pathOf(name), text);
    if (!error.empty() && !complained_) {
        std::fprintf(stderr, "quince: the game in progress is not saved: %s\n", error.c_str());
        complained_ = true;
    }
    if (error.empty())
        complained_ = false;
    return error.empty();
}

void FolderStorage::remove(std::string_view name) {
    std::error_code ec;
    std::filesystem::remove(pathOf(name), ec);
}

void FolderStorage::setAside(std::string_view name, std::string_view why) {
    const std::filesystem::path path = pathOf(name);
    const std::filesystem::path aside = path.string() + ".bad";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    std::fprintf(stderr, "quince: the saved game %s is damaged (%.*s); it is kept as %s\n",
                 path.c_str(), static_cast<int>(why.size()), why.data(),
                 ec ? path.c_str() : aside.c_str());
}

} // namespace quince::play
