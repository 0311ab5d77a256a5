#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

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
constexpr std::size_t kMaxSized = 3000;
constexpr double kPuffSeconds = 0.4;
constexpr int kMaxSizedSide = 1024;
constexpr int kTurnStep = 3;
constexpr double kRefusalSeconds = 0.35;
// A hit shows for this long (game seconds), the picture pulled this far towards the flash colour
// (less with reduced motion, which keeps the cue but not the flicker).
constexpr float kHitSeconds = 0.15f;
constexpr float kHitMix = 0.55f;
constexpr float kHitMixReduced = 0.25f;
constexpr Color kHitColor{1, 0.55f, 0.45f, 1};
// Every monster wears the same dark red rim (no animal of ours does), this wide on its large
// picture; a tint (cold, frozen) colours the monster but never its rim.
constexpr Color kEnemyRim{0.78f, 0.06f, 0.08f, 0.95f};
constexpr int kEnemyRimPixels = 7;
// A pickup flies to its counter along an arc this long (game seconds), bowed up by this part of
// the way, shrinking to this part of its size.
constexpr float kArcSeconds = 0.42f;
constexpr float kArcBow = 0.3f;
constexpr float kArcEndScale = 0.7f;
constexpr float kHoverPoints = 30;  // turned pictures are made once per this many degrees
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

