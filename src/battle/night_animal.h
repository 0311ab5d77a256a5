#pragma once
// Mixed (beside engine::Component) into a night animal's behaviour that lives outside the defenders,
// such as the mouse's gold: the sleeping logic finds it through this and switches it off by day.
class NightAnimal {
 public:
  virtual ~NightAnimal() = default;

 protected:
  NightAnimal() = default;
};
