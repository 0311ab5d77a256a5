#include "platform/sdl/backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "platform/backend_library.h"
#include "platform/facilities/adverts.h"
#include "platform/files.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/presentation_settings.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/sprite_map.h"
#include "platform/sdl/video_screen.h"
#include "platform/sdl/view.h"
#include "platform/toast.h"

namespace engine::sdl {

namespace {
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr int kMinWidth = 640;
constexpr int kTitleBar = 64;         // room left for a window manager's title bar and a panel
constexpr double kRedrawSeconds = 1;  // a still picture is drawn again this often
constexpr double kDefaultRefreshRate = 60;
constexpr double kPrepareSeconds = 0.003;

// The window's size: 1280 x 720 unless the screen's usable area (less a title bar) is smaller, then
// the largest 16:9 size that fits.
void defaultWindowSize(int& w, int& h) {
  w = kWindowWidth;
  h = kWindowHeight;
  SDL_Rect usable{};
  // With no usable answer from SDL the size stays 1280 x 720.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const int roomW = usable.w * 95 / 100, roomH = usable.h - kTitleBar;
  if (roomW >= w && roomH >= h) return;
  // Width is limited by the room across and by the room down turned into a width. Usable 1366 x
  // 728 leaves 1297 x 664; 664 rows allow a width of 1180, so the window is 1180 x 663.
  w = std::min(roomW, roomH * kAspectWidth / kAspectHeight);
  // On a very small screen the minimum wins over fitting, and the window may be larger than the
  // room.
  w = std::max(w, kMinWidth);
  h = w * kAspectHeight / kAspectWidth;
}

// The game's icon: the monkey of the first card on a green disc, drawn with the emoji font.
SDL_Surface* makeIcon(const BackendOptions& options) {
  // The caller frees the returned surface; null means no icon, which the window accepts.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return nullptr;
  SDL_LockSurface(icon);
  for (int y = 0; y < 64; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < 64; ++x) {
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      // Distance in from the rim, negative outside the disc; 31.5 is the middle of pixels 0 to 63.
      // Alpha fades over one pixel around the rim: at (0, 31) `inward` is about 0, so alpha is
      // about half, while the corner (0, 0) is at about -13 and fully clear. The outer 3 pixels
      // get the darker green.
      const float inward = 31.5f - std::sqrt(dx * dx + dy * dy);
      const auto a = static_cast<Uint8>(std::clamp(inward + 0.5f, 0.0f, 1.0f) * 255);
      row[x] =
          inward < 3 ? SDL_MapRGBA(icon->format, 60, 110, 40, a) : SDL_MapRGBA(icon->format, 124, 182, 72, a);
    }
  }
  SDL_UnlockSurface(icon);
  // Without a font, or with one that does not open, the icon is the plain disc.
  if (TTF_Font* f = options.emojiFont.empty() ? nullptr : TTF_OpenFont(options.emojiFont.c_str(), 109)) {
    if (SDL_Surface* glyph = TTF_RenderUTF8_Blended(f, "\xF0\x9F\x90\x92", SDL_Color{255, 255, 255, 255})) {
      SDL_Rect to{10, 8, 44, 46};
      SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_BLEND);
      SDL_BlitScaled(glyph, nullptr, icon, &to);
      SDL_FreeSurface(glyph);
    }
    TTF_CloseFont(f);
  }
  return icon;
}

// Whether the renderer draws through OpenGL on a software rasterizer (Mesa's llvmpipe or softpipe,
// as on a machine without a graphics driver). There SDL's own software renderer, presenting through
// shared memory, draws the same picture at a fraction of the cost.
bool glOnSoftwareRasterizer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string rasterizer(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (rasterizer.find(soft) != std::string::npos) return true;
  return false;
}

// Whether the machine may have a graphics driver at all: a render node or card of the kernel's direct
// rendering that this user can open. Without one any GL is a software rasterizer, and trying it
// first would load it (tens of megabytes) only to put it aside.
bool graphicsDeviceAvailable() {
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::strcmp(soft, "0") != 0)
    return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if ((name.starts_with("renderD") || name.starts_with("card")) &&
        access(entry.path().c_str(), R_OK | W_OK) == 0)
      return true;
  }
  return false;
}

