#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/sprite_map.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"

namespace engine::sdl {

namespace {
// The one size Noto Color Emoji has its bitmaps in; FreeType picks the nearest strike anyway.
constexpr int kEmojiPoints = 109;
// Shapes are drawn once at this many pixels a side and scaled.
constexpr int kShapePixels = 128;
constexpr int kShapeOutline = 4;
// Texts and fonts are cached; past these counts the caches start over (a resized window asks for new
// sizes, and changing captions would otherwise pile up).
constexpr std::size_t kMaxTexts = 512;
constexpr std::size_t kMaxFonts = 48;
constexpr float kToastPoints = 36;
constexpr Vec2 kToastCenter{kCanvasWidth / 2, 130};

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

float luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

struct Texture {
  SDL_Texture* texture = nullptr;
  int w = 0;
  int h = 0;
};

void destroy(Texture& t) {
  if (t.texture) SDL_DestroyTexture(t.texture);
  t = {};
}

// A filled circle or box with a darker outline, anti-aliased at the rim.
SDL_Surface* shapeSurface(const Look& look) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, kShapePixels, kShapePixels, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const Color fill = look.color;
  const Color rim{fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, fill.a};
  const float n = static_cast<float>(kShapePixels), r = n / 2 - 1;
  SDL_LockSurface(s);
  for (int y = 0; y < kShapePixels; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kShapePixels; ++x) {
      const float px = static_cast<float>(x) + 0.5f - n / 2, py = static_cast<float>(y) + 0.5f - n / 2;
      // Distance inside the edge: positive within the shape.
      const float inward = look.kind == Look::Kind::Box ? n / 2 - std::max(std::fabs(px), std::fabs(py))
                                                        : r - std::sqrt(px * px + py * py);
      const float coverage = std::clamp(inward + 0.5f, 0.0f, 1.0f);
      const Color c = look.outline && inward < static_cast<float>(kShapeOutline) ? rim : fill;
      row[x] = SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a * coverage));
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

}  // namespace

struct Painter::Impl {
  SDL_Renderer* renderer;
  BackendOptions options;
  SpriteMap map;
  TTF_Font* emoji = nullptr;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  bool textMissingLogged = false;
  std::unordered_map<std::string, std::pair<Texture, Look>> pictures;
  std::unordered_map<std::string, Texture> texts;
  Texture video;
  std::uint64_t videoSerial = 0;

  Impl(SDL_Renderer* r, BackendOptions o) : renderer(r), options(std::move(o)) {
    map = SpriteMap::load(options.spriteMap);
    if (!options.emojiFont.empty()) emoji = TTF_OpenFont(options.emojiFont.c_str(), kEmojiPoints);
    if (!emoji) log("Emoji font " + options.emojiFont + " not found: pictures are drawn as plain shapes");
  }