// Value noise in 0..1, stable for the same inputs: the drawn surfaces look the same every run.
float hash01(int x, int y, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float smoothNoise(float x, float y, int salt) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // Wrapped every 8 cells so a surface tiles with its neighbours.
  auto at = [&](int i, int j) { return hash01(((i % 8) + 8) % 8, ((j % 8) + 8) % 8, salt); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The fill of a textured shape at a point of its surface (u, v in 0..1, v down).
Color texel(const Look& look, float u, float v) {
  const Color base = look.color;
  const std::string& t = look.texture;
  if (t == "grass") {
    const float n = smoothNoise(u * 8, v * 8, 1) * 0.6f + smoothNoise(u * 16, v * 16, 2) * 0.4f;
    // Short blades: thin darker strokes here and there.
    const float blade = hash01(static_cast<int>(u * 42), static_cast<int>(v * 14), 3) > 0.93f ? 0.82f : 1.0f;
    return scaled(base, (0.88f + 0.22f * n) * blade);
  }
  if (t == "water") {
    const float wave = std::sin((u * 2 + v * 5 + smoothNoise(u * 4, v * 4, 4) * 0.8f) * 6.2832f);
    const float crest = std::clamp((wave - 0.75f) * 4, 0.0f, 1.0f);
    return mix(scaled(base, 0.92f + 0.1f * smoothNoise(u * 8, v * 8, 5)), {0.85f, 0.95f, 1, base.a},
               crest * 0.5f);
  }
  if (t == "sand") {
    const float speck = hash01(static_cast<int>(u * 64), static_cast<int>(v * 64), 6);
    return scaled(base, 0.93f + 0.1f * smoothNoise(u * 6, v * 6, 7) + (speck > 0.9f ? -0.12f : 0));
  }
  if (t == "wood") {
    const float grain = std::sin((v * 10 + smoothNoise(u * 3, v * 12, 8) * 1.5f) * 6.2832f);
    return scaled(base, 0.9f + 0.08f * grain);
  }
  if (t == "night") {
    // Darker towards the edges; a few stars stay faintly visible.
    const float du = u - 0.5f, dv = v - 0.45f;
    const float edge = std::clamp(std::sqrt(du * du + dv * dv) * 1.4f, 0.0f, 1.0f);
    Color c = base;
    c.a = base.a * (0.75f + 0.5f * edge);
    if (hash01(static_cast<int>(u * 96), static_cast<int>(v * 54), 9) > 0.996f)
      c = {1, 1, 0.9f, base.a * 0.6f};
    return c;
  }
  if (t == "cloud") {
    // Lit from above: whiter at the top, greyer underneath.
    return mix(base, scaled(base, 0.8f), std::clamp(v, 0.0f, 1.0f));
  }
  return base;
}

// How much of a cloud covers a point: a few soft round puffs that fill the box.
float cloudCover(float u, float v) {
  static constexpr float kPuffs[][3] = {{0.25f, 0.55f, 0.28f},
                                        {0.5f, 0.42f, 0.34f},
                                        {0.75f, 0.55f, 0.28f},
                                        {0.38f, 0.68f, 0.3f},
                                        {0.62f, 0.68f, 0.3f}};
  float best = 0;
  for (const auto& p : kPuffs) {
    const float du = (u - p[0]) / p[2], dv = (v - p[1]) / p[2];
    best = std::max(best, 1 - std::sqrt(du * du + dv * dv));
  }
  return std::clamp(best * 6, 0.0f, 1.0f);
}

// A filled circle or box with a darker outline, anti-aliased at the rim; textured looks draw their
// surface instead of a flat fill.
SDL_Surface* shapeSurface(const Look& look) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, kShapePixels, kShapePixels, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const Color fill = look.color;
  const Color rim{fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, fill.a};
  const float n = static_cast<float>(kShapePixels), r = n / 2 - 1;
  const bool textured = !look.texture.empty() && look.texture != "rain";
  SDL_LockSurface(s);
  for (int y = 0; y < kShapePixels; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kShapePixels; ++x) {
      const float px = static_cast<float>(x) + 0.5f - n / 2, py = static_cast<float>(y) + 0.5f - n / 2;
      const float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
      // Distance inside the edge: positive within the shape.
      const float inward = look.kind == Look::Kind::Box ? n / 2 - std::max(std::fabs(px), std::fabs(py))
                                                        : r - std::sqrt(px * px + py * py);
      float coverage = std::clamp(inward + 0.5f, 0.0f, 1.0f);
      Color c = textured ? texel(look, u, v) : fill;
      if (look.texture == "cloud") coverage = cloudCover(u, v);
      if (look.outline && inward < static_cast<float>(kShapeOutline)) c = textured ? scaled(c, 0.6f) : rim;
      row[x] = SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a * coverage));
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// An ARGB surface made larger (w x h) by bilinear sampling, optionally mirrored.
SDL_Surface* enlarge(SDL_Surface* src, int w, int h, bool mirror) {
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  auto sample = [&](int x, int y) {
    x = std::clamp(x, 0, src->w - 1);
    y = std::clamp(y, 0, src->h - 1);
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
  };
  const float sx = static_cast<float>(src->w) / static_cast<float>(w);
  const float sy = static_cast<float>(src->h) / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    const float fyAll = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
    const int y0 = static_cast<int>(std::floor(fyAll));
    const float fy = fyAll - static_cast<float>(y0);
    for (int x = 0; x < w; ++x) {
      const int tx = mirror ? w - 1 - x : x;
      const float fxAll = (static_cast<float>(tx) + 0.5f) * sx - 0.5f;
      const int x0 = static_cast<int>(std::floor(fxAll));
      const float fx = fxAll - static_cast<float>(x0);
      const Uint32 q[4] = {sample(x0, y0), sample(x0 + 1, y0), sample(x0, y0 + 1), sample(x0 + 1, y0 + 1)};
      const float wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      float A = 0, R = 0, G = 0, B = 0;
      for (int i = 0; i < 4; ++i) {
        const float pa = static_cast<float>(q[i] >> 24) * wgt[i];
        A += pa;
        R += static_cast<float>((q[i] >> 16) & 0xff) * pa;
        G += static_cast<float>((q[i] >> 8) & 0xff) * pa;
        B += static_cast<float>(q[i] & 0xff) * pa;
      }
      out[x] = A < 0.5f ? 0
                        : (static_cast<Uint32>(A + 0.5f) << 24) | (static_cast<Uint32>(R / A) << 16) |
                              (static_cast<Uint32>(G / A) << 8) | static_cast<Uint32>(B / A);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  return dst;
}

// An ARGB surface resampled to w x h by averaging the source pixels each target pixel covers (with
// their alpha as weight), optionally mirrored: a small picture made once is sharper and much cheaper
// to copy every frame than a large one scaled on the fly.
SDL_Surface* resample(SDL_Surface* src, int w, int h, bool mirror) {
  if (w > src->w || h > src->h) return enlarge(src, w, h, mirror);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  const float sx = static_cast<float>(src->w) / static_cast<float>(w);
  const float sy = static_cast<float>(src->h) / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    const int y0 = static_cast<int>(static_cast<float>(y) * sy);
    const int y1 =
        std::max(y0 + 1, std::min(src->h, static_cast<int>(std::ceil(static_cast<float>(y + 1) * sy))));
    for (int x = 0; x < w; ++x) {
      const int tx = mirror ? w - 1 - x : x;
      const int x0 = static_cast<int>(static_cast<float>(tx) * sx);
      const int x1 =
          std::max(x0 + 1, std::min(src->w, static_cast<int>(std::ceil(static_cast<float>(tx + 1) * sx))));
      std::uint32_t a = 0, r = 0, g = 0, b = 0, count = 0;
      for (int yy = y0; yy < y1; ++yy) {
        const auto* in =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + yy * src->pitch);
        for (int xx = x0; xx < x1; ++xx) {
          const Uint32 p = in[xx];
          const std::uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xff) * pa;
          g += ((p >> 8) & 0xff) * pa;
          b += (p & 0xff) * pa;
          ++count;
        }
      }
      if (count == 0 || a == 0) {
        out[x] = 0;
        continue;
      }
      out[x] = ((a / count) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  return dst;
}

// The surface turned by `degrees` (clockwise on screen) about its centre, into a box that holds all
// of it, sampled bilinearly.
SDL_Surface* rotated(SDL_Surface* src, double degrees) {
  const double a = degrees * 3.14159265358979 / 180.0, c = std::cos(a), sn = std::sin(a);
  const int w = static_cast<int>(std::ceil(std::fabs(src->w * c) + std::fabs(src->h * sn)));
  const int h = static_cast<int>(std::ceil(std::fabs(src->w * sn) + std::fabs(src->h * c)));
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  const double cx = src->w / 2.0, cy = src->h / 2.0, dx = w / 2.0, dy = h / 2.0;
  auto sample = [&](int x, int y) -> Uint32 {
    if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
  };
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < w; ++x) {
      // Back to the source: turn the other way.
      const double px = x + 0.5 - dx, py = y + 0.5 - dy;
      const double sx = px * c + py * sn + cx - 0.5, sy = -px * sn + py * c + cy - 0.5;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const double fx = sx - x0, fy = sy - y0;
      const Uint32 q[4] = {sample(x0, y0), sample(x0 + 1, y0), sample(x0, y0 + 1), sample(x0 + 1, y0 + 1)};
      const double wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      double A = 0, R = 0, G = 0, B = 0;
      for (int i = 0; i < 4; ++i) {
        const double pa = static_cast<double>(q[i] >> 24) * wgt[i];
        A += pa;
        R += static_cast<double>((q[i] >> 16) & 0xff) * pa;
        G += static_cast<double>((q[i] >> 8) & 0xff) * pa;
        B += static_cast<double>(q[i] & 0xff) * pa;
      }
      if (A < 0.5) {
        out[x] = 0;
        continue;
      }
      out[x] = (static_cast<Uint32>(A + 0.5) << 24) | (static_cast<Uint32>(R / A) << 16) |
               (static_cast<Uint32>(G / A) << 8) | static_cast<Uint32>(B / A);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  return dst;
}

// The glyph with a rim of `color` about `width` pixels wide around its shape, beneath it.
SDL_Surface* withRim(SDL_Surface* glyph, Color color, int width) {
  const int w = glyph->w + 2 * width, h = glyph->h + 2 * width;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_LockSurface(glyph);
  SDL_LockSurface(out);
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < glyph->h; ++y) {
    const auto* in =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph->pixels) + y * glyph->pitch);
    for (int x = 0; x < glyph->w; ++x)
      alpha[static_cast<std::size_t>(y + width) * static_cast<std::size_t>(w) +
            static_cast<std::size_t>(x + width)] = static_cast<std::uint8_t>(in[x] >> 24);
  }
  // The rim: the most opaque glyph pixel within a disc of `width` around each pixel.
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      int best = 0;
      for (int dy = -width; dy <= width && best < 255; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        for (int dx = -width; dx <= width; ++dx) {
          const int xx = x + dx;
          if (xx < 0 || xx >= w || dx * dx + dy * dy > width * width) continue;
          best = std::max<int>(best, alpha[static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(xx)]);
        }
      }
      row[x] = SDL_MapRGBA(out->format, byte(color.r), byte(color.g), byte(color.b),
                           static_cast<Uint8>(static_cast<float>(best) * color.a));
    }
  }
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(glyph);
  SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_BLEND);
  SDL_Rect at{width, width, glyph->w, glyph->h};
  SDL_BlitSurface(glyph, nullptr, out, &at);
  return out;
}

