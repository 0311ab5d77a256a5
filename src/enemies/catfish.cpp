#include "enemies/catfish.h"

#include <cmath>

#include "battle/field.h"
#include "enemies/bite.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kBirdZoneTag("BirdZone");
}  // namespace

void Catfish::onCreate() { bite::findParts(*this); }

void Catfish::fixedUpdate() {
  engine::RigidBody* b = body.get();
  const Speed* s = speed.get();
  if (!b || !s) return;
  const float factor = std::abs(s->speed);
  bite::pace(anim, factor);
  if (!canHit) {
    b->velocity.x = -2 * fast * s->speed;
    return;
  }
  if (!fighting()) return;  // resting at the surface
  // Surfaced, it drifts back towards larger x while it has nothing to bite.
  bite::walkOrStrike(*this, fast * s->speed, factor, bite::Report::logged);
  // With nothing left to bite it would drift off the field for good, out of every unit's reach,
  // and the round could never end. It waits where monsters come in instead.
  if (b->velocity.x > 0 && gameObject().position().x >= field::kSpawnX) b->velocity.x = 0;
}

void Catfish::onTriggerEnter(engine::Collider& other) {
  // Surfacing happens once; drifting out of the zone and back in changes nothing.
  if (canHit || !other.gameObject().compareTag(kBirdZoneTag)) return;
  canHit = true;
  waiting = now() + Rest;
  gameObject().setTag("Enemy");
  if (engine::Animator* a = anim.get()) a->setBool(bite::kUp, true);
  if (engine::RigidBody* b = body.get()) b->velocity.x = 0;
}

void Catfish::onTriggerStay(engine::Collider& other) {
  if (!fighting() || !bite::isFoe(*this, other)) return;
  bite::engage(*this, other, std::abs(speed->speed));
}

void Catfish::onTriggerExit(engine::Collider& other) {
  if (fighting() && bite::isFoe(*this, other)) bite::release(*this);
}
