#pragma once
// Internal: the Box2D side of the world. Only world.cpp and physics.cpp include this header.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace engine {

class World;
class GameObject;
class Collider;
class RigidBody;

struct PhysicsBody {
  b2Body* body = nullptr;
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
};

class Physics : public b2ContactFilter {
 public:
  explicit Physics(World& world);
  ~Physics() override;

  void addCollider(Collider& c);
  void addRigidBody(RigidBody& b);
  // Moves every rigid body by velocity x dt.
  void integrate(float dt);
  // Fixtures follow the colliders' enabled state and the transforms; then overlaps are recomputed.
  void sync();
  // Compares this step's overlaps with the last step's and delivers exit, enter and stay.
  void report();
  // The object is leaving: exit reports to its partners, then its body goes.
  void removeObject(GameObject& o);
  // Drops colliders and rigid bodies of removed objects from the lists.
  void compact();
  // The topmost collider under the point among those whose object `wants` presses.
  Collider* topmostAt(Vec2 point, bool (*wants)(const GameObject&));

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  struct Pair {
    Collider* a;  // lower id
    Collider* b;
    std::uint64_t ida, idb;
    bool operator<(const Pair& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
    bool operator==(const Pair& o) const { return ida == o.ida && idb == o.idb; }
  };
  struct Event {
    int kind;  // 0 exit, 1 enter, 2 stay
    Collider* receiver;
    Collider* partner;
  };
  void buildFixtures(Collider& c, PhysicsBody& body);
  void dropFixtures(Collider& c);
  PhysicsBody& bodyOf(GameObject& o);
  void deliver(std::vector<Event>& events);

  World& world_;
  b2World b2world_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> rigidBodies_;
  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Event> events_;
};

}  // namespace engine
