// Pictures drawn offscreen with SDL's software renderer: the picture library of backend_library.h.
#include "platform/sdl/backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend_library.h"
#include "platform/localization.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/sprite_map.h"

namespace engine::sdl {

namespace {
// The number of Libraries objects alive. The constructor starts SDL on the step from 0 to 1, and
// releaseLibraries stops it on the step back to 0.
int& libraryUsers() {
  static int n = 0;
  return n;
}
// Gives up one user; only the last one shuts the libraries down, in the reverse of the order they
// started in. The TTF_WasInit test is needed because failToStart also comes here when SDL_ttf
// never started.
void releaseLibraries() {
  if (--libraryUsers() > 0) return;
  IMG_Quit();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}
// Takes back the count the constructor has already added: an object whose constructor throws gets
// no destructor call to do it.
[[noreturn]] void failToStart(const char* what) {
  // Copied before the release, since shutting SDL down can wipe its error text.
  const std::string why = SDL_GetError();
  releaseLibraries();
  throw std::runtime_error(std::string("cannot start ") + what + ": " + why);
}
}  // namespace

Libraries::Libraries(Uint32 subsystems) : subsystems_(subsystems) {
  if (libraryUsers()++ == 0) {
    // TERM and INT are the game's own (platform/stop_signals.h), not a click on the window's close
    // button that asks "Leave the game?".
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The base library alone; the subsystems come further down. The hint above has to be set
    // before SDL starts.
    if (SDL_Init(0) != 0) failToStart("SDL");
    if (TTF_Init() != 0) failToStart("SDL_ttf");
    IMG_Init(IMG_INIT_PNG);
  }
  // Done for each object, not just the first: SDL counts the starts of a subsystem, and the
  // destructor pays back exactly this one. With 0 nothing more is started, which is enough to draw
  // in memory.
  if (subsystems_ && SDL_InitSubSystem(subsystems_) != 0) {
    const std::string why = SDL_GetError();
    releaseLibraries();
    throw std::runtime_error("cannot start SDL video: " + why);
  }
}

Libraries::~Libraries() {
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  releaseLibraries();
}

namespace {
// Copies a surface into a Picture of one 32-bit ARGB value per pixel, rows packed from the top.
// The surface passed in stays the caller's to free, also when this throws.
Picture pictureOf(SDL_Surface* surface) {
  Picture p;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) throw std::runtime_error(std::string("cannot read the picture: ") + SDL_GetError());
  p.width = argb->w;
  p.height = argb->h;
  p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  SDL_LockSurface(argb);
  // Row by row, because a surface's rows may be padded: pitch is the real distance between them in
  // bytes. At width 3, row 2 starts at pixels[6] and takes 12 bytes from 2 * pitch.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width)],
                static_cast<const Uint8*>(argb->pixels) + y * argb->pitch,
                static_cast<std::size_t>(p.width) * sizeof(std::uint32_t));
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return p;
}

}  // namespace

// The values are matched by position, so their order must follow the fields of BackendOptions.
BackendOptions BackendOptions::defaults() {
  const FontChoice fonts = findFonts(localization::selectedLanguage());
  return {SpriteMap::defaultPath(), fonts.emoji, fonts.text, fonts.bold};
}

// The libraries come first among the members, so they are released last, after the destructor body
// has freed what was made with SDL.
struct OffscreenCanvas::Impl {
  Libraries libraries{0};
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;

  Impl(int width, int height, const BackendOptions& options) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
      throw std::runtime_error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
    // Draws straight into the surface's memory, so the surface has to outlive the renderer.
    renderer = SDL_CreateSoftwareRenderer(surface);
    // The destructor does not run when a constructor throws, so the surface is freed by hand,
    // after the error text is copied.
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

// The size is checked before Impl exists, so a bad one such as 0x720 is refused without starting
// SDL.
OffscreenCanvas::OffscreenCanvas(int width, int height, const BackendOptions& options) {
  if (width <= 0 || height <= 0)
    throw std::runtime_error("offscreen size must be positive, got " + std::to_string(width) + "x" +
                             std::to_string(height));
  impl_ = std::make_unique<Impl>(width, height, options);
}

// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
OffscreenCanvas::~OffscreenCanvas() = default;

void OffscreenCanvas::draw(const World& world, const Screen* screen, double now) {
  impl_->painter->draw(world, impl_->surface->w, impl_->surface->h, screen, now);
  // The renderer batches its commands; they must reach the surface before anyone reads it.
  SDL_RenderFlush(impl_->renderer);
}

Picture OffscreenCanvas::picture() const { return pictureOf(impl_->surface); }
std::vector<std::string> OffscreenCanvas::takeSounds() { return impl_->painter->takeSounds(); }

void OffscreenCanvas::savePng(const std::string& path) const {
  // An opaque picture: the alpha channel carries nothing.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(impl_->surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
  const int status = IMG_SavePNG(rgb, path.c_str());
  // Freed before the status is looked at, so success and failure both release it.
  SDL_FreeSurface(rgb);
  if (status != 0) throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

// A fresh canvas for a single frame: no clock is passed, and sounds the frame asks for go away
// with the canvas.
void writeScreenshot(const World& world, int width, int height, const std::string& path,
                     const BackendOptions& options, const Screen* screen) {
  OffscreenCanvas canvas(width, height, options);
  canvas.draw(world, screen);
  canvas.savePng(path);
}

Picture readPicture(const std::string& path) {
  // Holds SDL for the length of the call, so pictures can be read with no window or canvas open.
  // Declared first, it lets go only after the surface is freed.
  Libraries libraries(0);
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
  Picture p;
  try {
    // pictureOf can throw, and the loaded surface must be freed then too.
    p = pictureOf(s);
  } catch (...) {
    SDL_FreeSurface(s);
    throw;
  }
  SDL_FreeSurface(s);
  return p;
}

}  // namespace engine::sdl

// The picture library's table (backend_library.h).
extern "C" const engine::PictureBackend* critterlanes_picture_backend() {
  // Built at the first call and kept until the program ends, so callers may hold the pointer and
  // must not free it.
  static const engine::PictureBackend table{[](const engine::World& world, int width, int height,
                                               const std::string& path, const engine::Screen* screen) {
    // The defaults are worked out for each screenshot, so the fonts follow the language selected
    // at that moment.
    engine::sdl::writeScreenshot(world, width, height, path, engine::sdl::BackendOptions::defaults(), screen);
  }};
  return &table;
}