// Multiplies every pixel by the steps (0..31 each, 31 = unchanged).
void multiply(SDL_Surface* s, int r, int g, int b, int a) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      row[x] = (((p >> 24) * static_cast<Uint32>(a) / 31) << 24) |
               ((((p >> 16) & 0xff) * static_cast<Uint32>(r) / 31) << 16) |
               ((((p >> 8) & 0xff) * static_cast<Uint32>(g) / 31) << 8) |
               ((p & 0xff) * static_cast<Uint32>(b) / 31);
    }
  }
  SDL_UnlockSurface(s);
}

// Pulls every colour of the surface `k` of the way towards kHitColor; alpha stays.
void flashSurface(SDL_Surface* s, float k) {
  const auto to = [k](Uint32 c, float target) {
    return static_cast<Uint32>(
        std::lround(static_cast<float>(c) + (target * 255 - static_cast<float>(c)) * k));
  };
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      row[x] = (p & 0xff000000u) | (to((p >> 16) & 0xff, kHitColor.r) << 16) |
               (to((p >> 8) & 0xff, kHitColor.g) << 8) | to(p & 0xff, kHitColor.b);
    }
  }
  SDL_UnlockSurface(s);
}

}  // namespace

struct Painter::Impl {
  SDL_Renderer* renderer;
  BackendOptions options;
  SpriteMap map;
  TTF_Font* emoji = nullptr;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;  // pixels, bold, outline
  // Buttons' refusals seen so far, and when the last one began (a short shake follows).
  std::unordered_map<std::uint64_t, std::pair<int, double>> refusals;
  bool textMissingLogged = false;
  // A picture as first made (the large surface, kept for resampling, and its texture) and its look.
  struct Art {
    SDL_Surface* surface = nullptr;
    SDL_Surface* glyph = nullptr;  // a monster's picture without its rim, for tinting
    Texture texture;
    Look look;
  };
  std::unordered_map<std::string, Art> pictures;
  // Pictures resampled to the size they are drawn at: key id, width, height, mirrored.
  std::unordered_map<std::string, Texture> sized;
  // The still field: what lies below the map's stillBelow order, drawn once.
  Texture still;
  std::uint64_t stillSignature = 0;
  // Sprites seen last frame, for what shows up and what goes (sounds, puffs).
  struct Seen {
    std::string picture;
    Vec2 at;
    float size = 1;
  };
  std::unordered_map<std::uint64_t, Seen> seen, seenNow;
  struct Puff {
    Vec2 at;
    float size;
    double from;
  };
  std::vector<Puff> puffs;
  // Pickups on their way to a counter, drawn along an arc of their own: by the object's serial.
  struct Flyer {
    std::string picture;
    Vec2 size;  // world units
    Vec2 from, to;
    float start = 0;  // game time at which it set off
    bool seen = false;
  };
  std::unordered_map<std::uint64_t, Flyer> flyers;
  std::vector<std::string> sounds;
  double clock = 0;    // the presenter's, this frame
  float gameTime = 0;  // the world's, this frame
  bool reducedMotion = false;
  std::unordered_map<std::string, Texture> texts;
  Texture video;
  std::uint64_t videoSerial = 0;

