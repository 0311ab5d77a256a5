/*
 * Flies shots on an arc towards one monster and settles what happens on arrival. A shot's onCreate
 * calls launch, which copies parent and target and sets the lifetime, so both must be filled in
 * before it runs. Each fixedUpdate then calls fly, which turns the way covered into a vertical
 * speed through ratio and verticalSpeed. Contacts count only with the target itself. FootExp is
 * the blast left by Foot_ball and deals its own damage on overlap.
 */
#include "defenders/lobbed_projectiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/health.h"
#include "battle/speed.h"
#include "defenders/strike.h"
#include "platform/layers.h"

namespace lob {

// For a thrower at 2 and a target at 10, a shot at 4 gives 8 / 2 = 4, one at 6 gives 2, and one at
// 10 gives 1: r falls towards 1 as the shot nears the target.
float ratio(float targetX, float throwerX, float shotX) {
  const float ahead = targetX - throwerX;
  const float covered = shotX - throwerX;
  if (covered == 0) {
    // Spelled out rather than left to a division by zero.
    if (ahead > 0) return std::numeric_limits<float>::infinity();
    if (ahead < 0) return -std::numeric_limits<float>::infinity();
    return std::numeric_limits<float>::quiet_NaN();
  }
  return ahead / covered;
}

// The tests run from the highest threshold down and the first match wins, so their order matters.
// An r of 4 fails r > 4 and climbs at 2; an r of 2, halfway, fails r > 2 and already sinks at -1.
// Infinity gives 9, while NaN fails every test and reaches the last line.
float verticalSpeed(float r, float high) {
  // The width matters at the edge: the float nearest 1.1 is slightly above 1.1 as a double, so it
  // gives -7, where a float comparison would give -9.
  const double wide = r;
  if (r > 10.0f) return 9;
  if (r > 9.0f) return 8;
  if (r > 8.0f) return 7;
  if (r > 7.0f) return 6;
  if (r > 6.0f) return 5;
  if (r > 5.0f) return 4;
  if (r > 4.0f) return 3;
  if (r > 3.0f) return 2;
  if (r > 2.0f) return 1;
  if (wide > 1.8) return -1;
  if (wide > 1.4) return -3;
  if (r > 1.25f) return -5;
  if (wide > 1.1) return -7;
  if (r > 1.0f) return -9;
  return high;  // at or past the target, behind the thrower, or no ratio at all
}

}  // namespace lob

namespace {

template <class Shot>
void launch(Shot& shot) {
  shot.myBody = shot.template getComponent<engine::RigidBody>();
  shot.parentTrans = shot.parent;
  shot.targetTrans = shot.target;
  // Kept so that fly can go on measuring from here after the thrower is gone.
  if (const engine::GameObject* p = shot.parentTrans.get()) shot.low = p->position().x;
  if (const engine::GameObject* t = shot.targetTrans.get()) shot.targetPosX = t->position().x;
  shot.world().destroy(shot.gameObject(), shot.flight.lifetime);
}

// One step of the arc; false once the target is gone.
template <class Shot>
bool fly(Shot& shot) {
  const engine::GameObject* t = shot.targetTrans.get();
  if (!t) return false;
  // Once the thrower itself is gone, the arc goes on from where it stood at the launch.
  const engine::GameObject* p = shot.parentTrans.get();
  const float throwerX = p ? p->position().x : shot.low;
  // The target's position is read anew each step, so the arc adapts while the monster moves.
  const float r = lob::ratio(t->position().x, throwerX, shot.gameObject().position().x);
  shot.high = lob::verticalSpeed(r, shot.high);
  if (engine::RigidBody* b = shot.myBody.get()) b->velocity = {shot.flight.speed, shot.high};
  return true;
}

// Compares identity, not tag or layer, so the shot passes through other monsters on its way; an
// empty target matches nothing.
template <class Shot>
bool isTarget(const Shot& shot, const engine::Collider& other) {
  return shot.target.get() == &other.gameObject();
}

}  // namespace

// --- Golden_ball

void Golden_ball::onCreate() { launch(*this); }

void Golden_ball::fixedUpdate() {
  if (fly(*this)) return;
  // Its target died under someone else's shot: it bursts in the air.
  strike::impact(*this, ballDestroy);
  world().destroy(gameObject());
}

void Golden_ball::onTriggerEnter(engine::Collider& other) {
  if (!isTarget(*this, other)) return;
  strike::impact(*this, ballDestroy);
  strike::damage(strike::healthOf(other), 2);
  world().destroy(gameObject());
}

// --- Silver_ball

void Silver_ball::onCreate() { launch(*this); }

void Silver_ball::fixedUpdate() {
  if (fly(*this)) return;
  strike::impact(*this, ballDestroy);
  world().destroy(gameObject());
}

void Silver_ball::onTriggerEnter(engine::Collider& other) {
  if (!isTarget(*this, other)) return;
  const int draw = random().range(0, 5);
  strike::impact(*this, ballDestroy);
  Health* health = strike::healthOf(other);
  if (draw <= 1) {
    if (Speed* s = strike::speedOf(other)) s->setStun();
    strike::damage(health, 2);
  } else {
    strike::damage(health, 1);
  }
  world().destroy(gameObject());
}

// --- Foot_ball

void Foot_ball::onCreate() { launch(*this); }

void Foot_ball::fixedUpdate() {
  if (fly(*this)) return;
  world().destroy(gameObject());  // no blast without a target
}

void Foot_ball::onTriggerEnter(engine::Collider& other) {
  if (!isTarget(*this, other)) return;
  if (ballDestroy) {
    const engine::GameObject& me = gameObject();
    engine::GameObject& blast = world().instantiate(ballDestroy, me.position(), me.rotation());
    // This point is separate from the blast, which does not know the target was hit: a target that
    // also overlaps the blast can lose 2 more, 3 in all.
    strike::damage(strike::healthOf(other), 1);
    // FootExp reads isCold at each hit, so it has to be set before the blast's first contact.
    if (FootExp* e = blast.getComponentInChildren<FootExp>(true)) e->isCold = isSlow;
  } else {
    strike::damage(strike::healthOf(other), 1);
  }
  world().destroy(gameObject());
}

// --- FootExp

void FootExp::onCreate() {
  listEnemy.clear();
  world().destroy(gameObject(), lifetime);
  monsterLayer_ = engine::layers::index("Monster");
}

// Enter and stay together make "every step of the overlap", the first one included.
void FootExp::onTriggerEnter(engine::Collider& other) { blast(other); }
void FootExp::onTriggerStay(engine::Collider& other) { blast(other); }

void FootExp::blast(engine::Collider& other) {
  engine::GameObject& monster = other.gameObject();
  // Counts 0, 1 and 2 pass, which makes three monsters; the fourth finds count at 3.
  if (!monster.onLayer(monsterLayer_) || count > 2) return;
  const engine::ObjectRef ref(&monster);
  // Stay reports the same monster again on later steps; without this check one monster could take
  // all three hits.
  if (std::find(listEnemy.begin(), listEnemy.end(), ref) != listEnemy.end()) return;
  listEnemy.push_back(ref);
  ++count;
  strike::damage(monster.getComponent<Health>(), 2);
  if (isCold) {
    if (Speed* s = monster.getComponent<Speed>()) s->setCold();
  }
}
