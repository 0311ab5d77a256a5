/*
 * Implements the UI operations that depend on the owning object or the world: hit tests, button
 * presses and one-shot sounds.
 */
#include "platform/ui.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace engine {

bool UiRect::contains(Vec2 p) const {
  const Vec2 c = gameObject().position();
  const Vec2 s = gameObject().lossyScale();
  // A mirrored object has a negative scale; without abs its half sizes would be negative and no
  // point would match.
  const float hw = size.x * std::abs(s.x) / 2, hh = size.y * std::abs(s.y) / 2;
  return p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}

bool Button::press() {
  // A hidden or disabled button does not count as a refusal.
  if (!isActiveAndEnabled()) return false;
  if (!interactable) {
    ++refused;
    return false;
  }
  // Handlers may add handlers or change scenes; run over a copy.
  auto handlers = onClick;
  for (auto& h : handlers)
    if (h) h();
  return true;
}

void AudioSource::playOneShot(const std::string& clipName) { world().queueOneShot(clipName); }

}  // namespace engine
