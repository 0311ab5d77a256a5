#pragma once
// Colliders and rigid bodies. Every fixture is a sensor: there is no collision response, only
// overlap reports. A pair reports only when at least one of its colliders is a trigger and the two
// layers meet; an object with a RigidBody (itself or on an ancestor) is a moving body, every other
// collider is static, and two static colliders never report. There is no Box2D world: Box2D's
// shapes and overlap test serve our own contacts and reports, worked out on the
// positions of the step they are reported in (docs/engine.md tells the whole of it).
#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Collider : public Component {
 public:
  enum class Shape { Box, Circle, Capsule };
  explicit Collider(Shape shape) : shape_(shape) {}

  Shape shape() const { return shape_; }
  bool isTrigger = false;
  Vec2 offset;

  // A stable id for ordering reports (creation order).
  std::uint64_t id() const { return id_; }
  // Whether the point (world space) lies inside this collider as it was at the last physics sync.
  bool overlapsPoint(Vec2 worldPoint) const;

 protected:
  // Bumped when the shape changes so the physics rebuilds the fixtures.
  void touchShape();

 private:
  friend class Physics;
  friend class World;
  Shape shape_;
  std::uint64_t id_ = 0;
  std::uint32_t shapeVersion_ = 0;
  std::uint32_t builtVersion_ = 0xffffffffu;
  void* fixtures_[3] = {nullptr, nullptr, nullptr};
};

// An upright rectangle; size is the full width and height.
class BoxShape : public Collider {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) {
    size_ = s;
    touchShape();
  }

 protected:
  explicit BoxShape(Vec2 size, bool trigger) : Collider(Shape::Box), size_(size) { isTrigger = trigger; }

 private:
  Vec2 size_;
};

class BoxCollider : public BoxShape {
 public:
  BoxCollider() : BoxShape({1, 1}, false) {}
  explicit BoxCollider(Vec2 size, bool trigger = false) : BoxShape(size, trigger) {}
};

// The same rectangle for what is there to be touched rather than to meet others (a cell of the
// field): a rule that switches the box colliders of a subtree on and off leaves it alone.
class AreaCollider : public BoxShape {
 public:
  AreaCollider() : BoxShape({1, 1}, false) {}
  explicit AreaCollider(Vec2 size, bool trigger = false) : BoxShape(size, trigger) {}
};

class CircleCollider : public Collider {
 public:
  CircleCollider() : Collider(Shape::Circle) {}
  explicit CircleCollider(float radius, bool trigger = false) : Collider(Shape::Circle), radius_(radius) {
    isTrigger = trigger;
  }
  float radius() const { return radius_; }

 private:
  float radius_ = 0.5f;
};

// A stadium: size is the full width and height; the rounded ends are on the longer axis.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  explicit CapsuleCollider(Vec2 size, bool trigger = false) : Collider(Shape::Capsule), size_(size) {
    isTrigger = trigger;
  }
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) {
    size_ = s;
    touchShape();
  }

 private:
  Vec2 size_{0.5f, 1};
};

// Makes its object (and the colliders below it) a moving body. The velocity is in world units per
// second of game time; there is no gravity.
class RigidBody : public Component {
 public:
  Vec2 velocity;
};

}  // namespace engine