  ~Impl() {
    for (auto& [id, entry] : pictures) destroy(entry.first);
    for (auto& [key, t] : texts) destroy(t);
    destroy(video);
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    if (emoji) TTF_CloseFont(emoji);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  TTF_Font* font(int pixels, bool bold) {
    pixels = std::clamp(pixels, 6, 400);
    const auto key = std::make_pair(pixels, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    if (fonts.size() >= kMaxFonts) {
      // Text textures do not refer to their font, so the fonts may go first.
      for (auto& [k, f] : fonts) TTF_CloseFont(f);
      fonts.clear();
    }
    const std::string& path = bold ? options.boldFont : options.textFont;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixels);
    if (!f && !textMissingLogged) {
      log("Text font " + path + " not found: texts are not drawn");
      textMissingLogged = true;
    }
    if (f) {
      // Captions of several lines are centred, as their single lines are.
      TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
      fonts[key] = f;
    }
    return f;
  }

  Texture fromSurface(SDL_Surface* s) {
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

  Texture renderLook(const Look& look) {
    if (look.kind == Look::Kind::Emoji) {
      return fromSurface(TTF_RenderUTF8_Blended(emoji, look.emoji.c_str(), SDL_Color{255, 255, 255, 255}));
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
    return fromSurface(s);
  }

  const std::pair<Texture, Look>& picture(const std::string& id) {
    if (auto it = pictures.find(id); it != pictures.end()) return it->second;
    Look look = map.look(id, emoji != nullptr);
    Texture t = renderLook(look);
    if (!t.texture && !look.fallback) {
      // A glyph the font cannot make still gets drawn as something.
      look = SpriteMap::fallback(id);
      t = renderLook(look);
    }
    return pictures.emplace(id, std::make_pair(t, std::move(look))).first->second;
  }

  const Texture* text(const std::string& s, int pixels, bool bold, int wrap) {
    const std::string key = std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrap) + '\x1f' + s;
    if (auto it = texts.find(key); it != texts.end()) return it->second.texture ? &it->second : nullptr;
    TTF_Font* f = font(pixels, bold);
    Texture t;
    if (f)
      t = fromSurface(TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                     static_cast<Uint32>(std::max(wrap, 0))));
    auto& stored = texts.emplace(key, t).first->second;
    return stored.texture ? &stored : nullptr;
  }

  void setColor(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
  }

  void fillRect(const SDL_FRect& r, Color c) {
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderFillRectF(renderer, &r);
  }

  void outlineRect(const SDL_FRect& r, Color c) {
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderDrawRectF(renderer, &r);
  }

  // Emoji keep their proportions inside the box; shapes fill it.
  static SDL_FRect fit(const Texture& t, const Look& look, SDL_FRect box) {
    if (look.kind != Look::Kind::Emoji || t.w <= 0 || t.h <= 0) return box;
    const float scale = std::min(box.w / static_cast<float>(t.w), box.h / static_cast<float>(t.h));
    const float w = static_cast<float>(t.w) * scale, h = static_cast<float>(t.h) * scale;
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
  }

  void drawSprite(const Viewport& view, const Camera& camera, const GameObject& o, const Sprite& s) {
    const float ppu = pixelsPerUnit(view, camera);
    const Vec2 scale = o.lossyScale();
    const Pose pose = poseOf(o, map.poses());
    const float w = std::fabs(s.size.x * scale.x) * ppu * pose.scale;
    const float h = std::fabs(s.size.y * scale.y) * ppu * pose.scale;
    Color tint = s.color;
    tint.a *= pose.alpha;
    if (w < 0.5f || h < 0.5f || tint.a <= 0) return;
    const Vec2 c = worldToWindow(view, camera, o.position() + pose.offset);
    const float reach = std::max(w, h);
    if (c.x + reach < static_cast<float>(view.x) || c.x - reach > static_cast<float>(view.x + view.w) ||
        c.y + reach < static_cast<float>(view.y) || c.y - reach > static_cast<float>(view.y + view.h))
      return;
    const auto& [tex, look] = picture(s.picture);
    if (!tex.texture) return;
    const SDL_FRect dst = fit(tex, look, SDL_FRect{c.x - w / 2, c.y - h / 2, w, h});
    int flip = SDL_FLIP_NONE;
    if ((scale.x < 0) != look.mirror) flip |= SDL_FLIP_HORIZONTAL;
    if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    setColor(tex.texture, look.kind == Look::Kind::Emoji ? times(tint, look.color) : tint);
    // The world turns counter-clockwise with y up; the screen's angle is clockwise with y down.
    SDL_RenderCopyExF(renderer, tex.texture, nullptr, &dst, -static_cast<double>(o.rotation()), nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  }

  void drawImage(const SDL_FRect& box, const Image& img) {
    const float fill = img.fillAmount();
    if (fill <= 0 || img.color.a <= 0) return;
    // Filled images show their lower part: a cooldown drains from the top.
    if (img.picture.empty()) {
      fillRect({box.x, box.y + box.h * (1 - fill), box.w, box.h * fill}, img.color);
      return;
    }
    const auto& [tex, look] = picture(img.picture);
    if (!tex.texture) return;
    SDL_FRect dst = fit(tex, look, box);
    SDL_Rect src{0, 0, tex.w, tex.h};
    if (fill < 1) {
      src.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(tex.h) * fill)));
      src.y = tex.h - src.h;
      dst.y += dst.h * (1 - fill);
      dst.h *= fill;
    }
    setColor(tex.texture, look.kind == Look::Kind::Emoji ? times(img.color, look.color) : img.color);
    SDL_RenderCopyF(renderer, tex.texture, &src, &dst);
  }

  void drawPlate(const SDL_FRect& box) {
    fillRect(box, {0.96f, 0.91f, 0.78f, 1});
    outlineRect(box, {0.45f, 0.33f, 0.2f, 1});
  }

  void drawSlider(const SDL_FRect& box, const Slider& sl) {
    const float range = sl.maxValue - sl.minValue;
    const float f = range > 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0;
    const SDL_FRect track{box.x, box.y + box.h * 0.3f, box.w, box.h * 0.4f};
    fillRect(track, {0.15f, 0.15f, 0.15f, 0.8f});
    fillRect({track.x, track.y, track.w * f, track.h}, {0.45f, 0.8f, 0.3f, 1});
    const float knob = box.h * 0.8f;
    fillRect({track.x + track.w * f - knob / 4, box.y + box.h * 0.1f, knob / 2, knob},
             {0.95f, 0.95f, 0.9f, 1});
  }

  void drawText(const SDL_FRect& box, float canvasScale, const Text& t) {
    if (t.text.empty() || t.color.a <= 0) return;
    const int pixels = static_cast<int>(std::lround(static_cast<float>(t.fontSize) * canvasScale));
    if (pixels < 4) return;
    const Texture* tex = text(t.text, pixels, t.bold, static_cast<int>(box.w));
    if (!tex) return;
    const float w = static_cast<float>(tex->w), h = static_cast<float>(tex->h);
    const SDL_FRect dst{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    setColor(tex->texture, t.color);
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
  }

  void drawCanvasItem(const Viewport& view, const CanvasItem& item) {
    const GameObject& o = *item.object;
    const float k = static_cast<float>(view.h) / kCanvasHeight;
    const Vec2 c = o.position(), s = o.lossyScale();
    const float w = item.rect->size.x * std::fabs(s.x), h = item.rect->size.y * std::fabs(s.y);
    const Vec2 topLeft = canvasToWindow(view, {c.x - w / 2, c.y + h / 2});
    const SDL_FRect box{topLeft.x, topLeft.y, w * k, h * k};

    const Button* button = o.getComponent<Button>();
    if (button && !button->enabled()) button = nullptr;
    bool hasImage = false;
    for (const auto& comp : o.components())
      if (const auto* img = dynamic_cast<const Image*>(comp.get())) {
        hasImage = true;
        if (img->enabled()) drawImage(box, *img);
      }
    if (button && !hasImage) drawPlate(box);
    for (const auto& comp : o.components())
      if (const auto* sl = dynamic_cast<const Slider*>(comp.get()); sl && sl->enabled()) drawSlider(box, *sl);
    for (const auto& comp : o.components())
      if (const auto* t = dynamic_cast<const Text*>(comp.get()); t && t->enabled()) drawText(box, k, *t);
    // A button that cannot be used is drawn greyed.
    if (button && !button->interactable) fillRect(box, {0.2f, 0.2f, 0.2f, 0.45f});
  }

  void drawToast(const Viewport& view, const Screen& screen) {
    const auto shown = screen.toast();
    if (!shown || shown->message.empty()) return;
    const float k = static_cast<float>(view.h) / kCanvasHeight;
    const int pixels = std::max(6, static_cast<int>(std::lround(kToastPoints * k)));
    const Texture* tex =
        text(shown->message, pixels, false, static_cast<int>(static_cast<float>(view.w) * 0.8f));
    if (!tex) return;
    const Vec2 c = canvasToWindow(view, kToastCenter);
    const float w = static_cast<float>(tex->w), h = static_cast<float>(tex->h), pad = 20 * k;
    fillRect({c.x - w / 2 - pad, c.y - h / 2 - pad / 2, w + 2 * pad, h + pad}, {0.1f, 0.1f, 0.1f, 0.78f});
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    setColor(tex->texture, {1, 1, 1, 1});
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
  }

  // The film's picture, letterboxed inside the game's picture.
  void drawVideo(const Viewport& view, const VideoSurface& v) {
    if (!v.playing()) return;
    if (!video.texture || video.w != v.width() || video.h != v.height()) {
      destroy(video);
      video.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        v.width(), v.height());
      if (!video.texture) return;
      video.w = v.width();
      video.h = v.height();
      SDL_SetTextureScaleMode(video.texture, SDL_ScaleModeLinear);
      videoSerial = 0;
    }
    if (videoSerial != v.serial()) {
      SDL_UpdateTexture(video.texture, nullptr, v.pixels().data(), v.width() * 4);
      videoSerial = v.serial();
    }
    fillRect(whole(view), {0, 0, 0, 1});
    const float scale = std::min(static_cast<float>(view.w) / static_cast<float>(v.width()),
                                 static_cast<float>(view.h) / static_cast<float>(v.height()));
    const float w = static_cast<float>(v.width()) * scale, h = static_cast<float>(v.height()) * scale;
    const SDL_FRect dst{static_cast<float>(view.x) + (static_cast<float>(view.w) - w) / 2,
                        static_cast<float>(view.y) + (static_cast<float>(view.h) - h) / 2, w, h};
    SDL_RenderCopyF(renderer, video.texture, nullptr, &dst);
  }

  static SDL_FRect whole(const Viewport& view) {
    return {static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.w),
            static_cast<float>(view.h)};
  }

  SDL_FRect canvasBox(const Viewport& view, float x, float y, float w, float h) {
    const float k = static_cast<float>(view.h) / kCanvasHeight;
    const Vec2 topLeft = canvasToWindow(view, {x, y + h});
    return {topLeft.x, topLeft.y, w * k, h * k};
  }

  // A line of text centred in a canvas box.
  void drawLabel(const Viewport& view, const SDL_FRect& box, const std::string& s, float points, bool bold,
                 Color c) {
    if (s.empty()) return;
    const float k = static_cast<float>(view.h) / kCanvasHeight;
    const int pixels = static_cast<int>(std::lround(points * k));
    if (pixels < 4) return;
    const Texture* tex = text(s, pixels, bold, static_cast<int>(box.w));
    if (!tex) return;
    const float w = static_cast<float>(tex->w), h = static_cast<float>(tex->h);
    const SDL_FRect dst{box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    setColor(tex->texture, c);
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
  }

  // The house advert: a page over the whole picture with the card, its name and text, a countdown
  // until it may be closed, then the close button.
  void drawAdvert(const Viewport& view, const AdvertPage& page) {
    fillRect(whole(view), {0.1f, 0.12f, 0.2f, 0.96f});
    fillRect(canvasBox(view, 160, 120, 1600, 840), {0.97f, 0.93f, 0.82f, 1});
    outlineRect(canvasBox(view, 160, 120, 1600, 840), {0.45f, 0.33f, 0.2f, 1});
    if (!page.picture.empty()) {
      const auto& [tex, look] = picture(page.picture);
      if (tex.texture) {
        const SDL_FRect dst = fit(tex, look, canvasBox(view, 240, 300, 560, 560));
        setColor(tex.texture, look.kind == Look::Kind::Emoji ? look.color : Color{});
        SDL_RenderCopyF(renderer, tex.texture, nullptr, &dst);
      }
    }
    drawLabel(view, canvasBox(view, 860, 700, 840, 160), page.name, 84, true, {0.25f, 0.16f, 0.08f, 1});
    drawLabel(view, canvasBox(view, 860, 260, 840, 420), page.description, 40, false, {0.2f, 0.2f, 0.2f, 1});
    const CanvasRect close = advertCloseBox();
    const SDL_FRect box = canvasBox(view, close.x, close.y, close.w, close.h);
    if (page.closable) {
      fillRect(box, {0.85f, 0.25f, 0.2f, 1});
      outlineRect(box, {1, 1, 1, 1});
      drawLabel(view, box, page.closeLabel, 64, true, {1, 1, 1, 1});
    } else {
      fillRect(box, {0, 0, 0, 0.5f});
      drawLabel(view, box, page.countdown, 64, true, {1, 1, 1, 1});
    }
  }

  void draw(const World& world, int width, int height, const Screen* screen, double now) {
    if (texts.size() > kMaxTexts) {
      for (auto& [key, t] : texts) destroy(t);
      texts.clear();
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const Viewport view = letterbox(width, height);
    if (view.w <= 0 || view.h <= 0) return;
    const SDL_Rect clip{view.x, view.y, view.w, view.h};
    SDL_RenderSetClipRect(renderer, &clip);
    const Camera& camera = world.camera();
    fillRect({static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.w),
              static_cast<float>(view.h)},
             {camera.background.r, camera.background.g, camera.background.b, 1});
    for (const SpriteItem& s : worldSprites(world)) drawSprite(view, camera, *s.object, *s.sprite);
    if (screen) drawVideo(view, screen->video());
    for (const CanvasItem& c : canvasItems(world)) drawCanvasItem(view, c);
    if (screen) {
      if (const AdvertPage* page = screen->advert()) drawAdvert(view, *page);
      drawToast(view, *screen);
      if (const float cover = screen->transitionCover(now); cover > 0)
        fillRect(whole(view), {0, 0, 0, cover});
    }
    SDL_RenderSetClipRect(renderer, nullptr);
  }
};

Painter::Painter(SDL_Renderer* renderer, const BackendOptions& options)
    : impl_(std::make_unique<Impl>(renderer, options)) {}

Painter::~Painter() = default;

void Painter::draw(const World& world, int width, int height, const Screen* screen, double now) {
  impl_->draw(world, width, height, screen, now);
}

bool Painter::emojiAvailable() const { return impl_->emoji != nullptr; }

}  // namespace engine::sdl
