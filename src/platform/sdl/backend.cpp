#include "platform/sdl/backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <stdexcept>

#include "platform/sdl/audio.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/sprite_map.h"
#include "platform/sdl/view.h"

namespace engine::sdl {

namespace {
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr double kFramesPerSecond = 120;

// SDL, SDL_ttf and SDL_image are brought up by the first user and shut down after the last, so that
// nothing of theirs is left behind when the program ends.
class Libraries {
 public:
  explicit Libraries(Uint32 subsystems) : subsystems_(subsystems) {
    if (users()++ == 0) {
      if (SDL_Init(0) != 0) fail("SDL");
      if (TTF_Init() != 0) fail("SDL_ttf");
      IMG_Init(IMG_INIT_PNG);
    }
    if (subsystems_ && SDL_InitSubSystem(subsystems_) != 0) {
      const std::string why = SDL_GetError();
      release();
      throw std::runtime_error("cannot start SDL video: " + why);
    }
  }
  ~Libraries() {
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    release();
  }
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;

 private:
  static int& users() {
    static int n = 0;
    return n;
  }
  void fail(const char* what) {
    const std::string why = SDL_GetError();
    release();
    throw std::runtime_error(std::string("cannot start ") + what + ": " + why);
  }
  static void release() {
    if (--users() > 0) return;
    IMG_Quit();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
  }
  Uint32 subsystems_;
};

Picture pictureOf(SDL_Surface* surface) {
  Picture p;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) throw std::runtime_error(std::string("cannot read the picture: ") + SDL_GetError());
  p.width = argb->w;
  p.height = argb->h;
  p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  SDL_LockSurface(argb);
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width)],
                static_cast<const Uint8*>(argb->pixels) + y * argb->pitch,
                static_cast<std::size_t>(p.width) * sizeof(std::uint32_t));
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return p;
}

void toggleFullscreen(SDL_Window* window) {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}
}  // namespace

BackendOptions BackendOptions::defaults() {
  return {SpriteMap::defaultPath(), CRITTER_EMOJI_FONT, CRITTER_TEXT_FONT, CRITTER_TEXT_FONT_BOLD};
}

void runWindow(World& world, const BackendOptions& options, int maxFrames) {
  Libraries libraries(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Window* window =
      SDL_CreateWindow("Critter Lanes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                       kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    throw std::runtime_error("cannot draw in the window: " + why);
  }
  {
    Painter painter(renderer, options);
    Audio audio;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto frameTicks = static_cast<Uint64>(ticksPerSecond / kFramesPerSecond);
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    for (int frame = 0; running && (maxFrames <= 0 || frame < maxFrames); ++frame) {
      const Uint64 start = SDL_GetPerformanceCounter();
      int outW = 0, outH = 0, winW = 0, winH = 0;
      SDL_GetRendererOutputSize(renderer, &outW, &outH);
      SDL_GetWindowSize(window, &winW, &winH);
      const Viewport view = letterbox(outW, outH);
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
          running = false;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          toggleFullscreen(window);
        } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
          // Mouse positions are in window points; the picture is in output pixels (they differ on
          // high-density screens).
          const float sx = winW > 0 ? static_cast<float>(outW) / static_cast<float>(winW) : 1;
          const float sy = winH > 0 ? static_cast<float>(outH) / static_cast<float>(winH) : 1;
          pressAtPixel(world, view,
                       {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
        }
      }
      if (!running) break;
      const Uint64 now = SDL_GetPerformanceCounter();
      world.advance(static_cast<double>(now - last) / ticksPerSecond);
      last = now;
      audio.update(world);
      painter.draw(world, outW, outH);
      SDL_RenderPresent(renderer);
      const Uint64 spent = SDL_GetPerformanceCounter() - start;
      if (spent < frameTicks) {
        const auto ms =
            static_cast<Uint32>(static_cast<double>(frameTicks - spent) * 1000.0 / ticksPerSecond);
        if (ms > 0) SDL_Delay(ms);
      }
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

struct OffscreenCanvas::Impl {
  Libraries libraries{0};
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;

  Impl(int width, int height, const BackendOptions& options) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
      throw std::runtime_error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
      const std::string why = SDL_GetError();
      SDL_FreeSurface(surface);
      throw std::runtime_error("cannot draw offscreen: " + why);
    }
    painter = std::make_unique<Painter>(renderer, options);
  }
  ~Impl() {
    painter.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

OffscreenCanvas::OffscreenCanvas(int width, int height, const BackendOptions& options) {
  if (width <= 0 || height <= 0)
    throw std::runtime_error("offscreen size must be positive, got " + std::to_string(width) + "x" +
                             std::to_string(height));
  impl_ = std::make_unique<Impl>(width, height, options);
}

OffscreenCanvas::~OffscreenCanvas() = default;

void OffscreenCanvas::draw(const World& world) {
  impl_->painter->draw(world, impl_->surface->w, impl_->surface->h);
  // The renderer batches its commands; they must reach the surface before anyone reads it.
  SDL_RenderFlush(impl_->renderer);
}

Picture OffscreenCanvas::picture() const { return pictureOf(impl_->surface); }

void OffscreenCanvas::savePng(const std::string& path) const {
  // An opaque picture: the alpha channel carries nothing.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(impl_->surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
  const int status = IMG_SavePNG(rgb, path.c_str());
  SDL_FreeSurface(rgb);
  if (status != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

void writeScreenshot(const World& world, int width, int height, const std::string& path,
                     const BackendOptions& options) {
  OffscreenCanvas canvas(width, height, options);
  canvas.draw(world);
  canvas.savePng(path);
}

Picture readPicture(const std::string& path) {
  Libraries libraries(0);
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
  Picture p;
  try {
    p = pictureOf(s);
  } catch (...) {
    SDL_FreeSurface(s);
    throw;
  }
  SDL_FreeSurface(s);
  return p;
}

}  // namespace engine::sdl
