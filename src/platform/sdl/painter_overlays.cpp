/*
 * Draws the layers that go over the rest of a frame: a message, a film, an advert page and the box
 * naming what is under the pointer. Each part starts from the Viewport and turns canvas points
 * into window pixels, by canvasBox or canvasToWindow for places and by the view's height over
 * kCanvasHeight for text sizes and padding. Letters come from text() as textures, and a null
 * answer means that piece is left out of this frame. Only the film keeps state of its own between
 * frames, its texture and the serial last uploaded.
 */
#include "platform/sdl/painter_impl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/presenter.h"

namespace engine::sdl {

void Painter::Impl::drawToast(const Viewport& view, const Screen& screen) {
  const auto shown = screen.toast();
  if (!shown || shown->message.empty()) return;
  const float k = static_cast<float>(view.h) / kCanvasHeight;
  // Text is made at the size it is shown, so it needs no scaling: in a view half as high as the
  // canvas, 36 points become 18 pixels. The floor of 6 keeps a tiny window from asking for a font
  // of size zero.
  const int pixels = std::max(6, static_cast<int>(std::lround(kToastPoints * k)));
  const Texture* tex =
      text(shown->message, pixels, false, static_cast<int>(static_cast<float>(view.w) * 0.8f));
  if (!tex) return;
  const Vec2 c = canvasToWindow(view, kToastCenter);
  const float w = static_cast<float>(tex->w), h = static_cast<float>(tex->h), pad = 20 * k;
  fillRect({c.x - w / 2 - pad, c.y - h / 2 - pad / 2, w + 2 * pad, h + pad}, {0.1f, 0.1f, 0.1f, 0.78f});
  const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  // Colour modulation stays on an SDL texture after the copy, so it is set before every draw.
  setColor(tex->texture, {1, 1, 1, 1});
  SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
}

// The film's picture, letterboxed inside the game's picture.
void Painter::Impl::drawVideo(const Viewport& view, const VideoSurface& v) {
  if (!v.playing()) {
    if (video.texture) destroy(video);  // the film is over: its picture's memory goes back
    return;
  }
  // destroy() also resets the size to zero, so after a failed creation the next frame tries again.
  if (!video.texture || video.w != v.width() || video.h != v.height()) {
    destroy(video);
    video.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      v.width(), v.height());
    if (!video.texture) return;
    video.w = v.width();
    video.h = v.height();
    SDL_SetTextureScaleMode(video.texture, SDL_ScaleModeLinear);
    // The new texture holds no picture yet, so the serial uploaded to the old one must not count
    // as already shown.
    videoSerial = 0;
  }
  if (videoSerial != v.serial()) {
    // Uploads only when the serial moved. The pitch is four bytes per ARGB8888 pixel with no
    // padding between rows, so a film 640 wide has rows of 2560 bytes.
    SDL_UpdateTexture(video.texture, nullptr, v.pixels().data(), v.width() * 4);
    videoSerial = v.serial();
  }
  fillRect(whole(view), {0, 0, 0, 1});
  // The smaller ratio makes the whole film fit. A 640x480 film in a 1920x1080 view has ratios 3
  // and 2.25, so it is drawn 1440x1080 with black bars of 240 at the left and right.
  const float scale = std::min(static_cast<float>(view.w) / static_cast<float>(v.width()),
                               static_cast<float>(view.h) / static_cast<float>(v.height()));
  const float w = static_cast<float>(v.width()) * scale, h = static_cast<float>(v.height()) * scale;
  const SDL_FRect dst{static_cast<float>(view.x) + (static_cast<float>(view.w) - w) / 2,
                      static_cast<float>(view.y) + (static_cast<float>(view.h) - h) / 2, w, h};
  SDL_RenderCopyF(renderer, video.texture, nullptr, &dst);
}