// The window's renderer: the accelerated one unless it is GL on a software rasterizer, then SDL's
// software renderer. A renderer named in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* makeRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool choose = !(asked && *asked);
  if (choose && !graphicsDeviceAvailable()) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return software;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer && choose && glOnSoftwareRasterizer(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    // The window's pixels go straight to the display, not through a GL texture (unless asked).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

// Frames per second of the display the window opens on; 60 when it does not say.
double displayRefreshRate() {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return kDefaultRefreshRate;
  return mode.refresh_rate;
}

// A gamepad plays through the keys a keyboard player uses (input.h): the D-pad is the arrows, A
// presses (Return), B goes back (Escape), Start pauses (P), the shoulders choose the previous and
// the next card (PageUp, PageDown).
const char* gamepadKey(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
    case SDL_CONTROLLER_BUTTON_A: return "Return";
    case SDL_CONTROLLER_BUTTON_B: return "Escape";
    case SDL_CONTROLLER_BUTTON_START: return "P";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PageUp";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "PageDown";
    default: return nullptr;
  }
}

std::string keyName(SDL_Keycode key) {
  const char* name = SDL_GetKeyName(key);
  return name ? name : "";
}

// Where CRITTER_FRAME_LOG asks for it, one line a frame: when it began (seconds since the window
// opened), the milliseconds its work took (input, the world's steps, the frame hooks, the drawing,
// before the wait for the next frame), the milliseconds of the drawing and showing alone, whether
// it was drawn, the scene, and the milliseconds of processor time the window's thread spent on the
// work (on a busy machine the work also waits for a core). bench/window_cost reads it.
class FrameLog {
 public:
  FrameLog() {
    const char* path = std::getenv("CRITTER_FRAME_LOG");
    if (path && *path && !(file_ = std::fopen(path, "w")))
      log(std::string("Cannot write the frame log ") + path + ": " + std::strerror(errno));
  }
  ~FrameLog() {
    if (file_) std::fclose(file_);
  }
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  bool on() const { return file_ != nullptr; }
  void begin() {
    if (file_) cpuStart_ = threadSeconds();
  }
  void write(double start, double work, double draw, bool drawn, const std::string& scene) {
    if (file_)
      std::fprintf(file_, "%.4f\t%.3f\t%.3f\t%d\t%s\t%.3f\n", start, work * 1000, draw * 1000, drawn ? 1 : 0,
                   scene.c_str(), (threadSeconds() - cpuStart_) * 1000);
  }

 private:
  static double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  std::FILE* file_ = nullptr;
  double cpuStart_ = 0;
};

class Window final : public Presenter {
 public:
  explicit Window(const BackendOptions& options) : libraries_(SDL_INIT_VIDEO | SDL_INIT_EVENTS) {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = 0, h = 0;
    defaultWindowSize(w, h);
    lastPlaced(x, y, w, h);
    window_ = SDL_CreateWindow("Critter Lanes", x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // Without a display SDL falls back to a driver nobody sees, and the game would play on unseen
    // for ever; only a driver chosen on purpose (SDL_VIDEODRIVER) may be one of those.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!chosen || !*chosen) && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      SDL_DestroyWindow(window_);
      throw std::runtime_error(
          "there is no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?); set "
          "SDL_VIDEODRIVER to play without one on purpose");
    }
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinWidth * kAspectHeight / kAspectWidth);
    if (SDL_Surface* icon = makeIcon(options)) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
    renderer_ = makeRenderer(window_);
    if (!renderer_) {
      const std::string why = SDL_GetError();
      SDL_DestroyWindow(window_);
      throw std::runtime_error("cannot draw in the window: " + why);
    }
    painter_ = std::make_unique<Painter>(renderer_, options);
    // Black at once, before the first frame: the window shows no leftover pixels, and what its first
    // showing sets up (the picture it is shown through) is not part of the first frame's work.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    audio_ = std::make_unique<Audio>();
    ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    origin_ = SDL_GetPerformanceCounter();
    // Gamepads are welcome but not needed: without the subsystem the game plays on as before.
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  ~Window() override {
    keepPlacement();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    audio_.reset();
    painter_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }

