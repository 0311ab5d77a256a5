#pragma once
// The lane registry on "Spawns": which monsters have entered the field in each lane, and which one
// a unit should aim at. It never moves or hurts anything.
#include <vector>

#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

// Marker base of a unit that shoots both ways: the lane registry drops its "ahead only" rule for it.
// `Twins` derives from it (alongside engine::Component).
class TwoWayShooter {
 protected:
  TwoWayShooter() = default;
  ~TwoWayShooter() = default;
};

class Counting : public engine::Component {
 public:
  using List = std::vector<engine::ObjectRef>;
  List ground0, ground1, ground2, ground3, ground4;

  bool allLandHitting() const;
  engine::GameObject* threeLandHitting(const engine::Sprite& sprite) const;
  engine::GameObject* hitting(const engine::Sprite& sprite) const { return hitting(sprite, false); }
  engine::GameObject* hitting(const engine::Sprite& sprite, bool isArmor) const;
  engine::GameObject* flyHitting(const engine::Sprite& sprite) const;
  engine::GameObject* allHitting(const engine::Sprite& sprite) const;
  int getCount(const engine::Sprite& sprite) const;

  void onCreate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

  // The list of a unit sorting order (10..50), or null for any other.
  const List* laneOfUnit(int sortingOrder) const;

 private:
  engine::GameObject* checkCount(const List& g0, const List& g1, const List* g2) const;
  engine::GameObject* checkTarget(const engine::GameObject& seft, const List& arrTarget, bool isArmor) const;
  engine::GameObject* checkFlyTarget(const engine::GameObject& seft, const List& arrTarget) const;
  engine::GameObject* checkAllTarget(const engine::GameObject& seft, const List& arrTarget) const;
  int monsterLayer_ = -1;
};
