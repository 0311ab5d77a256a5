#pragma once
// Internal: the Box2D side of the world. Only world.cpp, game_object.cpp and physics.cpp include
// this header.
//
// Every fixture has a fat box (its box grown by Box2D's margin, made anew only when the fixture
// leaves it) and a proxy id, both exactly as Box2D's dynamic tree would keep and give them out
// (ProxyIds; the tree itself is not kept, nothing walks it); whether a pair touches is Box2D's own
// overlap test of the two shapes. Box2D's world and contact manager are not used: we keep the
// pairs ourselves, as its contact manager would (one contact per pair of fixtures whose fat boxes
// meet and that our filter lets through, made when one of the two fat boxes was made or moved),
// and test a contact again only in a sync in which one of its two bodies moved or got new
// fixtures: a pair of bodies that stood still cannot have changed. Even then a contact keeps its
// answer while its two bodies, their moves added up, have not gone as far as that answer's margin
// from the touching line, and its fat boxes are compared only when one of them is new. New pairs are found as
// Box2D's broad phase finds them (every fat box met by one that was made or moved since the last sync, each
// pair once, the lower proxy id first), but through a grid of the fat boxes (FatBoxGrid), which finds a box's
// neighbours cheaper than a walk down the tree; a solid's box asks only about the triggers' boxes, since two
// solids never pair. Most tests are settled by the plain geometry of two upright boxes or circles, far enough
// from the touching distance that Box2D's answer cannot differ; the few close calls go to Box2D's test.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fat_box_grid.h"
#include "platform/math.h"
#include "platform/pair_map.h"

namespace engine {

class World;
class GameObject;
class Collider;
class RigidBody;
struct PhysicsBody;

constexpr std::int32_t kNoProxy = -1;

// One fixture: one shape of a collider (a capsule has up to three) with its broad-phase proxy.
struct PhysicsPart {
  // What a contact's test reads every step comes first, together in one cache line: the body, the
  // fat box, the core and the skin; the shapes themselves come after.
  PhysicsBody* body = nullptr;
  b2AABB fat;  // the fat box of the proxy
  // The core in world space while the body is upright: the box's corners (lowest, highest), or
  // the circle's centre twice.
  b2Vec2 lo, hi;
  float radius = 0;  // the shape's skin (a polygon's) or its radius (a circle's), kept by placeCore
  std::int32_t proxy = kNoProxy;
  // The body's, kept here so that a contact's test need not look at the bodies: whether it is
  // upright (placeCore keeps it) and the last sync in which it moved or got new fixtures.
  bool upright = true;
  std::uint64_t changedAt = 0;
  double travel = 0;
  // The last sync that gave it a new fat box (made it, or it left the old one).
  std::uint64_t fatAt = 0;
  bool circle = false;
  Collider* collider = nullptr;
  b2PolygonShape polygon;  // an upright box in body space, when !circle
  b2CircleShape round;     // when circle
  void placeCore(const b2Transform& xf) {
    radius = shape().m_radius;
    upright = xf.q.s == 0 && xf.q.c == 1;
    if (circle) {
      lo = hi = xf.p + round.m_p;
    } else {
      // Built by SetAsBox without an angle: the first corner is the lowest, the third the highest.
      lo = xf.p + polygon.m_vertices[0];
      hi = xf.p + polygon.m_vertices[2];
    }
  }
  const b2Shape& shape() const {
    if (circle) return round;
    return polygon;
  }
  // The shape's box at `xf`, as Box2D's ComputeAABB works it out. Upright, it is the core placed by
  // placeCore grown by the skin or radius: the very same figures (the corners are added to the
  // position as Box2D adds them, and a zero's sign, the only thing its turn by no angle could
  // change, is gone once the skin is added or taken away).
  b2AABB boxAt(const b2Transform& xf) const {
    b2AABB box;
    if (!upright) {
      shape().ComputeAABB(&box, xf, 0);
      return box;
    }
    const b2Vec2 r(radius, radius);
    box.lowerBound = lo - r;
    box.upperBound = hi + r;
    return box;
  }
};

// The proxy ids Box2D's dynamic tree gives out, without the tree. Its nodes come from one pool:
// the last freed first, else the next never used. A proxy takes a node for itself and, when the
// tree holds others, one more for the parent that joins it to them; leaving frees that parent,
// then its own. A move takes the parent back out and puts one in again, so it leaves the pool as
// it was. Which inner node goes back is the tree's business, but only an inner node ever takes it
// again, so the ids of the proxies follow from the creations and removals alone.
class ProxyIds {
 public:
  std::int32_t create() {
    const std::int32_t proxy = take();
    if (live_ > 0) take();
    ++live_;
    return proxy;
  }
  void destroy(std::int32_t proxy) {
    if (--live_ > 0) free_.push_back(kInner);
    free_.push_back(proxy);
  }
  // The fat box the tree keeps for `box` when a proxy is made or has left its old one.
  static b2AABB fatten(const b2AABB& box) {
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB fat;
    fat.lowerBound = box.lowerBound - r;
    fat.upperBound = box.upperBound + r;
    return fat;
  }
  // Whether a proxy whose fat box is `fat` keeps it when its box moves to `box` (not moved far
  // enough to leave it, nor so far inside that the fat box would be far too big), as the tree's
  // MoveProxy with no displacement decides.
  static bool keeps(const b2AABB& fat, const b2AABB& box) {
    if (!fat.Contains(box)) return false;
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    const b2AABB fresh = moved(box);
    b2AABB huge;
    huge.lowerBound = fresh.lowerBound - 4.0f * r;
    huge.upperBound = fresh.upperBound + 4.0f * r;
    return huge.Contains(fat);
  }
  // The fat box a move gives (the old one is not kept). The tree adds its prediction of the
  // movement, none here, to the upper corner: adding that zero still turns a -0 into +0.
  static b2AABB moved(const b2AABB& box) {
    b2AABB fat = fatten(box);
    fat.upperBound.x += 0.0f;
    fat.upperBound.y += 0.0f;
    return fat;
  }