// The house advert: a page over the whole picture with the card, its name and text, a countdown
// until it may be closed, then the close button.
void Painter::Impl::drawAdvert(const Viewport& view, const AdvertPage& page) {
  fillRect(whole(view), {0.1f, 0.12f, 0.2f, 0.96f});
  fillRect(canvasBox(view, 160, 120, 1600, 840), {0.97f, 0.93f, 0.82f, 1});
  outlineRect(canvasBox(view, 160, 120, 1600, 840), {0.45f, 0.33f, 0.2f, 1});
  if (!page.picture.empty()) {
    // picture() makes the picture on first use without asking mayMake(), so it is not put off to a
    // later frame as a text or resampled picture can be.
    const Art& art = picture(page.picture);
    if (art.texture.texture) {
      const SDL_FRect dst = fit(art.texture, art.look, canvasBox(view, 240, 300, 560, 560));
      setColor(art.texture.texture, art.look.kind == Look::Kind::Emoji ? art.look.color : Color{});
      SDL_RenderCopyF(renderer, art.texture.texture, nullptr, &dst);
    }
  }
  drawLabel(view, canvasBox(view, 860, 700, 840, 160), page.name, 84, true, {0.25f, 0.16f, 0.08f, 1});
  drawLabel(view, canvasBox(view, 860, 260, 840, 420), page.description, 40, false, {0.2f, 0.2f, 0.2f, 1});
  // The countdown of a page that cannot be closed yet fills this same box, where the close button
  // later appears.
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
void Painter::Impl::drawHoverName(const Viewport& view, const World& world, const Screen& screen,
                                  const std::vector<const SpriteItem*>& moving) {
  if (!screen.hover.on) return;
  std::string name;
  bool overCanvas = false;
  const auto items = canvasItems(world);
  // Walks from the last item to the first, so where items overlap the later one gives the name. An
  // item without a name lets the search go on beneath it unless it is the press target.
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
      // The absolute values keep the test working for a negative (mirrored) scale: size 2 at scale
      // -1 still reaches 1 unit to each side. The sprite's rotation plays no part.
      if (std::fabs(d.x) <= std::fabs(size.x * scale.x) / 2 &&
          std::fabs(d.y) <= std::fabs(size.y * scale.y) / 2)
        name = screen.nameOf((*it)->sprite->picture);
    }
  }
  if (name.empty()) return;
  const float k = static_cast<float>(view.h) / kCanvasHeight;
  // A name alone is one bold line; a description ("title\nline\nline") is a panel: the title in
  // bold over the rest, wrapped to the panel's width.
  const std::size_t cut = name.find('\n');
  const std::string title = name.substr(0, cut);
  // Without the npos test, cut + 1 would wrap round to 0 and the body would repeat the title.
  const std::string body = cut == std::string::npos ? std::string() : name.substr(cut + 1);
  const int titlePixels = std::max(6, static_cast<int>(std::lround(kHoverPoints * k)));
  const Texture* tex = text(title, titlePixels, true, 0);
  if (!tex) return;
  const Texture* rest = nullptr;
  if (!body.empty()) {
    const int bodyPixels = std::max(6, static_cast<int>(std::lround(kHoverBodyPoints * k)));
    rest = text(body, bodyPixels, false, static_cast<int>(std::lround(kHoverWrap * k)));
  }
  const Vec2 p = canvasToWindow(view, screen.hover.canvas);
  const float pad = 10 * k, gap = rest ? 6 * k : 0;
  const float w = std::max(static_cast<float>(tex->w), rest ? static_cast<float>(rest->w) : 0.0f);
  const float h = static_cast<float>(tex->h) + gap + (rest ? static_cast<float>(rest->h) : 0.0f);
  float x = p.x - w / 2, y = p.y - h - 40 * k;
  // Leaves room for the padding too: with k = 1, a view starting at 0 and a box 200 wide, a
  // pointer at x = 50 gives -50, moved to 10, so the backing starts at the edge.
  x = std::clamp(x, static_cast<float>(view.x) + pad, static_cast<float>(view.x + view.w) - w - pad);
  // With no room above, the box goes below the pointer: at k = 1, height 50 and pointer y = 60, y
  // would be -30 and becomes 100. The next line then holds it above the bottom edge.
  if (y < static_cast<float>(view.y) + pad) y = p.y + 40 * k;
  y = std::min(y, static_cast<float>(view.y + view.h) - h - pad);
  fillRect({x - pad, y - pad / 2, w + 2 * pad, h + pad}, {0.08f, 0.08f, 0.1f, 0.88f});
  // Whole pixel positions keep the unscaled letters from being blurred by filtering. The title is
  // centred over a wider body.
  const SDL_FRect dst{std::round(x + (w - static_cast<float>(tex->w)) / 2), std::round(y),
                      static_cast<float>(tex->w), static_cast<float>(tex->h)};
  setColor(tex->texture, {1, 1, 0.9f, 1});
  SDL_RenderCopyF(renderer, tex->texture, nullptr, &dst);
  if (rest) {
    const SDL_FRect at{std::round(x), std::round(y + static_cast<float>(tex->h) + gap),
                       static_cast<float>(rest->w), static_cast<float>(rest->h)};
    setColor(rest->texture, {0.92f, 0.92f, 0.85f, 1});
    SDL_RenderCopyF(renderer, rest->texture, nullptr, &at);
  }
}

}  // namespace engine::sdl
