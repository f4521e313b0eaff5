#include "frontend/sdl/fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <dlfcn.h>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace quince::sdl {
namespace {

// Where Debian's fonts-dejavu-core puts the faces the app is drawn with.
constexpr const char* knownRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* knownBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// fontconfig always answers with some file; only one that opens counts.
bool opens(const std::string& path) {
    if (path.empty())
        return false;
    TTF_Font* font = TTF_OpenFont(path.c_str(), 12);
    if (!font)
        return false;
    TTF_CloseFont(font);
    return true;
}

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
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(library_, name));
            return function != nullptr;
        };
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
std::string find(const char* known, std::initializer_list<const char*> patterns,
                 std::optional<Fontconfig>& fontconfig) {
    if (opens(known))
        return known;
    if (!fontconfig)
        fontconfig.emplace();
    for (const char* pattern : patterns) {
        if (const std::string file = fontconfig->match(pattern); opens(file))
            return file;
    }
    return {};
}

} // namespace

Fonts::Fonts(const std::string& path) {
    if (!path.empty()) {
        if (opens(path)) {
            regular_ = bold_ = path;
            return;
        }
        std::fprintf(stderr, "quince: cannot open the font %s (%s); looking for a system font\n",
                     path.c_str(), TTF_GetError());
    }
    std::optional<Fontconfig> fontconfig;
    regular_ = find(knownRegular, {"DejaVu Sans", "sans-serif"}, fontconfig);
    bold_ = find(knownBold, {"DejaVu Sans:bold", "sans-serif:bold"}, fontconfig);
    if (bold_.empty())
        bold_ = regular_;
    if (regular_.empty()) {
        std::fprintf(stderr, "quince: no usable font found (install fonts-dejavu-core or pass "
                             "--font FILE.ttf); text will not be drawn\n");
    }
}

Fonts::~Fonts() {
    closeAll();
}

void Fonts::closeAll() {
    for (auto& [key, font] : open_) {
        if (font)
            TTF_CloseFont(font);
    }
    open_.clear();
}

TTF_Font* Fonts::get(int pixelSize, bool bold) {
    if (!usable() || pixelSize < 1)
        return nullptr;
    const auto key = std::make_pair(pixelSize, bold);
    if (const auto it = open_.find(key); it != open_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixelSize);
    open_.emplace(key, font);
    return font;
}

} // namespace quince::sdl