  std::vector<InputEvent> poll() override {
    frameStart_ = now();
    frameLog_.begin();
    std::vector<InputEvent> out;
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_GetWindowSize(window_, &winW, &winH);
    const Viewport view = letterbox(outW, outH);
    // Mouse positions are in window points; the picture is in output pixels (they differ on
    // high-density screens).
    const float sx = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1;
    const float sy = winH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1;
    auto placed = [&](InputEvent::Kind kind, int x, int y) {
      InputEvent e;
      e.kind = kind;
      const Vec2 pixel{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
      e.onPicture = inside(view, pixel);
      e.canvas = windowToCanvas(view, pixel);
      e.world = windowToWorld(view, worldCamera_, pixel);
      return e;
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) {
        InputEvent e;
        e.kind = InputEvent::Kind::Quit;
        out.push_back(e);
      } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = keyName(ev.key.keysym.sym);
        if (!e.key.empty()) out.push_back(std::move(e));
      } else if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT) {
        out.push_back(placed(InputEvent::Kind::Press, ev.button.x, ev.button.y));
      } else if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_RIGHT) {
        out.push_back(placed(InputEvent::Kind::Cancel, ev.button.x, ev.button.y));
      } else if (ev.type == SDL_MOUSEMOTION) {
        out.push_back(placed(InputEvent::Kind::Hover, ev.motion.x, ev.motion.y));
      } else if (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                ev.window.event == SDL_WINDOWEVENT_RESTORED)) {
        exposed_ = true;
      } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_LEAVE) {
        InputEvent e;
        e.kind = InputEvent::Kind::Hover;
        e.onPicture = false;
        out.push_back(e);
      } else if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which))
          pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      } else if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
          sticks_.erase(ev.cdevice.which);
        }
      } else if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
        if (const char* key = gamepadKey(static_cast<SDL_GameControllerButton>(ev.cbutton.button))) {
          InputEvent e;
          e.kind = InputEvent::Kind::Key;
          e.key = key;
          out.push_back(std::move(e));
        }
      } else if (ev.type == SDL_CONTROLLERAXISMOTION) {
        if (const char* key = stickKey(ev.caxis.which, ev.caxis.axis, ev.caxis.value)) {
          InputEvent e;
          e.kind = InputEvent::Kind::Key;
          e.key = key;
          out.push_back(std::move(e));
        }
      }
    }
    return out;
  }

  void present(World& world, const Screen& screen) override {
    worldCamera_ = world.camera();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // A frame that would look like the last one is not drawn again (a still screen costs next to
    // nothing); the window is still drawn after it was uncovered, and once a second whatever happens.
    const double at = now();
    const bool changed = painter_->changedSinceDrawn(world, outW, outH, &screen, at);
    drawn_ = changed || exposed_ || at - drawnAt_ >= kRedrawSeconds;
    if (drawn_) {
      painter_->draw(world, outW, outH, &screen, at);
      SDL_RenderPresent(renderer_);
      drawnAt_ = at;
      exposed_ = false;
    } else {
      painter_->prepareAhead(kPrepareSeconds);  // a frame that draws nothing makes pictures ahead
    }
    if (frameLog_.on()) {
      drawSeconds_ = now() - at;
      scene_ = world.sceneName();
    }
    for (auto& clip : painter_->takeSounds()) world.queueOneShot(std::move(clip));
    audio_->update(world);
  }

  double now() override {
    // Subtracting as integers first keeps the full precision of the counter, which can be a very
    // large number.
    return static_cast<double>(SDL_GetPerformanceCounter() - origin_) / ticksPerSecond_;
  }

  void waitUntil(double until) override {
    if (frameLog_.on()) frameLog_.write(frameStart_, now() - frameStart_, drawSeconds_, drawn_, scene_);
    const double left = until - now();
    if (left <= 0) return;
    // To the microsecond: whole milliseconds (SDL_Delay) would give 62 frames where 60 are asked.
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }

  void setFullscreen(bool on) override {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  bool fullscreen() const override { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }
  void setVolumes(float music, float effects) override { audio_->setVolumes(music, effects); }
  // Where the game's picture is in the window, in output pixels.
  Viewport pictureArea() const {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    return letterbox(outW, outH);
  }

 private:
  // The place and size the window had when the game last closed, when it still fits on a screen.
  static void lastPlaced(int& x, int& y, int& w, int& h) {
    const std::optional<WindowPlacement> last = WindowPlacement::read();
    if (!last) return;
    const int minHeight = kMinWidth * kAspectHeight / kAspectWidth;
    w = std::max(last->width, kMinWidth);
    h = std::max(last->height, minHeight);
    // Only a place where the title bar's row is on some display, so the window can still be grabbed.
    const SDL_Rect top{last->x, last->y, w, kTitleBar};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(d, &usable) == 0 && SDL_HasIntersection(&top, &usable)) {
        w = std::min(w, std::max(usable.w, kMinWidth));
        h = std::min(h, std::max(usable.h, minHeight));
        x = last->x;
        y = last->y;
        return;
      }
    }
  }
  // What the next start restores: fullscreen or not, and the window's place and size out of it.
  void keepPlacement() {
    PresentationSettings settings = PresentationSettings::read();
    const bool full = fullscreen();
    if (settings.fullscreen != full) {
      settings.fullscreen = full;
      settings.write();
    }
    if (full || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    if (p.width > 0 && p.height > 0 && WindowPlacement::read() != p) p.write();
  }
  // A stick pushed past about half way is one arrow key; it must come back near the middle before
  // the same axis gives another.
  const char* stickKey(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return nullptr;
    constexpr int kPushed = 16000, kBack = 8000;
    int& held = sticks_[pad][axis];  // -1, 0 or 1
    const int side = value > kPushed ? 1 : value < -kPushed ? -1 : 0;
    if (side == 0) {
      if (std::abs(static_cast<int>(value)) < kBack) held = 0;
      return nullptr;
    }
    if (side == held) return nullptr;
    held = side;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return side > 0 ? "Right" : "Left";
    return side > 0 ? "Down" : "Up";  // SDL's y axis grows downwards
  }

  Libraries libraries_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<Audio> audio_;
  double ticksPerSecond_ = 1;
  Uint64 origin_ = 0;
  Camera worldCamera_;   // the camera of the last frame drawn: the one the person saw
  bool exposed_ = true;  // the window was uncovered or resized: draw it whatever changed
  double drawnAt_ = 0;   // when the last frame was drawn
  bool gamepads_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  FrameLog frameLog_;
  double frameStart_ = 0;   // when the frame's poll began
  double drawSeconds_ = 0;  // of this frame's present()
  bool drawn_ = false;      // whether this frame was drawn
  std::string scene_;
  std::map<SDL_JoystickID, std::map<Uint8, int>> sticks_;
};
}  // namespace

