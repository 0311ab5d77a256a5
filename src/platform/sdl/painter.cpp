/*
 * Builds a frame from the bottom up: still field, moving sprites, puffs and flyers, film, UI
 * canvas, focus rim, and last the screen's own layers with the fade on top. The steps share the
 * state in Impl: a frame starts by clearing inMotion and leftUndrawn, the drawing code sets them
 * again, and changedSinceDrawn reads inMotion to ask for another frame. What each frame shows is
 * also noted, so that settleNoticed can compare it with the frame before. Pictures are made on
 * demand, within a time limit under a dark fade, or ahead of need by prepareAhead.
 */
#include "platform/sdl/painter.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/painter_impl.h"

namespace engine::sdl {

// Keeps its own copy of the options. A missing emoji font is no failure: emoji stays null.
Painter::Impl::Impl(SDL_Renderer* r, BackendOptions o) : renderer(r), options(std::move(o)) {
  map = SpriteMap::load(options.spriteMap);
  if (!options.emojiFont.empty()) emoji = TTF_OpenFont(options.emojiFont.c_str(), kEmojiPoints);
  if (!emoji) log("Emoji font " + options.emojiFont + " not found: pictures are drawn as plain shapes");
}

// Runs while the renderer and SDL_ttf are still up, because textures and fonts are given back to
// them. The renderer itself belongs to whoever made the painter.
Painter::Impl::~Impl() {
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

// The tint stays on a texture until it is set again, so a shared texture needs this before each
// copy.
void Painter::Impl::setColor(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(t, byte(c.a));
}

void Painter::Impl::fillRect(const SDL_FRect& r, Color c) {
  SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_RenderFillRectF(renderer, &r);
}

void Painter::Impl::outlineRect(const SDL_FRect& r, Color c) {
  SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_RenderDrawRectF(renderer, &r);
}

// The keyboard's or gamepad's focus: a bright double rim just outside the button, thick enough to
// see on any screen size.
void Painter::Impl::drawFocus(const SDL_FRect& box) {
  // For a button 100 high the rim is 5: the yellow frame covers 10 to 2.5 pixels outside the
  // button and the dark one the last 2.5, so they meet without touching the button. Under 60 high
  // the minimum of 3 holds.
  const float rim = std::max(3.0f, box.h * 0.05f);
  auto frame = [&](float out, float thick, Color c) {
    const SDL_FRect o{box.x - out, box.y - out, box.w + 2 * out, box.h + 2 * out};
    fillRect({o.x, o.y, o.w, thick}, c);
    fillRect({o.x, o.y + o.h - thick, o.w, thick}, c);
    // The sides stop short of the top and bottom bars; overlapping corners would blend twice and
    // show darker in the translucent frame.
    fillRect({o.x, o.y + thick, thick, o.h - 2 * thick}, c);
    fillRect({o.x + o.w - thick, o.y + thick, thick, o.h - 2 * thick}, c);
  };
  frame(rim * 2, rim * 1.5f, {1, 0.93f, 0.3f, 1});
  frame(rim * 0.5f, rim * 0.5f, {0.1f, 0.1f, 0.1f, 0.85f});
}

// Emoji keep their proportions inside the box; shapes fill it.
SDL_FRect Painter::Impl::fit(const Texture& t, const Look& look, SDL_FRect box) {
  if (look.kind != Look::Kind::Emoji || t.w <= 0 || t.h <= 0) return box;
  // The tighter side decides: a 100x50 texture in a 60x60 box is scaled by 0.6 to 60x30 and sits
  // 15 pixels down.
  const float scale = std::min(box.w / static_cast<float>(t.w), box.h / static_cast<float>(t.h));
  const float w = static_cast<float>(t.w) * scale, h = static_cast<float>(t.h) * scale;
  return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

SDL_FRect Painter::Impl::whole(const Viewport& view) {
  return {static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.w),
          static_cast<float>(view.h)};
}

// The canvas has y upwards and (x, y) is the box's lower left corner, so its top edge is y + h.
// Both sides use the height's scale, which keeps proportions.
SDL_FRect Painter::Impl::canvasBox(const Viewport& view, float x, float y, float w, float h) {
  const float k = static_cast<float>(view.h) / kCanvasHeight;
  const Vec2 topLeft = canvasToWindow(view, {x, y + h});
  return {topLeft.x, topLeft.y, w * k, h * k};
}

void Painter::Impl::draw(const World& world, int width, int height, const Screen* screen, double now) {
  // The whole cache goes at once, and only before drawing starts, so no text of this frame loses
  // its texture halfway. Those still in use are rendered again.
  if (texts.size() > kMaxTexts) {
    for (auto& [key, t] : texts) destroy(t);
    texts.clear();
  }
  inMotion = false;
  leftUndrawn = false;
  // Without a deadline pictures are made as needed, however long it takes. Only when the fade
  // hides enough of the frame may some be put off.
  makeUntil.reset();
  if (screen && screen->transitionCover(now) > kMakeUnderCover)
    makeUntil =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(kMakeSeconds));
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer, nullptr);
  // This black is what remains as bars; the clip rectangle below keeps the rest of the frame
  // inside the view.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const Viewport view = letterbox(width, height);
  // Returns before anything is noticed, so an output too small to draw on does not make everything
  // seem to vanish.
  if (view.w <= 0 || view.h <= 0) return;
  const SDL_Rect clip{view.x, view.y, view.w, view.h};
  SDL_RenderSetClipRect(renderer, &clip);
  const Camera& camera = world.camera();
  // Two clocks: puffs and refused presses run on the presenter's, while sprite motion follows game
  // time and stops with it.
  clock = now;
  gameTime = world.time();
  reducedMotion = screen && screen->reducedMotion();
  // The two lists below point into this vector, so it must stay unchanged until the frame is done.
  const std::vector<SpriteItem> sprites = worldSprites(world);
  std::vector<const SpriteItem*> stillItems, moving;
  for (const SpriteItem& it : sprites)
    (it.sprite->sortingOrder < map.stillBelow() ? stillItems : moving).push_back(&it);
  const std::vector<CanvasItem> canvas = canvasItems(world);
  // With nothing of the world over the still field, the canvas's backdrop goes into its kept picture.
  // A playing film covers the whole picture (drawVideo fills it first): the world under it is not drawn.
  const bool underFilm = screen && screen->video().playing();
  // Anything drawn between the field and the canvas would end up over a backdrop kept with the
  // field. Puffs and flyers here are those left from earlier frames; a new flyer comes from a
  // moving sprite, which already counts.
  const bool fieldCovered = !moving.empty() || !puffs.empty() || !flyers.empty() || underFilm;
  std::size_t backdrop = fieldCovered ? 0 : backdropLength(canvas);
  if (!underFilm && !drawStill(view, camera, stillItems, std::span(canvas).first(backdrop))) {
    SDL_RenderSetClipRect(renderer, &clip);
    fillRect(whole(view), {camera.background.r, camera.background.g, camera.background.b, 1});
    for (const SpriteItem* it : stillItems) drawSprite(view, camera, *it->object, *it->sprite);
    // Nothing was kept, so the loop below has to draw every canvas item.
    backdrop = 0;
  }
  // takeFlight marks the ones still flying again, and drawFlyers then drops finished ones left
  // unmarked.
  for (auto& [id, f] : flyers) f.seen = false;
  for (const SpriteItem* it : moving) {
    // Flights and notices go on under a film, or its sprites would count as gone and ask for their
    // vanish sounds.
    if (!takeFlight(*it->object, *it->sprite) && !underFilm)
      drawSprite(view, camera, *it->object, *it->sprite);
    notice(*it->object, *it->sprite, view, camera);
  }
  drawPuffs(view, camera);
  drawFlyers(view, camera);
  if (!puffs.empty() || !flyers.empty()) inMotion = true;
  if (screen) drawVideo(view, screen->video());
  // Items of the backdrop are already in the kept picture; they are only noticed, so that their
  // sounds still work.
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    if (i < backdrop)
      noticeCanvasItem(canvas[i]);
    else
      drawCanvasItem(view, canvas[i]);
  }
  if (CanvasBox focus; focusBox(world, focus)) drawFocus(canvasBox(view, focus.x, focus.y, focus.w, focus.h));
  // After the last notice of the frame: whatever has not been noticed by now is taken as gone.
  settleNoticed();
  if (screen) {
    if (!screen->advert()) drawHoverName(view, world, *screen, moving);
    if (const AdvertPage* page = screen->advert()) drawAdvert(view, *page);
    drawToast(view, *screen);
    if (const float cover = screen->transitionCover(now); cover > 0) fillRect(whole(view), {0, 0, 0, cover});
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  if (leftUndrawn) inMotion = true;  // the next frame draws what this one left out
}