  Impl(SDL_Renderer* r, BackendOptions o) : renderer(r), options(std::move(o)) {
    map = SpriteMap::load(options.spriteMap);
    if (!options.emojiFont.empty()) emoji = TTF_OpenFont(options.emojiFont.c_str(), kEmojiPoints);
    if (!emoji) log("Emoji font " + options.emojiFont + " not found: pictures are drawn as plain shapes");
  }

  ~Impl() {
    for (auto& [id, art] : pictures) {
      destroy(art.texture);
      if (art.surface) SDL_FreeSurface(art.surface);
      if (art.glyph) SDL_FreeSurface(art.glyph);
    }
    for (auto& [key, t] : sized) destroy(t);
    destroy(still);
    for (auto& [key, t] : texts) destroy(t);
    destroy(video);
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    if (emoji) TTF_CloseFont(emoji);
  }

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  TTF_Font* font(int pixels, bool bold, int outline = 0) {
    pixels = std::clamp(pixels, 6, 400);
    const auto key = std::make_tuple(pixels, bold, outline);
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
      if (outline > 0) TTF_SetFontOutline(f, outline);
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

  // The large surface of a look: the glyph (with a monster's rim and a badge) or the drawn shape.
  // For a monster, `bare` (when asked for) gets a copy of the picture before its rim.
  SDL_Surface* renderLook(const Look& look, SDL_Surface** bare = nullptr) {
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

  Texture textureOf(SDL_Surface* s) {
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

  const Art& picture(const std::string& id) {
    if (auto it = pictures.find(id); it != pictures.end()) return it->second;
    Art art;
    art.look = map.look(id, emoji != nullptr);
    art.surface = renderLook(art.look, &art.glyph);
    if (!art.surface && !art.look.fallback) {
      // A glyph the font cannot make still gets drawn as something.
      art.look = SpriteMap::fallback(id);
      art.surface = renderLook(art.look);
    }
    art.texture = textureOf(art.surface);
    return pictures.emplace(id, std::move(art)).first->second;
  }

  // The picture at w x h pixels (mirrored when asked): resampled once when that is smaller than the
  // picture, else the large texture (the renderer scales it up). Null when there is nothing to draw.
  // `degrees` (a multiple of kTurnStep, 0 for none) turns it: the texture is then larger than w x h.
  // `tint` is baked into the small picture (in steps of 1/32), so the copy needs no colour or alpha
  // modulation, which the software renderer does slowly.
  // `flash` (0..1) pulls the colours towards kHitColor, keeping the shape: a hit.
  const Texture* sizedPicture(const std::string& id, const Art& art, int w, int h, bool mirror, bool& exact,
                              int degrees = 0, Color tint = {1, 1, 1, 1}, float flash = 0) {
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

  // `outline` > 0: the rim of the letters that many pixels wide, to draw under the letters.
  const Texture* text(const std::string& s, int pixels, bool bold, int wrap, int outline = 0) {
    const std::string key = std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrap) + "o" +
                            std::to_string(outline) + '\x1f' + s;
    if (auto it = texts.find(key); it != texts.end()) return it->second.texture ? &it->second : nullptr;
    TTF_Font* f = font(pixels, bold, outline);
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

  // Falling streaks over the box, moving with game time (a pause stops the rain).
  void drawRain(const SDL_FRect& box, Color tint) {
    const float k = box.h / 720.0f;
    const float len = 28 * k, slant = 7 * k;
    SDL_SetRenderDrawColor(renderer, byte(0.78f * tint.r), byte(0.86f * tint.g), byte(tint.b),
                           byte(std::min(1.0f, tint.a * 4.5f) * 0.55f));
    constexpr int kStreaks = 140;
    for (int i = 0; i < kStreaks; ++i) {
      const float x = box.x + hash01(i, 0, 11) * box.w;
      const float speed = 0.9f + 0.5f * hash01(i, 1, 11);
      const float phase = std::fmod(hash01(i, 2, 11) + gameTime * speed, 1.0f);
      const float y = box.y - len + phase * (box.h + len);
      SDL_RenderDrawLineF(renderer, x, y, x - slant, y + len);
    }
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
    const Art& art = picture(s.picture);
    const Look& look = art.look;
    Vec2 at = o.position() + pose.offset;
    if (look.motion == "bob" && !reducedMotion) {
      // Each object keeps its own phase, so a crowd does not bob in step.
      const float phase = hash01(static_cast<int>(o.serial() & 0xffff), 0, 12) * 6.2832f;
      at.y += 0.035f * std::sin(gameTime * 5.0f + phase);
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
  bool takeFlight(const GameObject& o, const Sprite& s) {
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
  void drawFlyers(const Viewport& view, const Camera& camera) {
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
  void drawPictureAt(const Viewport& view, const Camera& camera, const std::string& id, Vec2 at, float w,
                     float h) {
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
  void notice(const GameObject& o, const Sprite& s, const Viewport& view, const Camera& camera) {
    const Look& look = picture(s.picture).look;
    if (look.appear.empty() && look.vanish.empty() && !look.puff) return;
    const std::uint64_t id = o.serial();
    if (!seen.contains(id) && !look.appear.empty()) sounds.push_back(look.appear);
    const float ppu = pixelsPerUnit(view, camera);
    seenNow[id] = {s.picture, o.position(), std::max(s.size.x, s.size.y) * std::fabs(o.lossyScale().x) * ppu};
  }

  void noticeCanvas(const GameObject& o, const std::string& pictureId) {
    const Look& look = picture(pictureId).look;
    if (look.appear.empty() && look.vanish.empty()) return;
    const std::uint64_t id = o.serial() | (1ull << 63);
    if (!seen.contains(id) && !look.appear.empty()) sounds.push_back(look.appear);
    seenNow[id] = {pictureId, o.position(), 0};
  }

  void settleNoticed() {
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

  void drawPuffs(const Viewport& view, const Camera& camera) {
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
  std::uint64_t fingerprint(const std::vector<const SpriteItem*>& items, const Viewport& view,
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
  bool drawStill(const Viewport& view, const Camera& camera, const std::vector<const SpriteItem*>& items) {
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
    const std::uint64_t signature = fingerprint(items, view, camera);
    if (signature != stillSignature) {
      if (SDL_SetRenderTarget(renderer, still.texture) != 0) return false;
      const Viewport local{0, 0, view.w, view.h};
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, byte(camera.background.r), byte(camera.background.g),
                             byte(camera.background.b), 255);
      SDL_RenderClear(renderer);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      for (const SpriteItem* it : items) drawSprite(local, camera, *it->object, *it->sprite);
      SDL_SetRenderTarget(renderer, nullptr);
      stillSignature = signature;
    }
    const SDL_Rect clip{view.x, view.y, view.w, view.h};
    SDL_RenderSetClipRect(renderer, &clip);
    // Opaque: copied without blending.
    SDL_SetTextureBlendMode(still.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect dst{view.x, view.y, view.w, view.h};
    SDL_RenderCopy(renderer, still.texture, nullptr, &dst);
    return true;
  }

  void drawImage(const SDL_FRect& box, const Image& img) {
    const float fill = img.fillAmount();
    if (fill <= 0 || img.color.a <= 0) return;
    // Filled images show their lower part: a cooldown drains from the top.
    if (img.picture.empty()) {
      fillRect({box.x, box.y + box.h * (1 - fill), box.w, box.h * fill}, img.color);
      return;
    }
    const Art& art = picture(img.picture);
    const Look& look = art.look;
    if (!art.texture.texture) return;
    SDL_FRect dst = fit(art.texture, look, box);
    bool exact = false;
    const Color color = look.kind == Look::Kind::Emoji ? times(img.color, look.color) : img.color;
    const Texture* tex = sizedPicture(img.picture, art, static_cast<int>(std::lround(dst.w)),
                                      static_cast<int>(std::lround(dst.h)), false, exact, 0, color);
    if (!tex) return;
    if (exact)
      dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tex->w), static_cast<float>(tex->h)};
    SDL_Rect src{0, 0, tex->w, tex->h};
    if (fill < 1) {
      src.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(tex->h) * fill)));
      src.y = tex->h - src.h;
      dst.y += dst.h * (1 - fill);
      dst.h *= fill;
    }
    setColor(tex->texture, exact ? Color{1, 1, 1, 1} : color);
    SDL_RenderCopyF(renderer, tex->texture, &src, &dst);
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
    const SDL_FRect dst{std::round(box.x + (box.w - w) / 2), std::round(box.y + (box.h - h) / 2), w, h};
    if (const int rim = static_cast<int>(std::lround(t.outline * canvasScale)); t.outline > 0) {
      // The rim is the same text drawn thicker, centred under the letters.
      if (const Texture* under = text(t.text, pixels, t.bold, static_cast<int>(box.w), std::max(1, rim))) {
        const float uw = static_cast<float>(under->w), uh = static_cast<float>(under->h);
        const SDL_FRect at{std::round(box.x + (box.w - uw) / 2), std::round(box.y + (box.h - uh) / 2), uw,
                           uh};
        setColor(under->texture, t.outlineColor);
        SDL_RenderCopyF(renderer, under->texture, nullptr, &at);
      }
    }
    setColor(tex->texture, t.color);
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
  }

  void drawCanvasItem(const Viewport& view, const CanvasItem& item) {
    const GameObject& o = *item.object;
    const float k = static_cast<float>(view.h) / kCanvasHeight;
    const Vec2 c = o.position(), s = o.lossyScale();
    const float w = item.rect->size.x * std::fabs(s.x), h = item.rect->size.y * std::fabs(s.y);
    const Vec2 topLeft = canvasToWindow(view, {c.x - w / 2, c.y + h / 2});
    SDL_FRect box{topLeft.x, topLeft.y, w * k, h * k};

    // A refused press shakes the button (or what belongs to it) for a moment, with a red flash.
    float refusal = 0;
    for (const GameObject* p = &o; p; p = p->parent())
      if (const Button* b = p->getComponent<Button>()) {
        auto& [count, from] = refusals[p->serial()];
        if (b->refused != count) {
          count = b->refused;
          from = clock;
        }
        const double t = clock - from;
        if (from > 0 && t >= 0 && t < kRefusalSeconds) refusal = static_cast<float>(1 - t / kRefusalSeconds);
        break;
      }
    if (refusal > 0 && !reducedMotion) box.x += std::sin(refusal * 40) * 8 * k * refusal;

    const Button* button = o.getComponent<Button>();
    if (button && !button->enabled()) button = nullptr;
    bool hasImage = false;
    for (const auto& comp : o.components())
      if (const auto* img = dynamic_cast<const Image*>(comp.get())) {
        hasImage = true;
        if (img->enabled()) {
          drawImage(box, *img);
          if (!img->picture.empty()) noticeCanvas(o, img->picture);
        }
      }
    if (button && !hasImage) drawPlate(box);
    for (const auto& comp : o.components())
      if (const auto* sl = dynamic_cast<const Slider*>(comp.get()); sl && sl->enabled()) drawSlider(box, *sl);
    for (const auto& comp : o.components())
      if (const auto* t = dynamic_cast<const Text*>(comp.get()); t && t->enabled()) drawText(box, k, *t);
    // A button that cannot be used is drawn greyed.
    if (button && !button->interactable) fillRect(box, {0.2f, 0.2f, 0.2f, 0.45f});
    if (button && refusal > 0) fillRect(box, {0.9f, 0.1f, 0.1f, 0.35f * refusal});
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
      const Art& art = picture(page.picture);
      if (art.texture.texture) {
        const SDL_FRect dst = fit(art.texture, art.look, canvasBox(view, 240, 300, 560, 560));
        setColor(art.texture.texture, art.look.kind == Look::Kind::Emoji ? art.look.color : Color{});
        SDL_RenderCopyF(renderer, art.texture.texture, nullptr, &dst);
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
      // A page that may be left early (a rewarded one) still counts down, beside its close button.
      if (!page.countdown.empty()) {
        const SDL_FRect left = canvasBox(view, close.x - close.w - 20, close.y, close.w, close.h);
        fillRect(left, {0, 0, 0, 0.5f});
        drawLabel(view, left, page.countdown, 64, true, {1, 1, 1, 1});
      }
    } else {
      fillRect(box, {0, 0, 0, 0.5f});
      drawLabel(view, box, page.countdown, 64, true, {1, 1, 1, 1});
    }
  }

  // The name of what lies under the pointer (a card on the bar, a unit on the field), in a small box
  // above the pointer.
  void drawHoverName(const Viewport& view, const World& world, const Screen& screen,
                     const std::vector<const SpriteItem*>& moving) {
    if (!screen.hover.on) return;
    std::string name;
    bool overCanvas = false;
    const auto items = canvasItems(world);
    for (auto it = items.rbegin(); it != items.rend() && name.empty() && !overCanvas; ++it) {
      if (!canvasBoxOf(*it).contains(screen.hover.canvas)) continue;
      for (const auto* img : it->object->getComponents<Image>())
        if (img->enabled() && !img->picture.empty()) {
          name = screen.nameOf(img->picture);
          if (!name.empty()) break;
        }
      // A board or panel that takes presses hides what lies under it.
      if (name.empty() && it->object == canvasTargetAt(world, screen.hover.canvas)) overCanvas = true;
    }
    if (name.empty() && !overCanvas) {
      for (auto it = moving.rbegin(); it != moving.rend() && name.empty(); ++it) {
        const GameObject& o = *(*it)->object;
        const Vec2 size = (*it)->sprite->size, scale = o.lossyScale();
        const Vec2 d = screen.hover.world - o.position();
        if (std::fabs(d.x) <= std::fabs(size.x * scale.x) / 2 &&
            std::fabs(d.y) <= std::fabs(size.y * scale.y) / 2)
          name = screen.nameOf((*it)->sprite->picture);
      }
    }
    if (name.empty()) return;
    const float k = static_cast<float>(view.h) / kCanvasHeight;
    const Texture* tex = text(name, std::max(6, static_cast<int>(std::lround(kHoverPoints * k))), true, 0);
    if (!tex) return;
    const Vec2 p = canvasToWindow(view, screen.hover.canvas);
    const float w = static_cast<float>(tex->w), h = static_cast<float>(tex->h), pad = 10 * k;
    float x = p.x - w / 2, y = p.y - h - 40 * k;
    x = std::clamp(x, static_cast<float>(view.x) + pad, static_cast<float>(view.x + view.w) - w - pad);
    if (y < static_cast<float>(view.y) + pad) y = p.y + 40 * k;
    fillRect({x - pad, y - pad / 2, w + 2 * pad, h + pad}, {0.08f, 0.08f, 0.1f, 0.85f});
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    setColor(tex->texture, {1, 1, 0.9f, 1});
    SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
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
    clock = now;
    gameTime = world.time();
    reducedMotion = screen && screen->reducedMotion();
    const std::vector<SpriteItem> sprites = worldSprites(world);
    std::vector<const SpriteItem*> stillItems, moving;
    for (const SpriteItem& it : sprites)
      (it.sprite->sortingOrder < map.stillBelow() ? stillItems : moving).push_back(&it);
    if (!drawStill(view, camera, stillItems)) {
      SDL_RenderSetClipRect(renderer, &clip);
      fillRect(whole(view), {camera.background.r, camera.background.g, camera.background.b, 1});
      for (const SpriteItem* it : stillItems) drawSprite(view, camera, *it->object, *it->sprite);
    }
    for (auto& [id, f] : flyers) f.seen = false;
    for (const SpriteItem* it : moving) {
      if (!takeFlight(*it->object, *it->sprite)) drawSprite(view, camera, *it->object, *it->sprite);
      notice(*it->object, *it->sprite, view, camera);
    }
    drawPuffs(view, camera);
    drawFlyers(view, camera);
    if (screen) drawVideo(view, screen->video());
    for (const CanvasItem& c : canvasItems(world)) drawCanvasItem(view, c);
    settleNoticed();
    if (screen) {
      if (!screen->advert()) drawHoverName(view, world, *screen, moving);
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

std::vector<std::string> Painter::takeSounds() {
  // A volley of shots in one frame is one sound.
  std::vector<std::string> out;
  for (auto& s : impl_->sounds)
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
  impl_->sounds.clear();
  return out;
}

}  // namespace engine::sdl
