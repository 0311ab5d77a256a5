/*
 * Draws the UI canvas one item at a time: images, a plate for a bare button, sliders, texts, then
 * the button's grey or red cover. It also finds how many leading items can be kept in the still
 * field's picture; those are passed to noticeCanvasItem and the rest to drawCanvasItem, and both
 * report pictures the same way. A refused press is remembered per button in refusals and sets
 * inMotion until its shake is over.
 */
#include "platform/sdl/painter_impl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine::sdl {

void Painter::Impl::drawImage(const SDL_FRect& box, const Image& img) {
  const float fill = img.fillAmount();
  if (fill <= 0 || img.color.a <= 0) return;
  // Filled images show their lower part: a cooldown drains from the top.
  if (img.picture.empty()) {
    // With fill 0.25 a box 100 high is painted from 75 down to its bottom edge.
    fillRect({box.x, box.y + box.h * (1 - fill), box.w, box.h * fill}, img.color);
    return;
  }
  if (!mayDraw(img.picture)) return;
  const Art& art = picture(img.picture);
  const Look& look = art.look;
  if (!art.texture.texture) return;
  SDL_FRect dst = fit(art.texture, look, box);
  bool exact = false;
  const Color color = look.kind == Look::Kind::Emoji ? times(img.color, look.color) : img.color;
  const Texture* tex = sizedPicture(img.picture, art, static_cast<int>(std::lround(dst.w)),
                                    static_cast<int>(std::lround(dst.h)), false, exact, 0, color);
  if (!tex) return;
  // An exact texture already has its final size and colour. It is copied unscaled onto whole
  // pixels and tinted plain white below, as its colour would otherwise be applied twice.
  if (exact)
    dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tex->w), static_cast<float>(tex->h)};
  SDL_Rect src{0, 0, tex->w, tex->h};
  if (fill < 1) {
    // Source and target are cut by the same share, so the picture is cropped and not squeezed: 64
    // rows at 0.25 use rows 48 to 63. At least one row is kept.
    src.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(tex->h) * fill)));
    src.y = tex->h - src.h;
    dst.y += dst.h * (1 - fill);
    dst.h *= fill;
  }
  setColor(tex->texture, exact ? Color{1, 1, 1, 1} : color);
  SDL_RenderCopyF(renderer, tex->texture, &src, &dst);
}

void Painter::Impl::drawPlate(const SDL_FRect& box) {
  fillRect(box, {0.96f, 0.91f, 0.78f, 1});
  outlineRect(box, {0.45f, 0.33f, 0.2f, 1});
}

void Painter::Impl::drawSlider(const SDL_FRect& box, const Slider& sl) {
  const float range = sl.maxValue - sl.minValue;
  // A slider with no range shows as empty, which also avoids dividing by zero. From 0 to 10, a
  // value of 4 fills 0.4 of the track.
  const float f = range > 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0;
  const SDL_FRect track{box.x, box.y + box.h * 0.3f, box.w, box.h * 0.4f};
  fillRect(track, {0.15f, 0.15f, 0.15f, 0.8f});
  fillRect({track.x, track.y, track.w * f, track.h}, {0.45f, 0.8f, 0.3f, 1});
  const float knob = box.h * 0.8f;
  // Centred on the end of the fill, so at either end of the track half the knob's width sticks
  // out.
  fillRect({track.x + track.w * f - knob / 4, box.y + box.h * 0.1f, knob / 2, knob}, {0.95f, 0.95f, 0.9f, 1});
}

// Counts the items before the first slider or button part, since those change often. It has to be
// an unbroken run from the start, because later items lie over earlier ones: background, title,
// button, picture gives 2.
std::size_t Painter::Impl::backdropLength(const std::vector<CanvasItem>& items) {
  std::size_t n = 0;
  for (; n < items.size(); ++n) {
    const GameObject& o = *items[n].object;
    if (o.getComponent<Slider>()) break;
    bool pressable = false;
    // Parents count too, so a label inside a button ends the run as the button does.
    for (const GameObject* p = &o; p && !pressable; p = p->parent()) pressable = p->getComponent<Button>();
    if (pressable) break;
  }
  return n;
}

// Uses the same conditions as drawCanvasItem, so an item moving in or out of the backdrop does not
// seem to appear or vanish.
void Painter::Impl::noticeCanvasItem(const CanvasItem& item) {
  for (const auto& comp : item.object->components())
    if (const auto* img = dynamic_cast<const Image*>(comp.get());
        img && img->enabled() && !img->picture.empty())
      noticeCanvas(*item.object, img->picture);
}

void Painter::Impl::drawCanvasItem(const Viewport& view, const CanvasItem& item) {
  const GameObject& o = *item.object;
  const float k = static_cast<float>(view.h) / kCanvasHeight;
  const Vec2 c = o.position(), s = o.lossyScale();
  // A mirrored object has a negative scale; the box needs a positive size.
  const float w = item.rect->size.x * std::fabs(s.x), h = item.rect->size.y * std::fabs(s.y);
  const Vec2 topLeft = canvasToWindow(view, {c.x - w / 2, c.y + h / 2});
  SDL_FRect box{topLeft.x, topLeft.y, w * k, h * k};

  // A refused press shakes the button (or what belongs to it) for a moment, with a red flash.
  float refusal = 0;
  for (const GameObject* p = &o; p; p = p->parent())
    if (const Button* b = p->getComponent<Button>()) {
      // Kept under the button's serial, so its children find the same entry and shake in step with
      // it. The first of them to see a new count starts the time.
      auto& [count, from] = refusals[p->serial()];
      if (b->refused != count) {
        count = b->refused;
        from = clock;
      }
      const double t = clock - from;
      // Falls evenly from 1 to 0. The test for from > 0 keeps a button that was never refused from
      // flashing when the clock is near zero.
      if (from > 0 && t >= 0 && t < kRefusalSeconds) refusal = static_cast<float>(1 - t / kRefusalSeconds);
      break;
    }
  if (refusal > 0) inMotion = true;
  // The swing is at most 8 canvas units and shrinks with the refusal. With reduced motion only the
  // red flash is left.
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
  // A disabled image still counts as one, so switching it off does not bring up the plate.
  if (button && !hasImage) drawPlate(box);
  // Separate passes put texts over sliders and sliders over images, whatever order the components
  // are in.
  for (const auto& comp : o.components())
    if (const auto* sl = dynamic_cast<const Slider*>(comp.get()); sl && sl->enabled()) drawSlider(box, *sl);
  for (const auto& comp : o.components())
    if (const auto* t = dynamic_cast<const Text*>(comp.get()); t && t->enabled()) drawText(box, k, *t);
  // A button that cannot be used is drawn greyed.
  if (button && !button->interactable) fillRect(box, {0.2f, 0.2f, 0.2f, 0.45f});
  if (button && refusal > 0) fillRect(box, {0.9f, 0.1f, 0.1f, 0.35f * refusal});
}

}  // namespace engine::sdl
