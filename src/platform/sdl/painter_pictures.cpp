#include "platform/sdl/painter_impl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine::sdl {

Texture Painter::Impl::fromSurface(SDL_Surface* s) {
  Texture t;
  if (!s) return t;
  t.texture = SDL_CreateTextureFromSurface(renderer, s);
  t.w = s->w;
  t.h = s->h;
  SDL_FreeSurface(s);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  return t;
}

// The large surface of a look: the glyph (with a monster's rim and a badge) or the drawn shape.
// For a monster, `bare` (when asked for) gets a copy of the picture before its rim.
SDL_Surface* Painter::Impl::renderLook(const Look& look, SDL_Surface** bare) {
  if (look.kind == Look::Kind::Emoji) {
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(emoji, look.emoji.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyph) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
    if (!argb) return nullptr;
    if (!look.badge.empty()) {
      if (SDL_Surface* badge =
              TTF_RenderUTF8_Blended(emoji, look.badge.c_str(), SDL_Color{255, 255, 255, 255})) {
        SDL_Surface* small = resample(badge, badge->w * 9 / 20, badge->h * 9 / 20, false);
        SDL_FreeSurface(badge);
        if (small) {
          SDL_Surface* ringed = withRim(small, {1, 1, 1, 1}, 4);
          SDL_FreeSurface(small);
          if (ringed) {
            SDL_SetSurfaceBlendMode(ringed, SDL_BLENDMODE_BLEND);
            SDL_Rect at{argb->w - ringed->w, 0, ringed->w, ringed->h};
            SDL_BlitSurface(ringed, nullptr, argb, &at);
            SDL_FreeSurface(ringed);
          }
        }
      }
    }
    if (look.enemy) {
      if (bare) *bare = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_Surface* rimmed = withRim(argb, kEnemyRim, kEnemyRimPixels);
      if (rimmed) {
        SDL_FreeSurface(argb);
        argb = rimmed;
      }
    }
    return argb;
  }
  SDL_Surface* s = shapeSurface(look);
  if (s && !look.letter.empty()) {
    if (TTF_Font* f = font(kShapePixels * 5 / 8, true)) {
      const Uint8 ink = luma(look.color) > 0.55f ? 40 : 250;
      if (SDL_Surface* letter =
              TTF_RenderUTF8_Blended(f, look.letter.c_str(), SDL_Color{ink, ink, ink, 255})) {
        SDL_Rect at{(s->w - letter->w) / 2, (s->h - letter->h) / 2, letter->w, letter->h};
        SDL_BlitSurface(letter, nullptr, s, &at);
        SDL_FreeSurface(letter);
      }
    }
  }
  return s;
}

Texture Painter::Impl::textureOf(SDL_Surface* s) {
  Texture t;
  if (!s) return t;
  t.texture = SDL_CreateTextureFromSurface(renderer, s);
  t.w = s->w;
  t.h = s->h;
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  return t;
}

const Painter::Impl::Art& Painter::Impl::picture(const std::string& id) {
  if (auto it = pictures.find(id); it != pictures.end()) {
    Art& art = it->second;
    if (art.textureLater) {
      art.texture = textureOf(art.surface);
      art.textureLater = false;
    }
    return art;
  }
  return makePicture(id, true);
}

Painter::Impl::Art& Painter::Impl::makePicture(const std::string& id, bool withTexture) {
  Art art;
  art.look = map.look(id, emoji != nullptr);
  art.surface = renderLook(art.look, &art.glyph);
  if (!art.surface && !art.look.fallback) {
    // A glyph the font cannot make still gets drawn as something.
    art.look = SpriteMap::fallback(id);
    art.surface = renderLook(art.look);
  }
  if (withTexture || !art.surface)
    art.texture = textureOf(art.surface);
  else
    art.textureLater = true;
  return pictures.emplace(id, std::move(art)).first->second;
}

// The picture at w x h pixels (mirrored when asked): resampled once when that is smaller than the
// picture, else the large texture (the renderer scales it up). Null when there is nothing to draw.
// `degrees` (a multiple of kTurnStep, 0 for none) turns it: the texture is then larger than w x h.
// `tint` is baked into the small picture (in steps of 1/32), so the copy needs no colour or alpha
// modulation, which the software renderer does slowly.
// `flash` (0..1) pulls the colours towards kHitColor, keeping the shape: a hit.
const Texture* Painter::Impl::sizedPicture(const std::string& id, const Art& art, int w, int h, bool mirror,
                                           bool& exact, int degrees, Color tint, float flash) {
  exact = false;
  if (!art.texture.texture) return nullptr;
  // Pictures far larger than they were made (panels, overlays) are left to the renderer.
  if (!art.surface || w <= 0 || h <= 0 || w > kMaxSizedSide || h > kMaxSizedSide) return &art.texture;
  auto step = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 31)); };
  const int tr = step(tint.r), tg = step(tint.g), tb = step(tint.b), ta = step(tint.a);
  const bool tinted = tr != 31 || tg != 31 || tb != 31 || ta != 31;
  const int fl = step(flash);
  std::string key = id + '\x1f' + std::to_string(w) + 'x' + std::to_string(h) + (mirror ? "m" : "") +
                    (degrees ? "r" + std::to_string(degrees) : "");
  if (tinted) key += "t" + std::to_string(((tr * 32 + tg) * 32 + tb) * 32 + ta);
  if (fl) key += "h" + std::to_string(fl);
  auto it = sized.find(key);
  if (it == sized.end()) {
    if (!mayMake()) return nullptr;
    if (sized.size() > kMaxSized) {
      for (auto& [k, t] : sized) destroy(t);
      sized.clear();
    }
    // A tinted monster: the tint goes on its picture, and the rim is put round it afterwards.
    const bool ownRim = art.glyph && (tr != 31 || tg != 31 || tb != 31);
    SDL_Surface* small = nullptr;
    if (ownRim) {
      const float k = static_cast<float>(w) / static_cast<float>(art.surface->w);
      const int rim = std::max(1, static_cast<int>(std::lround(kEnemyRimPixels * k)));
      if (SDL_Surface* inner =
              resample(art.glyph, std::max(1, w - 2 * rim), std::max(1, h - 2 * rim), mirror)) {
        multiply(inner, tr, tg, tb, 31);
        small = withRim(inner, kEnemyRim, rim);
        SDL_FreeSurface(inner);
      }
    } else {
      small = resample(art.surface, w, h, mirror);
    }
    if (small && degrees) {
      SDL_Surface* turned = rotated(small, degrees);
      SDL_FreeSurface(small);
      small = turned;
    }
    if (small && tinted) multiply(small, ownRim ? 31 : tr, ownRim ? 31 : tg, ownRim ? 31 : tb, ta);
    if (small && fl) flashSurface(small, static_cast<float>(fl) / 31);
    Texture t = textureOf(small);
    if (small) SDL_FreeSurface(small);
    it = sized.emplace(key, t).first;
  }
  if (!it->second.texture) return &art.texture;
  exact = true;
  return &it->second;
}

}  // namespace engine::sdl
