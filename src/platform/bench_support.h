#pragma once
// A bare Box2D world shaped like a crowded battle, driven the way the engine drives Box2D (bodies
// placed by velocity x step, then a zero-length step for the contacts), for measuring what the
// engine adds on top of Box2D. Lives here because only the platform layer sees Box2D.
#include <memory>

namespace engine::bench {

class BareField {
 public:
  // movers bodies walking left in five lanes (wrapping round), cells static triggers.
  BareField(int movers, int cells);
  ~BareField();
  BareField(const BareField&) = delete;
  BareField& operator=(const BareField&) = delete;
  // One 0.02 s step: the same moves and the same Box2D call as the engine's step, and the touching
  // pairs read off the contact list as the engine does.
  void step();
  int touching() const { return touching_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int touching_ = 0;
};

}  // namespace engine::bench
