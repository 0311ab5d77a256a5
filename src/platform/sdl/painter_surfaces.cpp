/*
 * Makes and alters 32-bit ARGB surfaces on the CPU, one pixel at a time. shapeSurface paints a
 * circle, box or cloud from a Look, asking texel for the colour and the distance to the edge for
 * the alpha. resample, rotated and withRim read a given surface and return a new one, which the
 * caller must free along with the old; multiply and flashSurface change theirs in place. The pixel
 * loops read and write whole Uint32 values as alpha, red, green, blue from the top byte down, so a
 * surface in another format must be converted first. Alpha is straight, not premultiplied.
 */
#include "platform/sdl/painter_surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine::sdl {

// The clamp comes before the rounding, so brightened colours above 1 end at 255 instead of
// wrapping in the cast. 0.5 becomes 127.5 and rounds to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Alpha is multiplied as well, unlike in scaled().
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The weights sum to 1, so white gives 1. Alpha plays no part.
float luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Nothing is clamped here: k above 1 may push a channel past 1, which byte() cuts off later.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// t = 0 gives a and t = 1 gives b. t is not clamped, so values outside 0..1 overshoot.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Value noise in 0..1, stable for the same inputs: the drawn surfaces look the same every run.
float hash01(int x, int y, int salt) {
  // Everything is cast to unsigned first, so negative coordinates and overflowing products wrap in
  // a defined way.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The high half is folded into the low 16 bits, and those are kept. Dividing by 65535 makes both
  // 0 and 1 reachable.
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

namespace {

// Blends the hash values at the four corners of the cell around the point, first along x on both
// rows, then along y.
float smoothNoise(float x, float y, int salt) {
  // floor, not a plain cast: -0.5 must fall in cell -1, while a cast would give 0 and make the
  // fraction negative.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Smoothstep: the slope is zero at both ends of a cell, so no creases show along cell borders. A
  // fraction of 0.25 becomes 0.0625 * 2.5 = 0.156.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // Wrapped every 8 cells so a surface tiles with its neighbours.
  auto at = [&](int i, int j) { return hash01(((i % 8) + 8) % 8, ((j % 8) + 8) % 8, salt); };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// The fill of a textured shape at a point of its surface (u, v in 0..1, v down).
Color texel(const Look& look, float u, float v) {
  // An empty or unlisted texture name falls through to the plain colour at the end.
  const Color base = look.color;
  const std::string& t = look.texture;
  if (t == "grass") {
    // Coarse and fine noise with weights that sum to 1, so n stays in 0..1.
    const float n = smoothNoise(u * 8, v * 8, 1) * 0.6f + smoothNoise(u * 16, v * 16, 2) * 0.4f;
    // Short blades: thin darker strokes here and there.
    const float blade = hash01(static_cast<int>(u * 42), static_cast<int>(v * 14), 3) > 0.93f ? 0.82f : 1.0f;
    // Brightness runs from 0.88 to 1.10 of the base, and a blade takes another 18% off. The blade
    // cells are 42 across and 14 down, which makes them three times as tall as wide.
    return scaled(base, (0.88f + 0.22f * n) * blade);
  }
  if (t == "water") {
    // The bracket counts whole turns, hence the factor of two pi: two across and five down, so the
    // crests lie closer to level than upright. The noise bends them.
    const float wave = std::sin((u * 2 + v * 5 + smoothNoise(u * 4, v * 4, 4) * 0.8f) * 6.2832f);
    // Just the top of each wave shows: a wave of 0.75 gives 0, 0.875 gives 0.5 and 1 gives 1. The
    // mix below halves that again, so a crest goes at most halfway to the pale colour.
    const float crest = std::clamp((wave - 0.75f) * 4, 0.0f, 1.0f);
    return mix(scaled(base, 0.92f + 0.1f * smoothNoise(u * 8, v * 8, 5)), {0.85f, 0.95f, 1, base.a},
               crest * 0.5f);
  }
  if (t == "sand") {
    // One hash per cell of a 64 x 64 grid. About a tenth pass 0.9 and turn into darker grains.
    const float speck = hash01(static_cast<int>(u * 64), static_cast<int>(v * 64), 6);
    return scaled(base, 0.93f + 0.1f * smoothNoise(u * 6, v * 6, 7) + (speck > 0.9f ? -0.12f : 0));
  }
  if (t == "wood") {
    // Ten bands from top to bottom. The noise changes four times faster down than across, so the
    // bends in the grain are drawn out sideways.
    const float grain = std::sin((v * 10 + smoothNoise(u * 3, v * 12, 8) * 1.5f) * 6.2832f);
    return scaled(base, 0.9f + 0.08f * grain);
  }
  if (t == "night") {
    // Darker towards the edges; a few stars stay faintly visible.
    const float du = u - 0.5f, dv = v - 0.45f;
    // Distance from a point slightly above the middle, scaled so that it reaches 1 before the
    // corners.
    const float edge = std::clamp(std::sqrt(du * du + dv * dv) * 1.4f, 0.0f, 1.0f);
    Color c = base;
    // The darkening is done through alpha: 0.75 of the base in the middle, 1.25 at the far edge.
    // With a base of 0.6 that is 0.45 to 0.75; a result above 1 is cut by byte().
    c.a = base.a * (0.75f + 0.5f * edge);
    // The threshold lets through about one cell in 250 of the 96 x 54 grid.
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
  // Each row holds the centre u, the centre v and the radius.
  static constexpr float kPuffs[][3] = {{0.25f, 0.55f, 0.28f},
                                        {0.5f, 0.42f, 0.34f},
                                        {0.75f, 0.55f, 0.28f},
                                        {0.38f, 0.68f, 0.3f},
                                        {0.62f, 0.68f, 0.3f}};
  float best = 0;
  for (const auto& p : kPuffs) {
    const float du = (u - p[0]) / p[2], dv = (v - p[1]) / p[2];
    // 1 at a puff's centre, 0 at its radius. Taking the largest merges overlapping puffs without a
    // seam, and starting from 0 keeps points outside them all at 0.
    best = std::max(best, 1 - std::sqrt(du * du + dv * dv));
  }
  // The factor confines the soft edge to the outer sixth of each radius; further in, the cloud is
  // solid.
  return std::clamp(best * 6, 0.0f, 1.0f);
}

// An ARGB surface made larger (w x h) by bilinear sampling, optionally mirrored.
SDL_Surface* enlarge(SDL_Surface* src, int w, int h, bool mirror) {
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  auto sample = [&](int x, int y) {
    // Positions outside the source repeat its edge pixel, so the borders do not fade out as they
    // do in rotated().
    x = std::clamp(x, 0, src->w - 1);
    y = std::clamp(y, 0, src->h - 1);
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
  };
  const float sx = static_cast<float>(src->w) / static_cast<float>(w);
  const float sy = static_cast<float>(src->h) / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    // Pixel centres are mapped to pixel centres. Going from 2 rows to 4, sy is 0.5 and row 0 lands
    // at -0.25: rows -1 and 0, both clamped to row 0.
    const float fyAll = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
    const int y0 = static_cast<int>(std::floor(fyAll));
    const float fy = fyAll - static_cast<float>(y0);
    for (int x = 0; x < w; ++x) {
      // Mirroring changes which source column is read; the target is still filled from left to
      // right.
      const int tx = mirror ? w - 1 - x : x;
      const float fxAll = (static_cast<float>(tx) + 0.5f) * sx - 0.5f;
      const int x0 = static_cast<int>(std::floor(fxAll));
      const float fx = fxAll - static_cast<float>(x0);
      const Uint32 q[4] = {sample(x0, y0), sample(x0 + 1, y0), sample(x0, y0 + 1), sample(x0 + 1, y0 + 1)};
      const float wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      float A = 0, R = 0, G = 0, B = 0;
      for (int i = 0; i < 4; ++i) {
        // Colours are weighted by alpha too, so the hidden colour of transparent neighbours does
        // not bleed into the edge.
        const float pa = static_cast<float>(q[i] >> 24) * wgt[i];
        A += pa;
        R += static_cast<float>((q[i] >> 16) & 0xff) * pa;
        G += static_cast<float>((q[i] >> 8) & 0xff) * pa;
        B += static_cast<float>(q[i] & 0xff) * pa;
      }
      // An alpha that would round to 0 gives an empty pixel, which also keeps the divisions below
      // away from zero.
      out[x] = A < 0.5f ? 0
                        : (static_cast<Uint32>(A + 0.5f) << 24) | (static_cast<Uint32>(R / A) << 16) |
                              (static_cast<Uint32>(G / A) << 8) | static_cast<Uint32>(B / A);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  return dst;
}

}  // namespace

// A filled circle or box with a darker outline, anti-aliased at the rim; textured looks draw their
// surface instead of a flat fill.
SDL_Surface* shapeSurface(const Look& look) {
  // The caller owns the result, or gets null if SDL cannot create it.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, kShapePixels, kShapePixels, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const Color fill = look.color;
  const Color rim{fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, fill.a};
  // The circle's radius is one pixel short of the half size (63 of 64), which leaves room for its
  // soft rim inside the surface.
  const float n = static_cast<float>(kShapePixels), r = n / 2 - 1;
  // "rain" counts as untextured here and gets the flat fill.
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
      // The edge is one pixel soft: a circle's alpha is halved at exactly r. A box's outermost
      // pixel centres are 0.5 inside, so the box stays solid right up to the border.
      float coverage = std::clamp(inward + 0.5f, 0.0f, 1.0f);
      Color c = textured ? texel(look, u, v) : fill;
      // The puffs replace the coverage of the circle or box entirely, whatever the kind.
      if (look.texture == "cloud") coverage = cloudCover(u, v);
      // For a box, the distances 0.5, 1.5, 2.5 and 3.5 pass, so the outline is four pixels wide. A
      // textured shape darkens its own texel so that the pattern carries on through it.
      if (look.outline && inward < static_cast<float>(kShapeOutline)) c = textured ? scaled(c, 0.6f) : rim;
      row[x] = SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a * coverage));
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// An ARGB surface resampled to w x h by averaging the source pixels each target pixel covers (with
// their alpha as weight), optionally mirrored: a small picture made once is sharper and much cheaper
// to copy every frame than a large one scaled on the fly.
SDL_Surface* resample(SDL_Surface* src, int w, int h, bool mirror) {
  // Growing along either axis goes to enlarge(), even if the other axis shrinks, since averaging
  // has nothing to average where a target pixel is smaller than a source pixel.
  if (w > src->w || h > src->h) return enlarge(src, w, h, mirror);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  const float sx = static_cast<float>(src->w) / static_cast<float>(w);
  const float sy = static_cast<float>(src->h) / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    // Rows touched even partly count in full. With 5 rows going to 2, sy is 2.5: target row 0
    // averages rows 0 to 2, row 1 averages rows 2 to 4. The max keeps at least one row in the
    // range.
    const int y0 = static_cast<int>(static_cast<float>(y) * sy);
    const int y1 =
        std::max(y0 + 1, std::min(src->h, static_cast<int>(std::ceil(static_cast<float>(y + 1) * sy))));
    for (int x = 0; x < w; ++x) {
      const int tx = mirror ? w - 1 - x : x;
      const int x0 = static_cast<int>(static_cast<float>(tx) * sx);
      const int x1 =
          std::max(x0 + 1, std::min(src->w, static_cast<int>(std::ceil(static_cast<float>(tx + 1) * sx))));
      // Each source pixel adds up to 255 * 255 to a colour sum, so 32 bits hold about 66,000
      // source pixels per target pixel.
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
      // A fully transparent block has no colour to average, and dividing by a would fail.
      if (count == 0 || a == 0) {
        out[x] = 0;
        continue;
      }
      // Alpha is averaged over all pixels, colour over alpha alone. One opaque red pixel and one
      // empty one give alpha 127 and still full red.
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
  // The extent of the turned rectangle, rounded up so no corner is cut: 100 x 100 at 45 degrees
  // needs 141.4, so 142.
  const int w = static_cast<int>(std::ceil(std::fabs(src->w * c) + std::fabs(src->h * sn)));
  const int h = static_cast<int>(std::ceil(std::fabs(src->w * sn) + std::fabs(src->h * c)));
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  const double cx = src->w / 2.0, cy = src->h / 2.0, dx = w / 2.0, dy = h / 2.0;
  auto sample = [&](int x, int y) -> Uint32 {
    // Outside the source is transparent, so the turned edges blend out smoothly.
    if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
  };
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < w; ++x) {
      // Back to the source: turn the other way.
      const double px = x + 0.5 - dx, py = y + 0.5 - dy;
      // Each target pixel looks up its source position, which leaves no holes as pushing source
      // pixels forward would. The 0.5 shifts go from pixel corners to centres and back.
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
  // A copy of the glyph's alpha, shifted by `width` both ways, so the rim search works in the
  // coordinates of the larger surface.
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
      // Once a fully opaque pixel is found, no further row can raise the result. The work per
      // pixel otherwise grows with the square of `width`.
      for (int dy = -width; dy <= width && best < 255; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        for (int dx = -width; dx <= width; ++dx) {
          const int xx = x + dx;
          // Keeps the search round. With width 2, (1, 1) gives 2 and counts, (2, 1) gives 5 and
          // does not.
          if (xx < 0 || xx >= w || dx * dx + dy * dy > width * width) continue;
          best = std::max<int>(best, alpha[static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(xx)]);
        }
      }
      // This alpha does not go through byte(), so color.a must already lie in 0..1.
      row[x] = SDL_MapRGBA(out->format, byte(color.r), byte(color.g), byte(color.b),
                           static_cast<Uint8>(static_cast<float>(best) * color.a));
    }
  }
  // SDL does not allow blits on locked surfaces, so both are unlocked first.
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(glyph);
  // Blending lets the rim show through the glyph's soft edges. The mode stays set on the caller's
  // glyph afterwards.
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
      // Whole-number division rounds down: 200 at step 15 gives 96, while step 31 gives back the
      // exact value. A step above 31 could spill into the neighbouring channel.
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
  // k must lie in 0..1, as the result is shifted into place without a mask. Red 100 at k = 0.5
  // goes to 177.5 and rounds to 178.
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

}  // namespace engine::sdl
