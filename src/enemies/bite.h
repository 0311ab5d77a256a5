#pragma once
// The walk, stop and strike cycle shared by the biting monsters. Free functions over the walker's
// own fields (`hit`, `nextHit`, `rhythm`, `body`, `anim`, `speed`, `playerHealth`), so each monster stays its
// own component and keeps its particulars (armour, leaps, surfacing, tags) in its own file.
//
// Delays shrink with the speed factor, and a factor of 0 (frozen or stunned) makes them endless.
#include <limits>
#include <string>

#include "battle/health.h"
#include "battle/speed.h"
#include "enemies/bite_rhythm.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace bite {

inline float scaledDelay(float seconds, float factor) {
  return factor == 0 ? std::numeric_limits<float>::infinity() : seconds / factor;
}

// Animator parameters, made once rather than on every step.
inline const engine::AnimParam kHit("hit");
inline const engine::AnimParam kDrop("drop");
inline const engine::AnimParam kDash("dash");
inline const engine::AnimParam kUp("up");

// Whether a strike writes "Hit" to the log.
enum class Report { silent, logged };

// What a walker looks up at creation.
template <class Walker>
void findParts(Walker& walker) {
  walker.body = walker.template getComponent<engine::RigidBody>();
  walker.anim = walker.template getComponent<engine::Animator>();
  walker.speed = walker.template getComponent<Speed>();
  walker.nextHit = walker.now() + walker.rhythm.firstStrikeAfterCreation;
}

// The animation plays at the speed factor.
inline void pace(const engine::Ref<engine::Animator>& anim, float factor) {
  if (engine::Animator* a = anim.get()) a->speed = factor;
}

// Out of contact it walks at `velocity`; in contact with a live target it stands and strikes every
// rhythm.strikeInterval / `factor` seconds; in contact with a target that is gone it changes nothing, and
// the end of the contact lets it walk on.
template <class Walker>
void walkOrStrike(Walker& walker, float velocity, float factor, Report report) {
  engine::RigidBody* b = walker.body.get();
  if (!b) return;
  if (!walker.hit) {
    b->velocity.x = velocity;
    if (engine::Animator* a = walker.anim.get()) a->setBool(kHit, false);
    return;
  }
  Health* target = walker.playerHealth.get();
  if (!target) return;
  b->velocity.x = 0;
  if (walker.now() > walker.nextHit) {
    if (report == Report::logged) engine::log("Hit");
    target->health -= 1;
    walker.hit = false;  // set again by the next contact report while the contact lasts
    walker.nextHit = walker.now() + scaledDelay(walker.rhythm.strikeInterval, factor);
  }
}

// The other collider is the trigger of something this walker fights (its Speed's collisionTag).
template <class Walker>
bool isFoe(const Walker& walker, const engine::Collider& other) {
  const Speed* s = walker.speed.get();
  return s && other.isTrigger && other.gameObject().compareTag(s->collisionTag);
}

// A contact report from a foe: stop and fight it; the first strike of a contact comes
// rhythm.firstStrike / `factor` seconds after it began.
template <class Walker>
void engage(Walker& walker, engine::Collider& other, float factor) {
  if (engine::Animator* a = walker.anim.get()) a->setBool(kHit, true);
  if (!walker.playerHealth) walker.nextHit = walker.now() + scaledDelay(walker.rhythm.firstStrike, factor);
  walker.playerHealth = other.gameObject().getComponent<Health>();
  walker.hit = true;
}

// The contact with a foe has ended (also when the foe is destroyed).
template <class Walker>
void release(Walker& walker) {
  walker.hit = false;
  if (engine::Animator* a = walker.anim.get()) a->setBool(kHit, false);
  walker.playerHealth.reset();
}

}  // namespace bite