 private:
  static constexpr std::int32_t kInner = -2;  // a freed inner node: only an inner node reuses it
  std::int32_t take() {
    if (free_.empty()) return fresh_++;
    const std::int32_t node = free_.back();
    free_.pop_back();
    return node;
  }
  std::vector<std::int32_t> free_;
  std::int32_t fresh_ = 0;
  std::size_t live_ = 0;
};

struct PhysicsBody {
  b2Transform xf;
  bool dynamic = false;
  // Upright: no rotation at all, so the shapes are plain boxes and circles in world space.
  bool upright = true;
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
  // How far it has gone, all its moves added up (|dx| + |dy| each); a turn counts as a move longer
  // than any clearance (kTurn: the cores of two fat boxes that meet are never that far apart on a
  // field of a few dozen units), so that no contact trusts what it knew before it.
  double travel = 0;
  static constexpr double kTurn = 1e4;
  // The last sync in which this body moved or got new fixtures; its contacts are tested again then.
  // Set through markChanged, which tells its parts too (with the travel).
  std::uint64_t changedAt = 0;
  void markChanged(std::uint64_t sync) {
    changedAt = sync;
    for (const auto& part : parts) {
      part->changedAt = sync;
      part->travel = travel;
    }
  }
  // Its fixtures, the newest last (Box2D walks a body's fixtures newest first).
  std::vector<std::unique_ptr<PhysicsPart>> parts;
};

class Physics {
 public:
  explicit Physics(World& world);
  ~Physics();

  void addCollider(Collider& c);
  // Who hears stay reports may have changed: a component that takes them joined an object, an
  // object's layer or a component's stay filter changed. The kept stays are made anew.
  void stayHearingChanged() { ++hooksVersion_; }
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

  // Whether two parts touch, as Box2D's overlap test of their shapes says (exposed for the tests
  // that hold the quick answers to Box2D's).
  static bool touching(const PhysicsPart& a, const PhysicsPart& b);
  // The quick answer: 1 touching, 0 apart, -1 too close to call (or not two upright shapes).
  // `clearance`, when given, is how far the two may yet move (their travels added up) before
  // the answer could be another: 0 when it must be asked again after any move.
  static int quickTouching(const PhysicsPart& a, const PhysicsPart& b, double* clearance = nullptr);

