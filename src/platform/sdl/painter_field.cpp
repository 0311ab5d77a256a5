#include "platform/sdl/painter_impl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics.h"
#include "platform/tag.h"

namespace engine::sdl {

// Falling streaks over the box, moving with game time (a pause stops the rain).
void Painter::Impl::drawRain(const SDL_FRect& box, Color tint) {
  const float k = box.h / 720.0f;
  const float len = 28 * k, slant = 7 * k;
  SDL_SetRenderDrawColor(renderer, byte(0.78f * tint.r), byte(0.86f * tint.g), byte(tint.b),
                         byte(std::min(1.0f, tint.a * 4.5f) * 0.55f));
  inMotion = true;
  constexpr int kStreaks = 140;
  for (int i = 0; i < kStreaks; ++i) {
    const float x = box.x + hash01(i, 0, 11) * box.w;
    const float speed = 0.9f + 0.5f * hash01(i, 1, 11);
    const float phase = std::fmod(hash01(i, 2, 11) + gameTime * speed, 1.0f);
    const float y = box.y - len + phase * (box.h + len);
    SDL_RenderDrawLineF(renderer, x, y, x - slant, y + len);
  }
}

void Painter::Impl::drawSprite(const Viewport& view, const Camera& camera, const GameObject& o,
                               const Sprite& s) {
  const float ppu = pixelsPerUnit(view, camera);
  const Vec2 scale = o.lossyScale();
  const Pose pose = poseOf(o, map.poses());
  const float w = std::fabs(s.size.x * scale.x) * ppu * pose.scale;
  const float h = std::fabs(s.size.y * scale.y) * ppu * pose.scale;
  Color tint = s.color;
  tint.a *= pose.alpha;
  // A cloud never hides the player's own units quite: they show faintly through it.
  static const Tag kCloud("Cloud");
  if (o.compareTag(kCloud)) tint.a = std::min(tint.a, kCloudCover);
  if (w < 0.5f || h < 0.5f || tint.a <= 0 || !mayDraw(s.picture)) return;
  const Art& art = picture(s.picture);
  const Look& look = art.look;
  Vec2 at = o.position() + pose.offset;
  if (look.motion == "bob" && !reducedMotion) {
    // Each object keeps its own phase, so a crowd does not bob in step.
    const float phase = hash01(static_cast<int>(o.serial() & 0xffff), 0, 12) * 6.2832f;
    at.y += 0.035f * std::sin(gameTime * 5.0f + phase);
    inMotion = true;
  }
  const Vec2 c = worldToWindow(view, camera, at);
  const float reach = std::max(w, h);
  if (c.x + reach < static_cast<float>(view.x) || c.x - reach > static_cast<float>(view.x + view.w) ||
      c.y + reach < static_cast<float>(view.y) || c.y - reach > static_cast<float>(view.y + view.h))
    return;
  const SDL_FRect box{c.x - w / 2, c.y - h / 2, w, h};
  if (look.texture == "rain") {
    drawRain(box, tint);
    return;
  }
  if (!art.texture.texture) return;
  SDL_FRect dst = fit(art.texture, look, box);
  // Shapes that tile (cells) keep their edges on whole pixels so neighbours meet without a seam.
  const float x0 = std::round(dst.x), y0 = std::round(dst.y);
  const int iw = static_cast<int>(std::round(dst.x + dst.w) - x0),
            ih = static_cast<int>(std::round(dst.y + dst.h) - y0);
  const bool mirror = (scale.x < 0) != look.mirror;
  // The world turns counter-clockwise with y up; the screen's angle is clockwise with y down.
  double angle = -static_cast<double>(o.rotation());
  angle -= 360.0 * std::floor(angle / 360.0);
  const int turn = (static_cast<int>(std::lround(angle / kTurnStep)) * kTurnStep) % 360;
  bool exact = false;
  const Color color = look.kind == Look::Kind::Emoji ? times(tint, look.color) : tint;
  const float flash = s.hitAt >= 0 && gameTime >= s.hitAt && gameTime - s.hitAt < kHitSeconds
                          ? (reducedMotion ? kHitMixReduced : kHitMix)
                          : 0.0f;
  if (flash > 0) inMotion = true;
  const Texture* tex = sizedPicture(s.picture, art, iw, ih, mirror, exact, turn, color, flash);
  if (!tex) return;
  int flip = SDL_FLIP_NONE;
  if (exact) {
    // Whole pixels at the picture's own (turned) size: a plain copy, no scaling or turning.
    const float cx = x0 + static_cast<float>(iw) / 2, cy = y0 + static_cast<float>(ih) / 2;
    dst = {std::round(cx - static_cast<float>(tex->w) / 2), std::round(cy - static_cast<float>(tex->h) / 2),
           static_cast<float>(tex->w), static_cast<float>(tex->h)};
    angle = 0;
  } else if (mirror) {
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
  setColor(tex->texture, exact ? Color{1, 1, 1, 1} : color);
  if (std::fabs(angle) < 0.01 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer, tex->texture, nullptr, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// A sprite the game is flying to a counter is drawn by its flyer instead (made the first time it
// is seen flying, and kept after the object is gone until its arc is over). Returns whether the
// flyer draws it. With reduced motion it goes straight, as the game moves it.
bool Painter::Impl::takeFlight(const GameObject& o, const Sprite& s) {
  if (!s.flight.on || reducedMotion) return false;
  auto [it, fresh] = flyers.try_emplace(o.serial());
  Flyer& f = it->second;
  if (fresh) {
    const Vec2 scale = o.lossyScale();
    f = {s.picture,      {std::fabs(s.size.x * scale.x), std::fabs(s.size.y * scale.y)},
         s.flight.from,  s.flight.to,
         s.flight.since, true};
  }
  f.seen = true;
  f.to = s.flight.to;
  // Once its arc is over, what is left of the flight is drawn as it is.
  return gameTime - f.start < kArcSeconds;
}

// Each flyer at its place on the arc: eased along the way from `from` to `to`, bowed upwards.
void Painter::Impl::drawFlyers(const Viewport& view, const Camera& camera) {
  const float ppu = pixelsPerUnit(view, camera);
  for (auto it = flyers.begin(); it != flyers.end();) {
    const Flyer& f = it->second;
    const float t = (gameTime - f.start) / kArcSeconds;
    if (t >= 1 || t < 0) {
      // Kept while its object still flies, so the flight is not started again.
      it = f.seen && t >= 0 ? std::next(it) : flyers.erase(it);
      continue;
    }
    ++it;
    const float e = t * t * (3 - 2 * t);
    const Vec2 way = f.to - f.from;
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // The bow is at right angles to the way, on its upper side.
    Vec2 side = length > 0 ? Vec2{-way.y / length, way.x / length} : Vec2{0, 1};
    if (side.y < 0) side = Vec2{-side.x, -side.y};
    const float bow = kArcBow * length * std::sin(3.14159265f * e);
    const Vec2 at = f.from + way * e + side * bow;
    const float k = 1 - (1 - kArcEndScale) * e;
    drawPictureAt(view, camera, f.picture, at, f.size.x * ppu * k, f.size.y * ppu * k);
  }
}

// A picture centred on a world point at w x h pixels, untinted and upright.
void Painter::Impl::drawPictureAt(const Viewport& view, const Camera& camera, const std::string& id, Vec2 at,
                                  float w, float h) {
  if (w < 0.5f || h < 0.5f) return;
  const Art& art = picture(id);
  if (!art.texture.texture) return;
  const Vec2 c = worldToWindow(view, camera, at);
  SDL_FRect dst = fit(art.texture, art.look, {c.x - w / 2, c.y - h / 2, w, h});
  bool exact = false;
  const Color color = art.look.kind == Look::Kind::Emoji ? art.look.color : Color{1, 1, 1, 1};
  const Texture* tex = sizedPicture(id, art, static_cast<int>(std::lround(dst.w)),
                                    static_cast<int>(std::lround(dst.h)), art.look.mirror, exact, 0, color);
  if (!tex) return;
  if (exact)
    dst = {std::round(dst.x + dst.w / 2 - static_cast<float>(tex->w) / 2),
           std::round(dst.y + dst.h / 2 - static_cast<float>(tex->h) / 2), static_cast<float>(tex->w),
           static_cast<float>(tex->h)};
  setColor(tex->texture, exact ? Color{1, 1, 1, 1} : color);
  SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
}

// What shows up and what goes since the last frame: the sounds their looks ask for, and puffs.
void Painter::Impl::notice(const GameObject& o, const Sprite& s, const Viewport& view, const Camera& camera) {
  const Look& look = lookOf(s.picture);
  if (look.appear.empty() && look.vanish.empty() && !look.puff && look.poseSounds.empty()) return;
  const std::uint64_t id = o.serial();
  const auto was = seen.find(id);
  if (was == seen.end() && !look.appear.empty()) sounds.push_back(look.appear);
  // A pose sound plays when its parameter turns on (not for a sprite that shows up with it on).
  std::uint32_t on = 0;
  if (const auto* anim = o.getComponent<Animator>(); anim && !look.poseSounds.empty()) {
    std::uint32_t bit = 1;
    for (const auto& [param, clip] : look.poseSounds) {
      if (anim->getBool(param)) {
        on |= bit;
        if (was != seen.end() && !(was->second.posesOn & bit)) sounds.push_back(clip);
      }
      bit <<= 1;
    }
  }
  const float ppu = pixelsPerUnit(view, camera);
  seenNow[id] = {s.picture, o.position(), std::max(s.size.x, s.size.y) * std::fabs(o.lossyScale().x) * ppu,
                 on};
}

void Painter::Impl::noticeCanvas(const GameObject& o, const std::string& pictureId) {
  const Look& look = lookOf(pictureId);
  if (look.appear.empty() && look.vanish.empty()) return;
  const std::uint64_t id = o.serial() | (1ull << 63);
  // Once a frame, though the kept still picture may have been drawn from it too.
  if (!seen.contains(id) && !seenNow.contains(id) && !look.appear.empty()) sounds.push_back(look.appear);
  seenNow[id] = {pictureId, o.position(), 0};
}

void Painter::Impl::settleNoticed() {
  for (const auto& [id, was] : seen) {
    if (seenNow.contains(id)) continue;
    const Look& look = picture(was.picture).look;
    if (!look.vanish.empty()) sounds.push_back(look.vanish);
    if (look.puff && !reducedMotion) puffs.push_back({was.at, was.size, clock});
  }
  seen.swap(seenNow);
  seenNow.clear();
  std::erase_if(puffs, [&](const Puff& p) { return clock - p.from > kPuffSeconds; });
}

void Painter::Impl::drawPuffs(const Viewport& view, const Camera& camera) {
  for (const Puff& p : puffs) {
    const float t = static_cast<float>((clock - p.from) / kPuffSeconds);
    const Vec2 c = worldToWindow(view, camera, p.at);
    for (int i = 0; i < 5; ++i) {
      const float angle = static_cast<float>(i) * 1.2566f + 0.4f;
      const float spread = p.size * (0.15f + 0.45f * t);
      const float r = p.size * (0.18f + 0.12f * t);
      const Vec2 q{c.x + std::cos(angle) * spread, c.y - std::sin(angle) * spread - 0.2f * p.size * t};
      fillRect({q.x - r / 2, q.y - r / 2, r, r}, {0.92f, 0.92f, 0.9f, 0.7f * (1 - t)});
    }
  }
}

// A cheap fingerprint of the still field: when it changes, the field is drawn again.
std::uint64_t Painter::Impl::fingerprint(const std::vector<const SpriteItem*>& items, const Viewport& view,
                                         const Camera& camera) const {
  std::uint64_t h = 1469598103934665603ull;
  auto mixIn = [&](const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mixIn(&view, sizeof view);
  mixIn(&camera.center, sizeof camera.center);
  mixIn(&camera.halfHeight, sizeof camera.halfHeight);
  mixIn(&camera.background, sizeof camera.background);
  for (const SpriteItem* it : items) {
    const GameObject& o = *it->object;
    const Sprite& s = *it->sprite;
    const std::uint64_t serial = o.serial();
    const Vec2 p = o.position(), sc = o.lossyScale();
    const float rot = o.rotation();
    mixIn(&serial, sizeof serial);
    mixIn(s.picture.data(), s.picture.size());
    mixIn(&p, sizeof p);
    mixIn(&sc, sizeof sc);
    mixIn(&rot, sizeof rot);
    mixIn(&s.size, sizeof s.size);
    mixIn(&s.color, sizeof s.color);
    mixIn(&s.sortingOrder, sizeof s.sortingOrder);
    const Pose pose = poseOf(o, map.poses());
    mixIn(&pose, sizeof pose);
  }
  return h;
}

// The background and every still sprite, from the kept picture (drawn again when they changed).
// Returns false when the renderer cannot keep a picture; then they are drawn as they come.
bool Painter::Impl::drawStill(const Viewport& view, const Camera& camera,
                              const std::vector<const SpriteItem*>& items,
                              std::span<const CanvasItem> backdrop) {
  if (!SDL_RenderTargetSupported(renderer)) return false;
  if (!still.texture || still.w != view.w || still.h != view.h) {
    destroy(still);
    still.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, view.w, view.h);
    if (!still.texture) return false;
    still.w = view.w;
    still.h = view.h;
    stillSignature = 0;
  }
  const std::uint64_t signature =
      fingerprint(items, view, camera) * 1099511628211ull ^ backdropSignature(backdrop);
  const SDL_Rect clip{view.x, view.y, view.w, view.h};
  if (signature != stillSignature && makeUntil && !makeOnly(camera, items, backdrop)) {
    // Some of its pictures were made (or left for later) this frame: the field is drawn once they are
    // all there, at a later frame of the fade, instead of at every frame until then.
    SDL_RenderSetClipRect(renderer, &clip);
    fillRect(whole(view), {camera.background.r, camera.background.g, camera.background.b, 1});
    leftUndrawn = true;
    return true;
  }
  if (signature != stillSignature) {
    if (SDL_SetRenderTarget(renderer, still.texture) != 0) return false;
    const Viewport local{0, 0, view.w, view.h};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, byte(camera.background.r), byte(camera.background.g),
                           byte(camera.background.b), 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const bool leftBefore = std::exchange(leftUndrawn, false);
    for (const SpriteItem* it : items) drawSprite(local, camera, *it->object, *it->sprite);
    for (const CanvasItem& c : backdrop) drawCanvasItem(local, c);
    SDL_SetRenderTarget(renderer, nullptr);
    // A picture left out for now is drawn into it at the next frame.
    stillSignature = leftUndrawn ? 0 : signature;
    leftUndrawn = leftUndrawn || leftBefore;
  }
  SDL_RenderSetClipRect(renderer, &clip);
  // Opaque: copied without blending.
  SDL_SetTextureBlendMode(still.texture, SDL_BLENDMODE_NONE);
  const SDL_Rect dst{view.x, view.y, view.w, view.h};
  SDL_RenderCopy(renderer, still.texture, nullptr, &dst);
  return true;
}

// Makes what the still field and the backdrop need, drawing them into a single pixel. True when all
// was there already (nothing made, nothing left for later).
bool Painter::Impl::makeOnly(const Camera& camera, const std::vector<const SpriteItem*>& items,
                             std::span<const CanvasItem> backdrop) {
  if (!scratch.texture) {
    scratch.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!scratch.texture) return true;
    scratch.w = scratch.h = 1;
  }
  if (SDL_SetRenderTarget(renderer, scratch.texture) != 0) return true;
  const int madeBefore = madeCount;
  const bool leftBefore = std::exchange(leftUndrawn, false);
  // The same places as in the kept picture: all but the pixel at its corner fall outside.
  const Viewport local{0, 0, still.w, still.h};
  for (const SpriteItem* it : items) drawSprite(local, camera, *it->object, *it->sprite);
  for (const CanvasItem& c : backdrop) drawCanvasItem(local, c);
  SDL_SetRenderTarget(renderer, nullptr);
  const bool ready = madeCount == madeBefore && !leftUndrawn;
  leftUndrawn = leftUndrawn || leftBefore;
  return ready;
}

}  // namespace engine::sdl
