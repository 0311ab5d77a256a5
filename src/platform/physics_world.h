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
  // The last sync in which this body moved, got new fixtures or was woken by a static neighbour
  // that did; a moving body is awake (its pairs are tested) only in such a sync.
  std::uint64_t changedAt = 0;
};

class Physics : public b2ContactFilter {
 public:
  explicit Physics(World& world);
  ~Physics() override;

  void addCollider(Collider& c);
  // The object's colliders need another look at the next sync (GameObject::physicsChanged).
  void objectChanged(GameObject& o) { changed_.push_back(&o); }
  // The object is going: it leaves the list of changed ones.
  void forgetObject(GameObject& o);
  void addRigidBody(RigidBody& b);
  // Moves every rigid body by velocity x dt.
  void integrate(float dt);
  // Fixtures follow the colliders' enabled state and the transforms (of the objects that changed
  // since the last sync); then overlaps are recomputed.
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
  // One report to one side of a pair, with its sort keys at hand: receiver creation, partner
  // creation, then the two collider ids.
  struct Event {
    std::uint64_t receiverSerial, partnerSerial, receiverId, partnerId;
    Collider* receiver;
    Collider* partner;
    bool dead = false;
    bool operator<(const Event& o) const {
      if (receiverSerial != o.receiverSerial) return receiverSerial < o.receiverSerial;
      if (partnerSerial != o.partnerSerial) return partnerSerial < o.partnerSerial;
      if (receiverId != o.receiverId) return receiverId < o.receiverId;
      return partnerId < o.partnerId;
    }
  };
  enum Kind { kExit = 0, kEnter = 1, kStay = 2 };
  void buildFixtures(Collider& c, PhysicsBody& body);
  void dropFixtures(Collider& c);
  PhysicsBody& bodyOf(GameObject& o);
  // Queues a report of `kind` to `receiver` unless no component of its object takes that kind.
  void queue(Kind kind, Collider* receiver, Collider* partner);
  // Sorts the queued reports, works out which go to dying objects, then delivers exits, enters and
  // stays in that order.
  void deliverQueued();

  // Wakes the moving bodies whose pairs with this static body may have changed.
  void wakeNeighbours(PhysicsBody& staticBody);

  World& world_;
  b2World b2world_;
  std::uint64_t syncs_ = 0;
  std::vector<PhysicsBody*> staticChanged_;
  // Objects whose colliders changed since the last sync; the others' fixtures and bodies are as
  // the last sync left them.
  std::vector<GameObject*> changed_;
  std::vector<Collider*> toSync_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> rigidBodies_;
  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Event> events_[3];  // by Kind
};

}  // namespace engine
