/*
 * Three units that spend themselves on contact. Enter and stay events both go to touched(), which
 * filters by tag or layer and by a flag that allows one reaction. Otter and Shrew place their
 * blast and destroy themselves inside that event, while Bear's contact only starts a clock that
 * its fixedUpdate reads.
 */
#include "defenders/contact_blasts.h"

#include "defenders/blasts.h"
#include "defenders/strike.h"
#include "platform/layers.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
}  // namespace

namespace {
const engine::Tag kShrewTag("Shrew");
}  // namespace

// --- Bear

void Bear::onCreate() {
  timeExp = now();
  anim = getComponentInChildren<engine::Animator>(true);
}

void Bear::onTriggerEnter(engine::Collider& other) { touched(other); }
void Bear::onTriggerStay(engine::Collider& other) { touched(other); }

void Bear::touched(engine::Collider& other) {
  if (hit || !other.gameObject().compareTag(kEnemyTag)) return;
  // The flag keeps later touches from restarting the clock, so the slam is timed from the first
  // one.
  hit = true;
  timeExp = now();
  strike::setAnim(anim, strike::kHit, true);
}

void Bear::fixedUpdate() {
  if (!hit || !(now() > timeExp + slamAfter)) return;
  blast::underCell(*this, exp, gameObject().position(), expLocal);
  world().destroy(gameObject(), leaveAfter);
  // This holds while leaveAfter is shorter than 10 + slamAfter seconds, since hit stays true and
  // the test above would pass again after that.
  timeExp = now() + 10;  // never again before it is gone
}

// --- Otter

void Otter::onCreate() { monsterLayer_ = engine::layers::index("Monster"); }

void Otter::onTriggerEnter(engine::Collider& other) { touched(other); }
void Otter::onTriggerStay(engine::Collider& other) { touched(other); }

void Otter::touched(engine::Collider& other) {
  if (isExp || !other.gameObject().onLayer(monsterLayer_)) return;
  // The blast is placed from the marker while that exists, and from the otter itself otherwise.
  const engine::GameObject* at = ballShot.get();
  blast::underCell(*this, exp, at ? at->position() : gameObject().position(), expLocal);
  isExp = true;
  world().destroy(gameObject());
}

// --- Shrew

void Shrew::onCreate() {
  timeUp = now() + random().range(buriedMin, buriedMax);
  anim = getComponentInChildren<engine::Animator>(true);
  monsterLayer_ = engine::layers::index("Monster");
}

void Shrew::fixedUpdate() {
  // With 12 drawn at time 100 and a rising of 1, it comes up after 112 and is armed after 113.
  if (now() > timeUp) strike::setAnim(anim, strike::kUp, true);
  if (armed()) gameObject().setTag(kShrewTag);
}

void Shrew::onTriggerEnter(engine::Collider& other) { touched(other); }
// A monster already standing on the shrew when it becomes armed sends no new enter event, so stay
// is what sets it off.
void Shrew::onTriggerStay(engine::Collider& other) { touched(other); }

void Shrew::touched(engine::Collider& other) {
  if (isExp || !armed() || !other.gameObject().onLayer(monsterLayer_)) return;
  blast::underCell(*this, exp, gameObject().position(), expLocal);
  isExp = true;
  world().destroy(gameObject());
}
