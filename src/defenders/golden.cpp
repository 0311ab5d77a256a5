/*
 * Runs the shared engagement cycle and tells each shot who threw it and which monster to follow.
 * The shot copies both in its onCreate, so throwAt has to fill them in before that runs.
 */
#include "defenders/golden.h"

#include "defenders/engagement.h"
#include "defenders/lobbed_projectiles.h"
#include "defenders/shooting.h"
#include "defenders/strike.h"
#include "platform/layers.h"

void Golden::onCreate() {
  shooting::findParts(*this, anim);
  goldenLayer_ = engine::layers::index("Golden");
  footLayer_ = engine::layers::index("Foot");
}

void Golden::fixedUpdate() {
  if (shooting::allHitting(counting, sprite)) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] {
    // The target is asked for again at the throw, and nothing is aimed when no shot was made.
    if (engine::GameObject* shot = strike::fire(*this, monkeyBall, ballShot))
      throwAt(*shot, shooting::allHitting(counting, sprite));
  });
}

void Golden::throwAt(engine::GameObject& shot, engine::GameObject* target) {
  // The shot classes have no common base with these fields, so a generic lambda sets them by name.
  // A shot without the expected component stays unaimed.
  auto aim = [&](auto* lobbed) {
    if (!lobbed) return;
    lobbed->parent = &gameObject();
    lobbed->target = target;
  };
  if (gameObject().onLayer(goldenLayer_)) {
    aim(shot.getComponent<Golden_ball>());
  } else if (gameObject().onLayer(footLayer_)) {
    aim(shot.getComponent<Foot_ball>());
  } else {
    aim(shot.getComponent<Silver_ball>());
  }
}

void Golden::setHitting() { engagement::engage(*this); }

void Golden::clearHitting() { engagement::disengage(*this, anim); }
