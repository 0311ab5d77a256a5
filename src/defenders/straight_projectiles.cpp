/*
 * Moves the shots and settles their contacts. Creation fetches the body and schedules the removal,
 * each fixed step writes the velocity again, and the trigger callbacks apply the strike. The
 * single-hit kinds share strikeOnce() and differ there only in tag, amount and extra effect; the
 * others handle the contact themselves. Hit points are changed directly on the monster's Health,
 * and nothing here removes a monster.
 */
#include "defenders/straight_projectiles.h"

#include <string_view>

#include "battle/armour.h"
#include "battle/health.h"
#include "battle/speed.h"
#include "defenders/strike.h"
#include "platform/layers.h"
#include "platform/sprite.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
}  // namespace

namespace {

// The shared life of a straight shot: its body, and its removal once the lifetime is over.
template <class Ball>
void launch(Ball& ball, float lifetime) {
  ball.myBody = ball.template getComponent<engine::RigidBody>();
  ball.world().destroy(ball.gameObject(), lifetime);
}

void drive(const engine::Ref<engine::RigidBody>& body, float vx, float vy) {
  if (engine::RigidBody* b = body.get()) b->velocity = {vx, vy};
}

// A single-hit strike on a tagged monster: impact, hit points, the extra effect, then the removal.
template <class Ball, class Effect>
void strikeOnce(Ball& ball, engine::Collider& other, std::string_view tag, int amount, Effect&& effect) {
  // A tagged target without Health still uses up the shot: the impact is shown and damage() does
  // nothing on null.
  if (ball.isHit || !other.gameObject().compareTag(tag)) return;
  strike::impact(ball, ball.ballDestroy);
  strike::damage(strike::healthOf(other), amount);
  effect(other);
  ball.isHit = true;
  ball.world().destroy(ball.gameObject());
}

void noEffect(engine::Collider&) {}

}  // namespace

// --- Monkey_ball

void Monkey_ball::onCreate() { launch(*this, flight.lifetime); }
void Monkey_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Monkey_ball::onTriggerEnter(engine::Collider& other) { strikeOnce(*this, other, "Enemy", 1, noEffect); }

// --- Frog_ball

void Frog_ball::onCreate() { launch(*this, flight.lifetime); }
void Frog_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Frog_ball::onTriggerEnter(engine::Collider& other) { strikeOnce(*this, other, "Enemy", 1, noEffect); }

// --- Giraffe_ball

void Giraffe_ball::onCreate() { launch(*this, flight.lifetime); }
void Giraffe_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Giraffe_ball::onTriggerEnter(engine::Collider& other) {
  // Only the tag differs, so monsters tagged "Enemy" neither take damage from this ball nor stop
  // it.
  strikeOnce(*this, other, "FlyEnemy", 1, noEffect);
}

// --- Ice_ball

void Ice_ball::onCreate() { launch(*this, flight.lifetime); }
void Ice_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Ice_ball::onTriggerEnter(engine::Collider& other) {
  strikeOnce(*this, other, "Enemy", 1, [](engine::Collider& o) {
    if (Speed* s = strike::speedOf(o)) s->setCold();
  });
}

// --- Twins_ball

void Twins_ball::onCreate() { launch(*this, flight.lifetime); }
void Twins_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Twins_ball::onTriggerEnter(engine::Collider& other) { strikeOnce(*this, other, "Enemy", 2, noEffect); }

// --- Hedgehog_ball

void Hedgehog_ball::onCreate() { launch(*this, flight.lifetime); }
// Reads its own speeds on each step, not flight.speed, so values set after creation apply from the
// next fixed step.
void Hedgehog_ball::fixedUpdate() { drive(myBody, speedX, speedY); }
void Hedgehog_ball::onTriggerEnter(engine::Collider& other) {
  strikeOnce(*this, other, "Enemy", 1, noEffect);
}

// --- Mushroom_ball

