/*
 * Replaces ice shots and shots on the burn layer with a new, larger shot at the same place, then
 * destroys the old one. The ice tag is tested first, and a shot that fits neither case flies on
 * unchanged.
 */
#include "defenders/fire.h"

#include "data/physics_layers.h"
#include "defenders/straight_projectiles.h"
#include "platform/world.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kGiraffeBallTag("GiraffeBall");
const engine::Tag kIceBallTag("IceBall");
}  // namespace

namespace {
constexpr int kBurnLayer = physicsLayer("Burn");
constexpr engine::Vec2 kLitScale{2, 2};

engine::GameObject& light(engine::World& w, const engine::TemplateRef& t, engine::Vec2 at) {
  engine::GameObject& o = w.instantiate(t, at, 0);
  o.setLocalScale(kLitScale);
  return o;
}
}  // namespace

void Fire::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& shot = other.gameObject();
  // A shot already destroyed must not be lit, or it could leave two replacements.
  if (shot.isDestroyed()) return;
  if (shot.compareTag(kIceBallTag)) {
    // Without a template to replace it, the shot is left as it is.
    if (!monkeyBall) return;
    light(world(), monkeyBall, shot.position()).setLayer("Default");
    world().destroy(shot);
    return;
  }
  if (!shot.onLayer(kBurnLayer) || !fireBall) return;
  engine::GameObject& ball = light(world(), fireBall, shot.position());
  if (shot.compareTag(kGiraffeBallTag)) {
    // The giraffe's ball gets its own target tag and swaps its circle collider for the capsule.
    if (auto* f = ball.getComponent<Fire_ball>()) f->target = "FlyEnemy";
    if (auto* capsule = ball.getComponent<engine::CapsuleCollider>()) capsule->setEnabled(true);
    if (auto* circle = ball.getComponent<engine::CircleCollider>()) circle->setEnabled(false);
  }
  world().destroy(shot);
}
