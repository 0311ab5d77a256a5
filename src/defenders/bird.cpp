/*
 * Launches a V of five birds once after a random delay, then removes the caller. Bird takes the
 * start points from the nodes gathered at creation; each copy carries Bird_ball, which flies level
 * at constant speed and acts by tag on what it touches.
 */
#include "defenders/bird.h"

#include <array>

#include "battle/cloud_cover.h"
#include "battle/health.h"
#include "defenders/blasts.h"
#include "defenders/strike.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kCloudTag("Cloud");
const engine::Tag kFlyEnemyTag("FlyEnemy");
}  // namespace

namespace {
// How far behind its start each bird of the V begins: the middle one leads.
constexpr std::array<float, 5> kBehind{12, 11, 10, 11, 12};
}  // namespace

void Bird::onCreate() {
  spawns.clear();
  if (engine::GameObject* zone = world().find("BirdZone")) spawns = subtreeOf(*zone);
  nextBird = now() + random().range(callMin, callMax);
  anim = getComponentInChildren<engine::Animator>(true);
}

void Bird::fixedUpdate() {
  if (isBird || !(now() > nextBird)) return;
  // Entry 0 is the zone itself and bird k reads entries k and k + 1, so five birds need six
  // entries: the last takes x from entry 4, less 12, and y from entry 5.
  if (bird && spawns.size() > kBehind.size()) {
    for (std::size_t k = 0; k < kBehind.size(); ++k) {
      const engine::GameObject* from = spawns[k].get();
      const engine::GameObject* row = spawns[k + 1].get();
      if (!from || !row) continue;
      world().instantiate(bird, {from->position().x - kBehind[k], row->position().y}, 0);
    }
  }
  strike::setAnim(anim, strike::kDead, true);
  // Set even when no flock was made: the object stays for leaveAfter seconds and must not call
  // again.
  isBird = true;
  world().destroy(gameObject(), leaveAfter);
}

void Bird_ball::onCreate() {
  myBody = getComponent<engine::RigidBody>();
  world().destroy(gameObject(), flight.lifetime);
}

void Bird_ball::fixedUpdate() {
  if (engine::RigidBody* b = myBody.get()) b->velocity = {flight.speed, 0};
}

void Bird_ball::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.compareTag(kFlyEnemyTag))
    if (Health* h = o.getComponent<Health>()) h->health = 0;
  if (o.compareTag(kCloudTag))
    for (CloudCover* c : o.getComponents<CloudCover>()) c->birdHide();
}
