#pragma once
// Small helpers shared by the projectiles and shooters: what a shot does to what it touches, and
// where a shot is created. Not a base class: each behaviour stays its own component.
#include <string>

#include "battle/health.h"
#include "battle/speed.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/template.h"
#include "platform/world.h"

namespace strike {

// The hit points of the object that owns `other`, or null when it carries none.
inline Health* healthOf(const engine::Collider& other) { return other.gameObject().getComponent<Health>(); }
inline Speed* speedOf(const engine::Collider& other) { return other.gameObject().getComponent<Speed>(); }

// Lowers the hit points if the object still has them; a target may be gone or carry none.
inline void damage(Health* health, int amount) {
  if (health) health->health -= amount;
}

// A copy of `effect` at the object's own position and rotation (nothing when no effect is set).
inline void impact(engine::Component& self, const engine::TemplateRef& effect) {
  if (!effect) return;
  const engine::GameObject& me = self.gameObject();
  self.world().instantiate(effect, me.position(), me.rotation());
}

// A copy of `shot` at the spawn point (the unit itself when the template names none).
inline engine::GameObject* fire(engine::Component& from, const engine::TemplateRef& shot,
                                const engine::ObjectRef& spawnPoint, float rotationDeg = 0) {
  if (!shot) return nullptr;
  const engine::GameObject* at = spawnPoint.get();
  if (!at) at = &from.gameObject();
  return &from.world().instantiate(shot, at->position(), rotationDeg);
}

// The units' animator parameters, interned once rather than looked up by name on every step.
inline const engine::AnimParam kHit("hit");
inline const engine::AnimParam kUp("up");
inline const engine::AnimParam kHide("hide");
inline const engine::AnimParam kDead("dead");
inline const engine::AnimParam kTall("tall");
inline const engine::AnimParam kDeading("deading");
inline const engine::AnimParam kDrop("drop");

inline void setAnim(const engine::Ref<engine::Animator>& anim, engine::AnimParam param, bool value) {
  if (engine::Animator* a = anim.get()) a->setBool(param, value);
}

}  // namespace strike
