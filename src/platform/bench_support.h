#pragma once
// A bare Box2D world shaped like a crowded battle, for measuring what the engine adds on top of
// Box2D. Lives here because only the platform layer sees Box2D.
#include <memory>

namespace engine::bench {

class BareField {
 public:
  // movers bodies walking left in five lanes (wrapping round), cells static triggers.
  BareField(int movers, int cells);
  ~BareField();
  BareField(const BareField&) = delete;
  BareField& operator=(const BareField&) = delete;
  // One 0.02 s step, and the touching pairs read off as the engine does.
  void step();
  int touching() const { return touching_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int touching_ = 0;
};

}  // namespace engine::bench
