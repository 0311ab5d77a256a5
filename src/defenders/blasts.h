#pragma once
// The blasts that the one-shot units leave: the wizard's burst, the blaze and the scorch mark it
// leaves behind. They strike what overlaps them on every step of the overlap, first step included.
//
//   engine::GameObject* b = blast::underCell(unit, exp, unit.gameObject().position(), offset);
#include <vector>

#include "platform/math.h"
#include "platform/template.h"
#include "platform/world.h"

namespace blast {
// A copy of `exp` at world point `at` with the identity rotation, made a child of the unit's
// parent (its cell) and moved to `local` in the cell's frame. Without a parent it stays at `at`.
engine::GameObject* underCell(engine::Component& unit, const engine::TemplateRef& exp, engine::Vec2 at,
                              engine::Vec2 local);
}  // namespace blast

// 25 hit points off each of the first five monsters it overlaps, each once; gone after 0.8 s.
class WizardExp : public engine::Component {
 public:
  // From its row of the blast table: seconds before it goes, hit points off each monster it strikes,
  // and how many monsters it strikes at most.
  float lifetime = 0;
  int damage = 0;
  int strikes = 0;
  int count = 0;
  std::vector<engine::ObjectRef> listEnemy;

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;

 private:
  void blast(engine::Collider& other);
  int monsterLayer_ = -1;
};

// Ten strikes of 50 in all, shared among whatever overlaps it, a monster that stays being struck on
// every step. It leaves a scorch mark (`mug`) in its cell drawn at `sortingOrder`. It has no life of
// its own: the template adds a BlastEnd.
class Blaze_exp : public engine::Component {
 public:
  int strikes = 0;  // from its row of the blast table: strikes in all, hit points off each
  int damage = 0;
  engine::TemplateRef mug;
  int sortingOrder = 0;  // set by the blaze bomb to its own
  int count = 0;

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;

 private:
  void blast(engine::Collider& other);
  int monsterLayer_ = -1;
};

// The scorch mark. 0.8 s after the blaze it walks its cell as it was at its creation: on a water
// cell it clears everything there (raft, units, the blast, itself); on a ground cell it stops at the
// cell and just lies there until it expires, 30 to 40 s after the blaze.
class Blaze_mug : public engine::Component {
 public:
  // From the blast table: seconds it stays, drawn from [lifeMin, lifeMax], and the moment it clears a
  // water cell, clearAfter seconds after it appeared.
  float lifeMin = 0, lifeMax = 0;
  float clearAfter = 0;
  std::vector<engine::ObjectRef> children;
  float nextMug = 0;
  bool mug = false;

  void onCreate() override;
  void fixedUpdate() override;
};

// Removes its object a fixed time after creation: the life of a blast whose behaviour has none.
class BlastEnd : public engine::Component {
 public:
  float lifetime = 0.5f;
  void onCreate() override;
};

// The scene nodes under `parent`: the parent first, then all descendants depth-first.
std::vector<engine::ObjectRef> subtreeOf(engine::GameObject& parent);
