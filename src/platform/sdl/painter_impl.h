#pragma once
// Internal to the painter: its state and the parts of a frame, each part in a file of its own
// (painter.cpp draws the frame; pictures, texts, the field, the canvas and the overlays beside it).
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/layout.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/painter_surfaces.h"
#include "platform/sdl/sprite_map.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"

namespace engine::sdl {

// The one size Noto Color Emoji has its bitmaps in; FreeType picks the nearest strike anyway.
constexpr int kEmojiPoints = 109;
// Texts and fonts are cached; past these counts the caches start over (a resized window asks for new
// sizes, and changing captions would otherwise pile up).
constexpr std::size_t kMaxTexts = 512;
constexpr std::size_t kMaxFonts = 48;
constexpr std::size_t kMaxSized = 3000;
constexpr double kPuffSeconds = 0.4;
constexpr int kMaxSizedSide = 1024;
constexpr int kTurnStep = 3;  // turned pictures are made once per this many degrees
constexpr double kRefusalSeconds = 0.35;
// While a new scene fades in from black (more than this much covered), a frame makes at most this
// many seconds' worth of new pictures (large and resampled) and texts; what is left waits for the
// next frames. The kept backdrop is drawn at the first of them that had nothing to make for it.
constexpr float kMakeUnderCover = 0.5f;
constexpr double kMakeSeconds = 0.006;
// A hit shows for this long (game seconds), the picture pulled this far towards the flash colour
// (less with reduced motion, which keeps the cue but not the flicker).
constexpr float kHitSeconds = 0.15f;
constexpr float kHitMix = 0.55f;
constexpr float kHitMixReduced = 0.25f;
// Every monster wears the same dark red rim (no animal of ours does), this wide on its large
// picture; a tint (cold, frozen) colours the monster but never its rim.
constexpr Color kEnemyRim{0.78f, 0.06f, 0.08f, 0.95f};
constexpr int kEnemyRimPixels = 7;
// A pickup flies to its counter along an arc this long (game seconds), bowed up by this part of
// the way, shrinking to this part of its size.
constexpr float kArcSeconds = 0.42f;
constexpr float kArcBow = 0.3f;
constexpr float kArcEndScale = 0.7f;
constexpr float kHoverPoints = 30;
constexpr float kCloudCover = 0.82f;    // the most a cloud covers what stands under it
constexpr float kHoverBodyPoints = 24;  // the lines under a hover panel's title
constexpr float kHoverWrap = 520;       // canvas points
constexpr float kToastPoints = 36;
constexpr Vec2 kToastCenter{kCanvasWidth / 2, 130};

struct Texture {
  SDL_Texture* texture = nullptr;
  int w = 0;
  int h = 0;
};

inline void destroy(Texture& t) {
  if (t.texture) SDL_DestroyTexture(t.texture);
  t = {};
}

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
    bool textureLater = false;  // made ahead: its texture is made when a frame first asks for it
  };
  std::unordered_map<std::string, Art> pictures;
  std::vector<std::string> ahead;  // the map's pictures prepareAhead has still to make, last first
  bool aheadListed = false;
  // Pictures resampled to the size they are drawn at: key id, width, height, mirrored.
  std::unordered_map<std::string, Texture> sized;
  // The still field: what lies below the map's stillBelow order, drawn once, and with it the canvas's
  // backdrop when nothing of the world is drawn over the field (a menu's sky, hills and rows).
  Texture still;
  std::uint64_t stillSignature = 0;
  Texture scratch;  // a pixel to draw into while only the pictures are being made
  // Sprites seen last frame, for what shows up and what goes (sounds, puffs).
  struct Seen {
    std::string picture;
    Vec2 at;
    float size = 1;
    std::uint32_t posesOn = 0;  // which of its look's pose sounds had their parameter on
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
  // Whether the last frame drew something that moves by itself (rain, a bob, a hit's flash, a flyer,
  // a puff, a refused button's shake): the next one is drawn whatever else changed.
  bool inMotion = false;
  std::uint64_t drawnSignature = 0;  // of the last frame asked about
  bool drawnOnce = false;
  // When this frame's making stops (unset: no limit), and whether something was left undrawn.
  std::optional<std::chrono::steady_clock::time_point> makeUntil;
  bool leftUndrawn = false;
  int madeCount = 0;  // of pictures and texts mayMake let be made, ever
  // Whether a new resampled picture or text may be made now; when not, the frame leaves it out.
  bool mayMake();
  // Whether the picture `id` is there or may be made now (its large picture counts as making).
  bool mayDraw(const std::string& id);
  // The look of the picture `id`, without making its texture.
  const Look& lookOf(const std::string& id);
  Look unmadeLook;  // lookOf's answer for a picture not made yet

  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // painter.cpp
  Impl(SDL_Renderer* r, BackendOptions o);
  ~Impl();
  void setColor(SDL_Texture* t, Color c);
  void fillRect(const SDL_FRect& r, Color c);
  void outlineRect(const SDL_FRect& r, Color c);
  // Emoji keep their proportions inside the box; shapes fill it.
  static SDL_FRect fit(const Texture& t, const Look& look, SDL_FRect box);
  static SDL_FRect whole(const Viewport& view);
  SDL_FRect canvasBox(const Viewport& view, float x, float y, float w, float h);
  void draw(const World& world, int width, int height, const Screen* screen, double now);

  // painter_changes.cpp
  // What the frame is drawn from: sprites, canvas items, the camera, the size, the pointer, the toast.
  std::uint64_t frameSignature(const World& world, int width, int height, const Screen* screen) const;
  bool changedSinceDrawn(const World& world, int width, int height, const Screen* screen, double now);
  // What the canvas items are drawn from, for the kept still picture.
  std::uint64_t backdropSignature(std::span<const CanvasItem> items) const;

  // painter_pictures.cpp
  Texture fromSurface(SDL_Surface* s);
  // The large surface of a look: the glyph (with a monster's rim and a badge) or the drawn shape.
  // For a monster, `bare` (when asked for) gets a copy of the picture before its rim.
  SDL_Surface* renderLook(const Look& look, SDL_Surface** bare = nullptr);
  Texture textureOf(SDL_Surface* s);
  const Art& picture(const std::string& id);
  // A picture not made yet, with its large texture now or only when a frame first asks for it.
  Art& makePicture(const std::string& id, bool withTexture);
  // The picture at w x h pixels (mirrored when asked): resampled once when that is smaller than the
  // picture, else the large texture (the renderer scales it up). Null when there is nothing to draw.
  // `degrees` (a multiple of kTurnStep, 0 for none) turns it: the texture is then larger than w x h.
  // `tint` is baked into the small picture (in steps of 1/32), so the copy needs no colour or alpha
  // modulation, which the software renderer does slowly.
  // `flash` (0..1) pulls the colours towards kHitColor, keeping the shape: a hit.
  const Texture* sizedPicture(const std::string& id, const Art& art, int w, int h, bool mirror, bool& exact,
                              int degrees = 0, Color tint = {1, 1, 1, 1}, float flash = 0);

  // painter_text.cpp
  TTF_Font* font(int pixels, bool bold, int outline = 0);
  // `outline` > 0: the rim of the letters that many pixels wide, to draw under the letters.
  const Texture* text(const std::string& s, int pixels, bool bold, int wrap, int outline = 0);
  void drawText(const SDL_FRect& box, float canvasScale, const Text& t);
  // A line of text centred in a canvas box.
  void drawLabel(const Viewport& view, const SDL_FRect& box, const std::string& s, float points, bool bold,
                 Color c);

  // painter_field.cpp
  // Falling streaks over the box, moving with game time (a pause stops the rain).
  void drawRain(const SDL_FRect& box, Color tint);
  void drawSprite(const Viewport& view, const Camera& camera, const GameObject& o, const Sprite& s);
  // A sprite the game is flying to a counter is drawn by its flyer instead (made the first time it
  // is seen flying, and kept after the object is gone until its arc is over). Returns whether the
  // flyer draws it. With reduced motion it goes straight, as the game moves it.
  bool takeFlight(const GameObject& o, const Sprite& s);
  // Each flyer at its place on the arc: eased along the way from `from` to `to`, bowed upwards.
  void drawFlyers(const Viewport& view, const Camera& camera);
  // A picture centred on a world point at w x h pixels, untinted and upright.
  void drawPictureAt(const Viewport& view, const Camera& camera, const std::string& id, Vec2 at, float w,
                     float h);
  // What shows up and what goes since the last frame: the sounds their looks ask for, and puffs.
  void notice(const GameObject& o, const Sprite& s, const Viewport& view, const Camera& camera);
  void noticeCanvas(const GameObject& o, const std::string& pictureId);
  void settleNoticed();
  void drawPuffs(const Viewport& view, const Camera& camera);
  // A cheap fingerprint of the still field: when it changes, the field is drawn again.
  std::uint64_t fingerprint(const std::vector<const SpriteItem*>& items, const Viewport& view,
                            const Camera& camera) const;
  // The background, every still sprite and then the canvas's `backdrop` items, from the kept picture
  // (drawn again when they changed). Returns false when the renderer cannot keep a picture; then
  // they are drawn as they come.
  bool drawStill(const Viewport& view, const Camera& camera, const std::vector<const SpriteItem*>& items,
                 std::span<const CanvasItem> backdrop);
  bool makeOnly(const Camera& camera, const std::vector<const SpriteItem*>& items,
                std::span<const CanvasItem> backdrop);

  // painter_canvas.cpp
  void drawImage(const SDL_FRect& box, const Image& img);
  void drawPlate(const SDL_FRect& box);
  void drawSlider(const SDL_FRect& box, const Slider& sl);
  void drawCanvasItem(const Viewport& view, const CanvasItem& item);
  // The leading canvas items that look the same until what they are drawn from changes: none that
  // a press reaches or that moves by itself (a button, with what belongs to it, or a slider).
  static std::size_t backdropLength(const std::vector<CanvasItem>& items);
  // What showing the item's pictures asks for, when it is not drawn this frame (its look is kept).
  void noticeCanvasItem(const CanvasItem& item);
  void drawFocus(const SDL_FRect& box);

  // painter_overlays.cpp
  void drawToast(const Viewport& view, const Screen& screen);
  // The film's picture, letterboxed inside the game's picture.
  void drawVideo(const Viewport& view, const VideoSurface& v);
  // The house advert: a page over the whole picture with the card, its name and text, a countdown
  // until it may be closed, then the close button.
  void drawAdvert(const Viewport& view, const AdvertPage& page);
  // The name of what lies under the pointer (a card on the bar, a unit on the field), in a small box
  // above the pointer.
  void drawHoverName(const Viewport& view, const World& world, const Screen& screen,
                     const std::vector<const SpriteItem*>& moving);
};

}  // namespace engine::sdl
