/*
 * Draws text from two caches: open fonts, and strings already rendered to textures. drawText and
 * drawLabel work out a pixel size and ask text() for a texture, which in turn asks font(). Letters
 * are rendered white and coloured just before each copy, so one texture serves every colour. A
 * null from either cache means that nothing is drawn this time.
 */
#include "platform/sdl/painter_impl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"

namespace engine::sdl {

TTF_Font* Painter::Impl::font(int pixels, bool bold, int outline) {
  // Clamped before the key is built, so all oversized requests share one font.
  pixels = std::clamp(pixels, 6, 400);
  const auto key = std::make_tuple(pixels, bold, outline);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  // A full cache is emptied whole, so a font pointer is good only until the next call of font().
  if (fonts.size() >= kMaxFonts) {
    // Text textures do not refer to their font, so the fonts may go first.
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    fonts.clear();
  }
  const std::string& path = bold ? options.boldFont : options.textFont;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
  // A failed open is not cached and is tried again on the next call; the flag keeps the log to one
  // line.
  if (!f && !textMissingLogged) {
    log("Text font " + path + " not found: texts are not drawn");
    textMissingLogged = true;
  }
  if (f) {
    // Captions of several lines are centred, as their single lines are.
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    // The outline is a setting of the font itself, which is why it belongs in the key.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts[key] = f;
  }
  return f;
}

// `outline` > 0: the rim of the letters that many pixels wide, to draw under the letters.
const Texture* Painter::Impl::text(const std::string& s, int pixels, bool bold, int wrap, int outline) {
  // The separator keeps the numbers apart from the string: outline 1 with "2x" would otherwise
  // match outline 12 with "x".
  const std::string key = std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrap) + "o" +
                          std::to_string(outline) + '\x1f' + s;
  // A text that failed before has an entry without a texture and is not tried again.
  if (auto it = texts.find(key); it != texts.end()) return it->second.texture ? &it->second : nullptr;
  // A refusal stores nothing, so a later call can still make the text.
  if (!mayMake()) return nullptr;
  TTF_Font* f = font(pixels, bold, outline);
  Texture t;
  if (f)
    t = fromSurface(TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                   static_cast<Uint32>(std::max(wrap, 0))));
  // Stored even when it failed. Entries must stay in place, since drawText holds one while asking
  // for the rim.
  auto& stored = texts.emplace(key, t).first->second;
  return stored.texture ? &stored : nullptr;
}

void Painter::Impl::drawText(const SDL_FRect& box, float canvasScale, const Text& t) {
  if (t.text.empty() || t.color.a <= 0) return;
  const int pixels = static_cast<int>(std::lround(static_cast<float>(t.fontSize) * canvasScale));
  // Sizes 4 and 5 pass here but are opened at 6 by font().
  if (pixels < 4) return;
  const Texture* tex = text(t.text, pixels, t.bold, static_cast<int>(box.w));
  if (!tex) return;
  const float w = static_cast<float>(tex->w), h = static_cast<float>(tex->h);
  // Whole pixel positions keep the unscaled copy sharp.
  const SDL_FRect dst{std::round(box.x + (box.w - w) / 2), std::round(box.y + (box.h - h) / 2), w, h};
  // The test is on t.outline, not rim, so a thin outline that rounds to 0 is still drawn one pixel
  // wide.
  if (const int rim = static_cast<int>(std::lround(t.outline * canvasScale)); t.outline > 0) {
    // The rim is the same text drawn thicker, centred under the letters.
    if (const Texture* under = text(t.text, pixels, t.bold, static_cast<int>(box.w), std::max(1, rim))) {
      const float uw = static_cast<float>(under->w), uh = static_cast<float>(under->h);
      const SDL_FRect at{std::round(box.x + (box.w - uw) / 2), std::round(box.y + (box.h - uh) / 2), uw, uh};
      setColor(under->texture, t.outlineColor);
      SDL_RenderCopyF(renderer, under->texture, nullptr, &at);
    }
  }
  setColor(tex->texture, t.color);
  SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
}

// A line of text centred in a canvas box.
void Painter::Impl::drawLabel(const Viewport& view, const SDL_FRect& box, const std::string& s, float points,
                              bool bold, Color c) {
  if (s.empty()) return;
  // Only the letter size is scaled; the box is used as it comes.
  const float k = static_cast<float>(view.h) / kCanvasHeight;
  const int pixels = static_cast<int>(std::lround(points * k));
  if (pixels < 4) return;
  const Texture* tex = text(s, pixels, bold, static_cast<int>(box.w));
  if (!tex) return;
  const float w = static_cast<float>(tex->w), h = static_cast<float>(tex->h);
  // Not rounded, unlike in drawText, so a label can sit between pixels.
  const SDL_FRect dst{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
  setColor(tex->texture, c);
  SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
}

}  // namespace engine::sdl