std::unique_ptr<Presenter> openWindow(const BackendOptions& options) {
  return std::make_unique<Window>(options);
}

void runWindow(World& world, const BackendOptions& options, int maxFrames, const LoopOptions& hooks) {
  // The settings and the game services' file reach the disk on a thread of their own: a frame never
  // waits for the disk. Everything handed over is written before this returns (the window's last
  // settings too: it goes first).
  files::WriteBehind writeBehind;
  auto window = std::make_unique<Window>(options);
  Screen screen;
  screen.setToastSource(currentToast);
  LoopOptions loop;
  loop.maxFrames = maxFrames;
  loop.framesPerSecond = 0;  // what the game asks for (app::targetFrameRate)
  // No more than the display shows, or the rate the player chose.
  const double display = displayRefreshRate();
  PresentationSettings settings = PresentationSettings::read();
  loop.frameCap = [&] { return settings.frameCap(display); };
  VideoFeed film(VideoFeed::Opening::Ahead);
  // The player's settings, applied as they change (fullscreen only when the setting itself changes,
  // so F11 keeps working between changes).
  std::optional<bool> fullscreenSetting;
  loop.onFrame = [&](double delta) {
    settings = PresentationSettings::read();
    window->setVolumes(static_cast<float>(settings.musicVolume) / kVolumeSteps,
                       static_cast<float>(settings.effectsVolume) / kVolumeSteps);
    screen.setReducedMotion(settings.reducedMotion);
    if (fullscreenSetting != settings.fullscreen) {
      if (fullscreenSetting || settings.fullscreen) window->setFullscreen(settings.fullscreen);
      fullscreenSetting = settings.fullscreen;
    }
    const Viewport area = window->pictureArea();
    film.update(world, screen.video(), area.w, area.h);
    if (hooks.onFrame) hooks.onFrame(delta);
  };
  loop.onInput = hooks.onInput;
  loop.namer = hooks.namer;
  // House adverts show their pages on this screen while the window is open.
  struct AdvertScreen {
    HouseAdverts* house;
    explicit AdvertScreen(Screen& s) : house(dynamic_cast<HouseAdverts*>(&adverts())) {
      if (house) house->setScreen(&s);
    }
    ~AdvertScreen() {
      if (house) house->setScreen(nullptr);
    }
    AdvertScreen(const AdvertScreen&) = delete;
    AdvertScreen& operator=(const AdvertScreen&) = delete;
  } advertScreen(screen);
  runLoop(world, *window, screen, loop);
}

void showFilmFrame(World& world, Screen& screen) {
  VideoFeed film;
  film.update(world, screen.video());
}

}  // namespace engine::sdl

// The window library's table (backend_library.h).
extern "C" const engine::WindowBackend* critterlanes_window_backend() {
  static const engine::WindowBackend table{
      [](engine::World& world, const engine::LoopOptions& hooks) {
        engine::sdl::runWindow(world, engine::sdl::BackendOptions::defaults(), 0, hooks);
      },
      [](engine::World& world, engine::Screen& screen) { engine::sdl::showFilmFrame(world, screen); }};
  return &table;
}
