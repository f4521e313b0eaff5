#include "frontend/sdl/fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace quince::sdl {
namespace {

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

std::string match(const char* pattern) {
    std::string file;
    if (!FcInit())
        return file;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query)
        return file;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    if (FcPattern* found = FcFontMatch(nullptr, query, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &name) == FcResultMatch && name)
            file = reinterpret_cast<const char*>(name);
        FcPatternDestroy(found);
    }
    FcPatternDestroy(query);
    return file;
}

std::string firstThatOpens(std::initializer_list<std::string> candidates) {
    for (const auto& path : candidates) {
        if (opens(path))
            return path;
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
    regular_ = firstThatOpens({match("DejaVu Sans"), match("sans-serif"),
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    bold_ = firstThatOpens({match("DejaVu Sans:bold"), match("sans-serif:bold"),
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", regular_});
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
