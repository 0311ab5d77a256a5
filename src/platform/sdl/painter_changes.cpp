// Whether a frame would look like the one drawn last: the window draws only when it would not.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/input.h"
#include "platform/sdl/painter_impl.h"

namespace engine::sdl {

namespace {
// FNV-1a over what the frame is drawn from.
class Signature {
 public:
  // Hashes the value's bytes as they lie in memory, so it suits plain values only: a pointer would
  // be hashed as an address. Strings go to the overload below.
  template <typename T>
  void add(const T& value) {
    bytes(&value, sizeof value);
  }
  void add(const std::string& s) {
    // The length goes first, so that "ab", "c" and "a", "bc" do not give the same bytes.
    add(s.size());
    bytes(s.data(), s.size());
  }
  std::uint64_t value() const { return h_; }

 private:
  void bytes(const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    // Multiplying after each byte makes the order count, so two items that swap places change the
    // result.
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  std::uint64_t h_ = 1469598103934665603ull;
};

// With the serial in, an object replaced by an identical one still counts as a change.
void addObject(Signature& sig, const GameObject& o) {
  sig.add(o.serial());
  sig.add(o.position());
  sig.add(o.lossyScale());
  sig.add(o.rotation());
}

// Serves both the kept backdrop and the whole frame. Whatever drawCanvasItem comes to depend on
// must be added here too, or changing it will not cause a redraw.
void addCanvasItem(Signature& sig, const CanvasItem& item) {
  addObject(sig, *item.object);
  sig.add(item.rect->size);
  sig.add(item.rect->order);
  for (const auto& comp : item.object->components()) {
    sig.add(comp->enabled());
    if (const auto* img = dynamic_cast<const Image*>(comp.get())) {
      sig.add(img->picture);
      sig.add(img->color);
      sig.add(img->fillAmount());
    } else if (const auto* t = dynamic_cast<const Text*>(comp.get())) {
      sig.add(t->text);
      sig.add(t->fontSize);
      sig.add(t->color);
      sig.add(t->bold);
      sig.add(t->outline);
      sig.add(t->outlineColor);
    } else if (const auto* b = dynamic_cast<const Button*>(comp.get())) {
      sig.add(b->interactable);
      sig.add(b->refused);
    } else if (const auto* sl = dynamic_cast<const Slider*>(comp.get())) {
      sig.add(sl->minValue);
      sig.add(sl->maxValue);
      sig.add(sl->value());
    }
  }
}
}  // namespace

// Lets drawStill see when the canvas items in its kept picture have changed. No items give the
// fixed starting value.
std::uint64_t Painter::Impl::backdropSignature(std::span<const CanvasItem> items) const {
  Signature sig;
  for (const CanvasItem& item : items) addCanvasItem(sig, item);
  return sig.value();
}

// Leaves time out: what moves by itself is caught by changedSinceDrawn instead.
std::uint64_t Painter::Impl::frameSignature(const World& world, int width, int height,
                                            const Screen* screen) const {
  Signature sig;
  sig.add(width);
  sig.add(height);
  const Camera& camera = world.camera();
  sig.add(camera.center);
  sig.add(camera.halfHeight);
  sig.add(camera.background);
  for (const SpriteItem& it : worldSprites(world)) {
    addObject(sig, *it.object);
    const Sprite& s = *it.sprite;
    sig.add(s.picture);
    sig.add(s.color);
    sig.add(s.sortingOrder);
    sig.add(s.size);
    // A new hit brings on the first frame of its flash; after that inMotion keeps the frames
    // coming.
    sig.add(s.hitAt);
    sig.add(s.flight.on);
    const Pose pose = poseOf(*it.object, map.poses());
    sig.add(pose);
  }
  for (const CanvasItem& item : canvasItems(world)) addCanvasItem(sig, item);
  if (screen) {
    sig.add(screen->reducedMotion());
    sig.add(screen->hover.on);
    sig.add(screen->hover.canvas);
    sig.add(screen->hover.world);
    const auto toast = screen->toast();
    // No toast counts as an empty message, so the frame after one disappears is drawn as well.
    sig.add(toast ? toast->message : std::string());
  }
  return sig.value();
}

bool Painter::Impl::changedSinceDrawn(const World& world, int width, int height, const Screen* screen,
                                      double now) {
  // Worked out even when something moves, so the stored value is up to date once the motion ends.
  const std::uint64_t signatureNow = frameSignature(world, width, height, screen);
  // inMotion comes from the last frame drawn, so one more frame follows the end of a motion and
  // shows things at rest.
  const bool moves =
      inMotion ||
      (screen && (screen->video().playing() || screen->advert() || screen->transitionCover(now) > 0));
  const bool changed = moves || !drawnOnce || signatureNow != drawnSignature;
  // Stored at the question, not at the drawing: the caller has to draw after a true answer,
  // because asking again about an unchanged, still frame gives false.
  drawnSignature = signatureNow;
  drawnOnce = true;
  return changed;
}

}  // namespace engine::sdl
