#include "frontend/sdl/screenshot.hpp"

#include "frontend/sdl/renderer.hpp"

#include "frontend/sdl/png.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quince::sdl {
namespace {

// Gives 0, or errno.
int writeAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Into something that is not a plain file (/dev/stdout, a pipe), straight.
int writeInPlace(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = writeAll(fd, bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    return error ? error : closed;
}

// A plain file is written under another name in the same folder and renamed
// over the target only when complete and on the disk, so that a full disk or
// a crash leaves the old picture whole and nothing else behind.
int replaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                const struct stat* old) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    static std::atomic<unsigned> serial{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "." + base + "." + std::to_string(getpid()) + "-" +
                    std::to_string(serial++) + ".tmp";
        // 0666 as for any new file: the umask, not this code, decides.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int error = old && ::fchmod(fd, old->st_mode & 07777) != 0 ? errno : 0;
    if (!error)
        error = writeAll(fd, bytes);
    // Some file systems report a full disk only when the data goes out.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.c_str());
    return error;
}

int writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // The picture replaces the file the link points to, not the link.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return errno;
        target = real;
        std::free(real);
    }
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        return replaceFile(target, bytes, nullptr);
    }
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return writeInPlace(target, bytes);
    return replaceFile(target, bytes, &st);
}

} // namespace

std::string writeScreenshot(const Scene& scene, Fonts& fonts, const std::string& assetDir,
                            const std::string& path, int width, int height) {
    const std::string cannot = "cannot write " + path + ": ";
    if (path.empty())
        return "cannot write a picture without a file name";
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return std::string("cannot make a surface: ") + SDL_GetError();
    std::string error;
    std::vector<unsigned char> png;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            SceneRenderer sceneRenderer(renderer, fonts, assetDir);
            sceneRenderer.draw(scene, width, height);
            SDL_RenderPresent(renderer);
        }
        SDL_DestroyRenderer(renderer);
        // The picture is opaque: without the alpha channel there is a quarter
        // less to filter and compress, which is most of the time a screenshot takes.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        std::string why = rgb ? "" : SDL_GetError();
        if (!rgb || !encodePng(rgb, png, why))
            error = cannot + "cannot encode the picture: " + why;
        SDL_FreeSurface(rgb);
    } else {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
    }
    SDL_FreeSurface(surface);
    if (error.empty()) {
        if (const int reason = writeFile(path, png))
            error = cannot + std::strerror(reason);
    }
    return error;
}

} // namespace quince::sdl
