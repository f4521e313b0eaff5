/*
 * Picks a regular and a bold font file and hands out fonts opened from them at each pixel size.
 * The constructor settles both paths, trying a given file first, then the known DejaVu files, then
 * fontconfig's matches, and accepting a path only after a trial open. Later, get() opens sizes on
 * demand from read-only mappings kept in files_ and remembers them in open_. Open fonts read from
 * those mappings, so they must be closed before the mappings go.
 */
#include "frontend/sdl/fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace quince::sdl {
namespace {

// Where Debian's fonts-dejavu-core puts the faces the app is drawn with.
constexpr const char* knownRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* knownBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// fontconfig, loaded only when the known files are missing: starting it reads
// every font folder's cache (5 ms), and the library and its XML parser are two
// more to load at every start.
class Fontconfig {
public:
    Fontconfig() {
        library_ = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!library_)
            return;
        const auto bind = [this](auto& function, const char* name) {
            // A by-reference parameter makes decltype(function) a reference type, which must be
            // stripped before it can serve as the cast's target.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(library_, name));
            return function != nullptr;
        };
        // The chain stops at the first symbol that is missing, leaving the later pointers null,
        // and init_() runs only once every pointer is bound. match() must therefore check usable_
        // before calling through them.
        usable_ = bind(init_, "FcInit") && bind(nameParse_, "FcNameParse") &&
                  bind(substitute_, "FcConfigSubstitute") &&
                  bind(defaultSubstitute_, "FcDefaultSubstitute") &&
                  bind(fontMatch_, "FcFontMatch") && bind(getString_, "FcPatternGetString") &&
                  bind(destroy_, "FcPatternDestroy") && init_();
    }
    // The library stays loaded: fontconfig's caches live until the process ends.
    ~Fontconfig() = default;
    Fontconfig(const Fontconfig&) = delete;
    Fontconfig& operator=(const Fontconfig&) = delete;

    std::string match(const char* pattern) const {
        std::string file;
        if (!usable_)
            return file;
        FcPattern* query = nameParse_(reinterpret_cast<const FcChar8*>(pattern));
        if (!query)
            return file;
        // Both substitutions must come before the match: the first applies the configuration's
        // rules (null means the current one), the second fills in what the pattern left open.
        substitute_(nullptr, query, FcMatchPattern);
        defaultSubstitute_(query);
        FcResult result = FcResultNoMatch;
        if (FcPattern* found = fontMatch_(nullptr, query, &result)) {
            FcChar8* name = nullptr;
            if (getString_(found, FC_FILE, 0, &name) == FcResultMatch && name)
                file = reinterpret_cast<const char*>(name);
            destroy_(found);
        }
        destroy_(query);
        return file;
    }

private:
    void* library_ = nullptr;
    bool usable_ = false;
    decltype(&FcInit) init_ = nullptr;
    decltype(&FcNameParse) nameParse_ = nullptr;
    decltype(&FcConfigSubstitute) substitute_ = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute_ = nullptr;
    decltype(&FcFontMatch) fontMatch_ = nullptr;
    decltype(&FcPatternGetString) getString_ = nullptr;
    decltype(&FcPatternDestroy) destroy_ = nullptr;
};

// The known file, or what fontconfig finds for the first pattern that gives
// a file that opens.
template <class Opens>
std::string find(const char* known, std::initializer_list<const char*> patterns,
                 std::optional<Fontconfig>& fontconfig, Opens&& opens) {
    if (opens(known))
        return known;
    // The caller's optional is shared between the regular and bold searches, so the library is
    // loaded at most once for both. If loading failed, match() gives empty names, which opens()
    // turns down.
    if (!fontconfig)
        fontconfig.emplace();
    for (const char* pattern : patterns) {
        if (const std::string file = fontconfig->match(pattern); opens(file))
            return file;
    }
    return {};
}

} // namespace

// fontconfig always answers with some file; only one that opens counts.
bool Fonts::opens(const std::string& path) {
    if (path.empty())
        return false;
    // A file that passes stays mapped in files_, so get() later opens it without reading it again.
    // Size 12 serves only this trial.
    const Mapped* file = mapped(path);
    SDL_RWops* in = file ? SDL_RWFromConstMem(file->data, static_cast<int>(file->size)) : nullptr;
    TTF_Font* font = in ? TTF_OpenFontRW(in, 1, 12) : TTF_OpenFont(path.c_str(), 12);
    if (!font)
        return false;
    TTF_CloseFont(font);
    return true;
}

Fonts::Fonts(const std::string& path) {
    const auto opens = [this](const std::string& file) { return this->opens(file); };
    if (!path.empty()) {
        if (opens(path)) {
            regular_ = bold_ = path;
            return;
        }
        std::fprintf(stderr, "quince: cannot open the font %s (%s); looking for a system font\n",
                     path.c_str(), TTF_GetError());
    }
    std::optional<Fontconfig> fontconfig;
    regular_ = find(knownRegular, {"DejaVu Sans", "sans-serif"}, fontconfig, opens);
    bold_ = find(knownBold, {"DejaVu Sans:bold", "sans-serif:bold"}, fontconfig, opens);
    // A missing bold face is drawn with the regular one; usable() looks at regular_ alone.
    if (bold_.empty())
        bold_ = regular_;
    if (regular_.empty()) {
        std::fprintf(stderr, "quince: no usable font found (install fonts-dejavu-core or pass "
                             "--font FILE.ttf); text will not be drawn\n");
    }
}

Fonts::~Fonts() {
    // Fonts come first: SDL_RWFromConstMem does not copy, so an open font still points into the
    // mapping.
    closeAll();
    for (auto& [path, file] : files_) {
        if (file.data)
            munmap(const_cast<void*>(file.data), file.size);
    }
}

// Failures are remembered too, as an entry with null data, so a file that could not be mapped is
// not tried again. The pointer returned stays good as more files are added, since map nodes do not
// move.
const Fonts::Mapped* Fonts::mapped(const std::string& path) {
    if (const auto it = files_.find(path); it != files_.end())
        return it->second.data ? &it->second : nullptr;
    Mapped file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file is left out because mmap refuses a length of zero.
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
        void* data =
            mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED)
            file = {data, static_cast<std::size_t>(st.st_size)};
    }
    // The mapping outlives the descriptor, so no file is held open.
    if (fd >= 0)
        ::close(fd);
    return files_.emplace(path, file).first->second.data ? &files_[path] : nullptr;
}

void Fonts::closeAll() {
    for (auto& [key, font] : open_) {
        if (font)
            TTF_CloseFont(font);
    }
    open_.clear();
}

// The font stays owned by this object: callers must not close it, nor use it after closeAll(). A
// null from a failed open is cached as well, so that size is not retried until closeAll() clears
// the table.
TTF_Font* Fonts::get(int pixelSize, bool bold) {
    if (!usable() || pixelSize < 1)
        return nullptr;
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto it = open_.find(key); it != open_.end())
        return it->second;
    const std::string& path = bold ? bold_ : regular_;
    TTF_Font* font = nullptr;
    if (const Mapped* file = mapped(path)) {
        SDL_RWops* in = SDL_RWFromConstMem(file->data, static_cast<int>(file->size));
        font = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
    } else {
        font = TTF_OpenFont(path.c_str(), pixelSize); // says why, as it fails
    }
    open_.emplace(key, font);
    return font;
}

} // namespace quince::sdl
