#pragma once
// What shows a world to a person and hears from them: a window on the desktop (platform/sdl), or
// nothing at all (NullPresenter, for headless runs and tests). The loop (game_loop.h) drives a
// presenter; game code never talks to one, it only fills the world's presentation state and, for
// what is drawn over the world, the Screen below.
//
// Hook points on the Screen (owned by whoever runs the loop, handed to the services that need it):
//  - video(): a VideoSurface. A video player writes each decoded frame into it (0xAARRGGBB pixels,
//    rows top down) with setFrame() and says playing/stopped. While it plays the presenter draws the
//    frame letterboxed over the whole picture: above the world's sprites and below the UI canvas, so
//    the game's own subtitles and Skip button stay on top of the film.
//  - showAdvert(page) / closeAdvert(): a full-screen advert page drawn above everything but the
//    toast: a picture (a sprite-map id), a name, a description, a countdown ("5") and a close button
//    in advertCloseBox(). While a page is up it takes every press and key; a press in the close box,
//    or Escape, runs page.onClose once page.closable is set. The advert service keeps secondsLeft and
//    closable up to date (advert() gives the page back for that).
//  - setToastSource(f): where the toast to draw comes from; the desktop toast's current() in a window.
//  - startTransition(): a short fade from black, drawn over everything; the loop starts one whenever
//    a scene opens (not with reduced motion).
//  - hover: where the pointer rests (canvas and world); setNamer(f) says what the picture under it
//    is called, and the presenter shows that name by the pointer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/toast.h"
#include "platform/world.h"

namespace engine {

// One thing a person did, already placed in canvas and world terms by the presenter.
struct InputEvent {
  enum class Kind {
    Press,   // the main button (a touch)
    Cancel,  // the other button; delivered as the key kCancelKey
    Key,     // a key went down (repeats are not sent)
    Hover,   // the pointer moved
    Quit,    // the window was asked to close
  };
  Kind kind = Kind::Press;
  std::string key;        // Key: the SDL key name
  bool onPicture = true;  // Press, Cancel, Hover: inside the 16:9 picture (not on the bars)
  Vec2 canvas{};          // canvas point (1920 x 1080, y up)
  Vec2 world{};           // the same place in the world
};

class VideoSurface {
 public:
  // A new frame of width x height pixels; bumps serial() so the presenter uploads it once.
  void setFrame(int width, int height, std::vector<std::uint32_t> pixels);
  void setPlaying(bool on) { playing_ = on; }
  bool playing() const { return playing_ && width_ > 0 && height_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  std::uint64_t serial() const { return serial_; }
  void clear();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t serial_ = 0;
  bool playing_ = false;
};

struct AdvertPage {
  std::string picture;      // sprite-map id of the card shown
  std::string name;         // the card's name, in the player's language
  std::string description;  // its text
  std::string countdown;    // drawn in the corner while it is not yet closable ("5")
  std::string closeLabel = "X";
  bool closable = false;
  std::function<void()> onClose;
};

// The close button of an advert page on the canvas (lower left corner, size).
struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};
CanvasRect advertCloseBox();

class Screen {
 public:
  static constexpr double kTransitionSeconds = 0.3;

  VideoSurface& video() { return video_; }
  const VideoSurface& video() const { return video_; }

  void showAdvert(AdvertPage page) { advert_ = std::move(page); }
  void closeAdvert() { advert_.reset(); }
  AdvertPage* advert() { return advert_ ? &*advert_ : nullptr; }
  const AdvertPage* advert() const { return advert_ ? &*advert_ : nullptr; }
  // A press while a page is up: closes it through its onClose when the close box is hit and the
  // page is closable. Returns whether a page was up (it takes the press either way).
  bool pressAdvert(Vec2 canvasPoint);

  using ToastSource = std::function<std::optional<ShownToast>()>;
  void setToastSource(ToastSource source) { toastSource_ = std::move(source); }
  std::optional<ShownToast> toast() const { return toastSource_ ? toastSource_() : std::nullopt; }

  // Presenter clock seconds at which the current fade began, or none.
  void startTransition(double now) { transitionFrom_ = now; }
  void setReducedMotion(bool on) { reducedMotion_ = on; }
  bool reducedMotion() const { return reducedMotion_; }
  // How dark the fade is at `now`: 1 at its start, 0 once it is over.
  float transitionCover(double now) const;

  // What a picture under the pointer is called (a card's title), or empty for no name.
  using Namer = std::function<std::string(std::string_view picture)>;
  void setNamer(Namer namer) { namer_ = std::move(namer); }
  std::string nameOf(std::string_view picture) const { return namer_ ? namer_(picture) : std::string(); }

  struct Hover {
    bool on = false;
    Vec2 canvas{};
    Vec2 world{};
  };
  Hover hover;

 private:
  VideoSurface video_;
  std::optional<AdvertPage> advert_;
  ToastSource toastSource_;
  Namer namer_;
  std::optional<double> transitionFrom_;
  bool reducedMotion_ = false;
};

class Presenter {
 public:
  Presenter() = default;
  virtual ~Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // What the person did since the last call, oldest first.
  virtual std::vector<InputEvent> poll() = 0;
  // Draws one frame of the world with the screen's overlays, shows it, and plays the sounds the
  // world asks for (its one-shots are taken here).
  virtual void present(World& world, const Screen& screen) = 0;
  // Seconds on the presenter's clock: real time in a window, frames x their length in a null one.
  virtual double now() = 0;
  // Waits until the clock reads `until` (a window sleeps; a null presenter's clock jumps there).
  virtual void waitUntil(double until) = 0;
  virtual void setFullscreen(bool /*on*/) {}
  virtual bool fullscreen() const { return false; }
  // 0..1 each; the music is every looping source.
  virtual void setVolumes(float /*music*/, float /*effects*/) {}
};

// Shows nothing and hears only what it is told: tests and headless runs queue input on it and read
// what would have been on screen.
class NullPresenter final : public Presenter {
 public:
  std::vector<InputEvent> poll() override;
  void present(World& world, const Screen& screen) override;
  double now() override { return clock_; }
  void waitUntil(double until) override { clock_ = std::max(clock_, until); }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  bool fullscreen() const override { return fullscreen_; }
  void setVolumes(float music, float effects) override {
    musicVolume = music;
    effectsVolume = effects;
  }

  // Delivered at the next poll().
  void queue(InputEvent e) { pending_.push_back(std::move(e)); }
  void queueKey(std::string key);
  void queuePress(Vec2 canvas, Vec2 world);

  int frames = 0;
  std::vector<std::string> oneShots;  // every one-shot the world asked for, in order
  bool advertShown = false;           // in the last frame
  bool videoShown = false;
  std::optional<ShownToast> toastShown;
  float musicVolume = 1, effectsVolume = 1;

 private:
  std::vector<InputEvent> pending_;
  double clock_ = 0;
  bool fullscreen_ = false;
};

}  // namespace engine