 private:
  struct Pair {
    Collider* a;  // lower id
    Collider* b;
    std::uint64_t ida, idb;
    bool operator<(const Pair& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
    bool operator==(const Pair& o) const { return ida == o.ida && idb == o.idb; }
  };
  // A pair of parts whose fat boxes meet, in Box2D's order (a polygon before a circle).
  struct Contact {
    PhysicsPart* a;
    PhysicsPart* b;
    bool touching = false;
    // What the last test knew: the two parts' travels then, and how much further they could go
    // together before its answer could change (0: test again at every move).
    double travelA = 0, travelB = 0;
    double clearance = 0;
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
  void addPair(PhysicsPart* a, PhysicsPart* b);
  bool shouldCollide(const PhysicsPart& a, const PhysicsPart& b) const;
  void buildFixtures(Collider& c, PhysicsBody& body);
  void dropFixtures(Collider& c);
  void destroyPart(PhysicsPart* part);
  void setTransform(PhysicsBody& body, Vec2 p, float rotationDeg);
  PhysicsBody& bodyOf(GameObject& o);
  // Tests the contacts of the bodies that changed in this sync; drops those whose fat boxes parted.
  void collide();
  static std::uint64_t keyOf(std::int32_t a, std::int32_t b);
  void forgetContact(const PhysicsPart& a, const PhysicsPart& b);
  // Queues a report of `kind` to `receiver` unless no component of its object takes that kind.
  void queue(Kind kind, Collider* receiver, Collider* partner);
  void queueTo(std::vector<Event>& events, Kind kind, Collider* receiver, Collider* partner);
  // Sorts the queued reports, works out which go to dying objects, then delivers exits, enters and
  // (when given, sorted already) stays in that order.
  void deliverQueued(std::vector<Event>* stays = nullptr);
  void deliver(Kind kind, const std::vector<Event>& events);

  World& world_;
  // The proxy ids and, by id, their parts; the proxies made or moved since the last sync, in that
  // order (a destroyed one leaves a hole), and which proxy ids are among them.
  ProxyIds proxyIds_;
  std::vector<PhysicsPart*> proxyParts_;
  std::vector<std::int32_t> moveBuffer_;
  std::vector<std::uint8_t> moved_;
  // Every proxy's fat box, for finding the new pairs of those that moved.
  detail::FatBoxGrid grid_;
  void createProxy(PhysicsPart& part, const b2AABB& box);
  void destroyProxy(PhysicsPart& part);
  void moveProxy(PhysicsPart& part, const b2AABB& box);
  void bufferMove(std::int32_t proxy);
  // Offers every new pair of fat boxes to addPair, then forgets the moves.
  void updatePairs();
  std::uint64_t syncs_ = 0;
  // Objects whose colliders changed since the last sync; the others' fixtures and bodies are as
  // the last sync left them.
  std::vector<GameObject*> changed_;
  std::vector<Collider*> toSync_;
  std::vector<Collider*> merged_;  // kept for its capacity: where toSync_'s runs are merged
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> rigidBodies_;
  std::vector<Contact> contacts_;
  detail::PairMap<std::uint8_t> contactKeys_;  // the two proxies of every contact, lower first
  std::vector<Pair> previous_;
  std::vector<Event> events_[2];  // exits and enters, by Kind
  // How many touching contacts each pair of colliders has (pairs with none are left out), and the
  // pairs whose count came to or left zero since the last report.
  detail::PairMap<int> touchCount_;  // by the two collider ids, lower first
  std::vector<Pair> dirty_;
  bool removing_ = false;  // inside removeObject, which takes the object's pairs out itself
  void touchChanged(const Contact& k, int delta);
  // The last report's exits and enters, sorted.
  std::vector<Pair> exits_, enters_;
  // The stays of the last report, sorted: of every pair in previous_ but those that entered at it
  // (joining_, heard from the next report on); made when the hooks stood at staysHooks_.
  std::vector<Event> stays_;
  std::vector<Pair> joining_;
  std::vector<Event> joined_;
  std::uint64_t hooksVersion_ = 0;  // bumped by stayHearingChanged
  std::uint64_t staysHooks_ = 0;
};

}  // namespace engine
