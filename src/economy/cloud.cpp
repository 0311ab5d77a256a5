/*
 * Fades the cloud out while hide is set and back in otherwise, and shakes it sideways on each
 * update. Fireflies switch hide by touch, but birdHide() overrides them until its timer runs out.
 */
#include "economy/cloud.h"

#include "data/physics_layers.h"

namespace {
constexpr int kFireflyLayer = physicsLayer("Firefly");
}

void Cloud::onCreate() {
  sprite = getComponent<engine::Sprite>();
  nextCloud = now();
  // Everything under a cloud stays in touch with it for as long as it stands there; only the
  // fireflies matter to it.
  hearStaysOnlyFrom(kFireflyLayer);
}

void Cloud::fixedUpdate() {
  if (now() > nextCloud && hiding) {
    // A firefly still in touch sets hide again at its next stay callback.
    hide = false;
    hiding = false;
  }
  if (hide) {
    // The ends are tested by equality, so AlphaStep must divide 255 evenly: 5 gets from 255 to 0
    // in 51 steps, while 2 would skip past 0 and wrap around.
    if (alpha != 0) alpha = static_cast<std::uint8_t>(alpha - AlphaStep);
  } else {
    if (alpha != 255) alpha = static_cast<std::uint8_t>(alpha + AlphaStep);
  }
  if (engine::Sprite* s = sprite.get()) s->color = {1, 1, 1, static_cast<float>(alpha) / 255.0f};
}

void Cloud::update() {
  engine::GameObject& self = gameObject();
  const engine::Vec2 at = self.position();
  self.setPosition({at.x + (move ? -Tremble : Tremble), at.y});
  move = !move;
}

void Cloud::onTriggerStay(engine::Collider& other) {
  if (!hiding && other.gameObject().onLayer(kFireflyLayer)) hide = true;
}

void Cloud::onTriggerExit(engine::Collider& other) {
  if (!hiding && other.gameObject().onLayer(kFireflyLayer)) hide = false;
}

// A second call during the wait starts the full cloudRate again.
void Cloud::birdHide() {
  hide = true;
  hiding = true;
  nextCloud = now() + cloudRate;
}

void Cloud::setHide(bool value) { hide = value; }
