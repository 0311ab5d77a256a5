/*
 * Keeps the film frame, the advert press and the fade that a presenter draws from, plus a
 * windowless presenter that queues input and records what it was shown. The frame's serial number
 * grows with each change, clearing included.
 */
#include "platform/presenter.h"

#include <algorithm>

namespace engine {

void VideoSurface::setFrame(int width, int height, std::vector<std::uint32_t> pixels) {
  // The product is taken in size_t, since two large int sides could overflow. A frame that does
  // not fit also stops playback, through clear.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    clear();
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  ++serial_;
}

void VideoSurface::clear() {
  width_ = height_ = 0;
  std::vector<std::uint32_t>().swap(pixels_);  // the film's memory goes back
  playing_ = false;
  ++serial_;
}

CanvasRect advertCloseBox() { return {1920 - 40 - 110, 1080 - 40 - 110, 110, 110}; }

bool Screen::pressAdvert(Vec2 canvasPoint) {
  if (!advert_) return false;
  if (advert_->closable && advertCloseBox().contains(canvasPoint) && advert_->onClose) {
    // The handler may close or replace the page; keep it alive while it runs.
    auto onClose = advert_->onClose;
    onClose();
  }
  return true;
}

float Screen::transitionCover(double now) const {
  if (!transitionFrom_ || reducedMotion_) return 0;
  // With a 0.3 second fade, 0.075 seconds in gives t = 0.25 and a cover of 0.75; a clock reading
  // before the start gives 0.
  const double t = (now - *transitionFrom_) / kTransitionSeconds;
  if (t < 0 || t >= 1) return 0;
  return static_cast<float>(1 - t);
}

std::vector<InputEvent> NullPresenter::poll() {
  std::vector<InputEvent> out;
  // The swap leaves the queue empty, so each event is delivered once.
  out.swap(pending_);
  return out;
}

void NullPresenter::present(World& world, const Screen& screen) {
  ++frames;
  for (auto& s : world.takeOneShots()) oneShots.push_back(std::move(s));
  advertShown = screen.advert() != nullptr;
  videoShown = screen.video().playing();
  toastShown = screen.toast();
}

void NullPresenter::queueKey(std::string key) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = std::move(key);
  pending_.push_back(std::move(e));
}

void NullPresenter::queuePress(Vec2 canvas, Vec2 world) {
  InputEvent e;
  e.kind = InputEvent::Kind::Press;
  e.canvas = canvas;
  e.world = world;
  pending_.push_back(std::move(e));
}

}  // namespace engine
