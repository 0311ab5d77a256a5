#pragma once
// A monster that wears armour says so itself: the lane registry (armour-piercing targets) and the
// elephant's shot ask this, never the monster's own kind.
class Armoured {
 public:
  // Above this many hit points the armour is still on.
  virtual int armourHealth() const = 0;

 protected:
  Armoured() = default;
  ~Armoured() = default;
};