void Mushroom_ball::onCreate() { launch(*this, flight.lifetime); }
void Mushroom_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Mushroom_ball::onTriggerEnter(engine::Collider& other) {
  // There is no isHit and no removal here: two monsters entered together lose one point each, and
  // the spores fly on until the lifetime ends.
  if (!other.gameObject().compareTag(kEnemyTag)) return;
  strike::impact(*this, ballDestroy);
  strike::damage(strike::healthOf(other), 1);
}

// --- Elephant_ball

void Elephant_ball::onCreate() { launch(*this, flight.lifetime); }
void Elephant_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Elephant_ball::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& monster = other.gameObject();
  if (!monster.compareTag(kEnemyTag)) return;
  Health* health = monster.getComponent<Health>();
  if (!health) return;
  auto strip = [&](int armour) {
    strike::impact(*this, ballDestroy);
    strike::setAnim(monster.getComponentInChildren<engine::Animator>(), strike::kDrop, true);
    health->health = armour;
    world().destroy(gameObject());
  };
  // It knocks an armoured monster down to where its armour drops.
  const Armoured* armour = monster.getComponent<Armoured>();
  // Strictly above: with armour dropping at 10, a monster at 18 is set to 10 and uses up the ball,
  // while one already at 10 lets it pass without an effect.
  if (armour && health->health > armour->armourHealth()) strip(armour->armourHealth());
}

// --- Fire_ball

void Fire_ball::onCreate() { launch(*this, flight.lifetime); }
void Fire_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Fire_ball::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag(target)) return;
  strike::impact(*this, ballDestroy);
  strike::damage(strike::healthOf(other), 2);
  if (Speed* s = strike::speedOf(other)) s->clearCold();
  world().destroy(gameObject());
}

// --- Rock_ball

void Rock_ball::onCreate() {
  launch(*this, flight.lifetime);
  monsterLayer_ = engine::layers::index("Monster");
}
void Rock_ball::fixedUpdate() { drive(myBody, flight.speed, 0); }
void Rock_ball::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().onLayer(monsterLayer_)) return;
  // Set to 0 rather than lowered, so the kill does not depend on how many hit points were left.
  if (Health* h = strike::healthOf(other)) h->health = 0;
}

// --- Flame_ball

void Flame_ball::onCreate() {
  launch(*this, flight.lifetime);
  // The sign is read once, so speed must be set before onCreate() runs for the picture to face the
  // flight; a later change turns only the movement. Negating x alone keeps the size.
  if (speed > 0) {
    const engine::Vec2 s = gameObject().localScale();
    gameObject().setLocalScale({-s.x, s.y});
  }
}
void Flame_ball::fixedUpdate() { drive(myBody, speed, 0); }
void Flame_ball::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag(kEnemyTag)) return;
  strike::damage(strike::healthOf(other), 25);
}

// --- Freeze_ball

void Freeze_ball::onCreate() {
  // Done by hand because launch() stores the body in myBody, and the field here is named body.
  body = getComponent<engine::RigidBody>();
  world().destroy(gameObject(), flight.lifetime);
  monsterLayer_ = engine::layers::index("Monster");
}
void Freeze_ball::fixedUpdate() { drive(body, speedX, speedY); }
// Enter and stay together make "every step of the overlap", the first one included.
void Freeze_ball::onTriggerEnter(engine::Collider& other) { freezeIt(other); }
void Freeze_ball::onTriggerStay(engine::Collider& other) { freezeIt(other); }
// Shared by both callbacks; it neither damages the monster nor uses up the shot, and it skips
// monsters without Speed.
void Freeze_ball::freezeIt(engine::Collider& other) {
  if (!other.gameObject().onLayer(monsterLayer_)) return;
  if (Speed* s = strike::speedOf(other)) s->setFreeze();
}

// --- Monkey_ball_destroy

void Monkey_ball_destroy::onCreate() { world().destroy(gameObject(), lifetime); }
