#include "frontend/sdl/renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quince::sdl {

SDL_Color toSdl(Colour c) {
    const auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Viewport Viewport::fit(int outputWidth, int outputHeight) {
    Viewport v;
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    v.scale = std::min(w / Scene::width, h / Scene::height);
    v.x = (w - Scene::width * v.scale) / 2;
    v.y = (h - Scene::height * v.scale) / 2;
    return v;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Fonts& fonts, std::string assetDir)
    : renderer_(renderer), fonts_(fonts), painter_(renderer), assetDir_(std::move(assetDir)) {}

SceneRenderer::~SceneRenderer() {
    forgetText();
    for (auto& [name, texture] : pictures_) {
        if (texture)
            SDL_DestroyTexture(texture);
    }
}

void SceneRenderer::forgetText() {
    for (auto& [key, cached] : texts_) {
        if (cached.texture)
            SDL_DestroyTexture(cached.texture);
    }
    texts_.clear();
}

void SceneRenderer::draw(const Scene& scene, int outputWidth, int outputHeight,
                         const Interaction& interaction) {
    if (scene.serial() != scene_) {
        // Elements of the old scene are gone; their addresses may come back.
        forgetText();
        scene_ = scene.serial();
    }
    view_ = Viewport::fit(outputWidth, outputHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The bars around the design take the colour of the scene's background.
    const SDL_Color bars = toSdl(scene.root().look.colour);
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(renderer_);
    // A plain opaque background has just been painted by the clear.
    const Look& background = scene.root().look;
    const bool painted = background.shape == Shape::Rectangle && background.colour.a >= 1;
    drawElement(scene.root(), interaction, !painted);
}

void SceneRenderer::drawElement(const DisplayObject& element, const Interaction& interaction,
                                bool withLook) {
    if (!element.shown())
        return;
    const SDL_FRect box = view_.toPixels(element.bounds());
    switch (element.kind()) {
    case ElementKind::Display:
        if (withLook)
            drawLook(element, false);
        break;
    case ElementKind::Button: {
        const auto& button = static_cast<const Button&>(element);
        drawLook(button, interaction.held == &button);
        if (!button.caption.empty())
            drawText(&button, button.caption, button.captionStyle, button.captionColour, box, true);
        break;
    }
    case ElementKind::Text: {
        const auto& label = static_cast<const TextLabel&>(element);
        drawText(&label, label.text(), label.style, label.colour(), box, true);
        break;
    }
    case ElementKind::Image:
        drawImage(static_cast<const ImageElement&>(element));
        break;
    case ElementKind::Input: {
        const auto& field = static_cast<const InputField&>(element);
        drawLook(field, false);
        const float pad = 20 * view_.scale;
        const SDL_FRect inner{box.x + pad, box.y, box.w - 2 * pad, box.h};
        TextStyle style = field.style;
        style.align = Align::Left;
        const float width = drawText(&field, field.text(), style, field.textColour, inner, false);
        if (interaction.focused == &field && interaction.caretOn) {
            const float h = style.size * view_.scale;
            painter_.fillRect({inner.x + width + 2, box.y + (box.h - h) / 2, 3 * view_.scale, h},
                              toSdl(field.textColour));
        }
        break;
    }
    }
    for (const auto& child : element.children())
        drawElement(*child, interaction);
}

void SceneRenderer::drawLook(const DisplayObject& element, bool held) {
    const Look& look = element.look;
    if (look.shape == Shape::None) {
        // A bare touch area still answers the finger.
        if (held)
            painter_.fillRoundedRect(view_.toPixels(element.bounds()), 16 * view_.scale,
                                     {255, 255, 255, 40});
        return;
    }
    SDL_Color colour = toSdl(look.colour);
    if (held) {
        colour.r = static_cast<Uint8>(colour.r * 3 / 4);
        colour.g = static_cast<Uint8>(colour.g * 3 / 4);
        colour.b = static_cast<Uint8>(colour.b * 3 / 4);
    }
    if (colour.a == 0)
        return;
    const SDL_FRect box = view_.toPixels(element.bounds());
    const float stroke = std::max(1.0f, look.stroke * view_.scale);
    switch (look.shape) {
    case Shape::None:
        break;
    case Shape::Rectangle:
        painter_.fillRect(box, colour);
        break;
    case Shape::RoundedBox:
        painter_.fillRoundedRect(box, look.radius * view_.scale, colour);
        break;
    case Shape::Disc:
        painter_.fillDisc(box, colour);
        break;
    case Shape::Ring:
        painter_.strokeRing(box, stroke, colour);
        break;
    case Shape::Cross: {
        // The arms end half a stroke inside the box, round ends included.
        const float h = stroke / 2;
        painter_.strokeLine({box.x + h, box.y + h}, {box.x + box.w - h, box.y + box.h - h}, stroke,
                            colour);
        painter_.strokeLine({box.x + box.w - h, box.y + h}, {box.x + h, box.y + box.h - h}, stroke,
                            colour);
        break;
    }
    case Shape::Line:
        painter_.strokeLine({box.x, box.y}, {box.x + box.w, box.y + box.h}, stroke, colour);
        break;
    }
}

float SceneRenderer::drawText(const void* key, const std::string& text, const TextStyle& style,
                              Colour colour, SDL_FRect box, bool wrap) {
    if (text.empty())
        return 0;
    const int pixelSize = static_cast<int>(std::lround(style.size * view_.scale));
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    const SDL_Color tint = toSdl(colour);
    CachedText& cached = texts_[key];
    if (!cached.texture || cached.text != text || cached.pixelSize != pixelSize ||
        cached.wrap != wrapWidth || std::memcmp(&cached.colour, &tint, sizeof tint) != 0) {
        if (cached.texture)
            SDL_DestroyTexture(cached.texture);
        cached = {text, pixelSize, wrapWidth, tint, nullptr, 0, 0};
        TTF_Font* font = fonts_.get(pixelSize, style.bold);
        if (!font)
            return 0;
        TTF_SetFontWrappedAlign(font, style.align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : style.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* surface = wrap ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), tint,
                                                                     static_cast<Uint32>(wrapWidth))
                                    : TTF_RenderUTF8_Blended(font, text.c_str(), tint);
        ++rasterisations_;
        if (!surface)
            return 0;
        cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        cached.w = surface->w;
        cached.h = surface->h;
        SDL_FreeSurface(surface);
        if (!cached.texture)
            return 0;
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    if (!cached.texture)
        return 0;
    const float w = static_cast<float>(cached.w), h = static_cast<float>(cached.h);
    float x = box.x;
    if (style.align == Align::Centre)
        x = box.x + (box.w - w) / 2;
    else if (style.align == Align::Right)
        x = box.x + box.w - w;
    const bool top = style.vertical == VerticalAlign::Top || h > box.h;
    const float y = top ? box.y : box.y + (box.h - h) / 2;
    const SDL_FRect target{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, cached.texture, nullptr, &target);
    return w;
}

SDL_Texture* SceneRenderer::picture(const std::string& name) {
    if (const auto it = pictures_.find(name); it != pictures_.end())
        return it->second;
    const std::string path = assetDir_ + "/" + name + ".png";
    SDL_Texture* texture = IMG_LoadTexture(renderer_, path.c_str());
    if (!texture)
        std::fprintf(stderr, "quince: cannot load the picture %s: %s\n", path.c_str(),
                     IMG_GetError());
    else
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    pictures_.emplace(name, texture);
    return texture;
}

void SceneRenderer::drawImage(const ImageElement& image) {
    const SDL_Color tint = toSdl(image.colour());
    if (tint.a == 0)
        return;
    SDL_Texture* texture = picture(image.picture);
    if (!texture)
        return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const SDL_FRect box = view_.toPixels(image.bounds());
    // Keep the picture's proportions, centred in its box.
    const float scale = std::min(box.w / static_cast<float>(std::max(w, 1)),
                                 box.h / static_cast<float>(std::max(h, 1)));
    const SDL_FRect target{box.x + (box.w - w * scale) / 2, box.y + (box.h - h * scale) / 2,
                           w * scale, h * scale};
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
}

} // namespace quince::sdl