// Asked before a picture is made, so one begun in time is finished even past the deadline. A
// refusal is recorded in leftUndrawn, which makes draw ask for another frame.
bool Painter::Impl::mayMake() {
  if (!makeUntil || std::chrono::steady_clock::now() < *makeUntil) return true;
  leftUndrawn = true;
  return false;
}

Painter::Painter(SDL_Renderer* renderer, const BackendOptions& options)
    : impl_(std::make_unique<Impl>(renderer, options)) {}

Painter::~Painter() = default;

void Painter::draw(const World& world, int width, int height, const Screen* screen, double now) {
  impl_->draw(world, width, height, screen, now);
}

bool Painter::changedSinceDrawn(const World& world, int width, int height, const Screen* screen, double now) {
  return impl_->changedSinceDrawn(world, width, height, screen, now);
}

void Painter::prepareAhead(double seconds) {
  Impl& p = *impl_;
  // Listed once and used up over many calls. Reversed, so that taking from the back follows the
  // map's order.
  if (!p.aheadListed) {
    p.ahead = p.map.ids();
    std::reverse(p.ahead.begin(), p.ahead.end());
    p.aheadListed = true;
  }
  using Clock = std::chrono::steady_clock;
  const auto until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // The time is checked between pictures, so a slow one can overrun, and a budget of 0 makes none.
  while (!p.ahead.empty() && Clock::now() < until) {
    // Its texture, as large as the picture, waits until a frame draws it: most are never drawn large.
    if (!p.pictures.contains(p.ahead.back())) p.makePicture(p.ahead.back(), false);
    p.ahead.pop_back();
  }
}

bool Painter::emojiAvailable() const { return impl_->emoji != nullptr; }

std::vector<std::string> Painter::takeSounds() {
  // A volley of shots in one frame is one sound.
  std::vector<std::string> out;
  // Keeps first occurrences in order: shot, hit, shot gives shot, hit. The search looks in out, as
  // strings already moved from cannot be compared.
  for (auto& s : impl_->sounds)
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
  impl_->sounds.clear();
  return out;
}

}  // namespace engine::sdl
