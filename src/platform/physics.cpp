#include "platform/physics.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/physics_check.h"
#include "platform/physics_world.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace engine {

namespace {
bool movesWithBody(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->getComponent<RigidBody>()) return true;
  return false;
}

bool wanted(const Collider& c) {
  const GameObject& o = c.gameObject();
  return c.created() && c.enabled() && !o.isDestroyed() && o.activeInHierarchy();
}

PhysicsPart* partOf(void* fixture) { return static_cast<PhysicsPart*>(fixture); }

detail::FatBox fatBoxOf(const b2AABB& b) {
  return {b.lowerBound.x, b.lowerBound.y, b.upperBound.x, b.upperBound.y};
}

// Far enough from the touching distance that Box2D's test of two upright shapes cannot answer
// otherwise: its rounding is a few millionths of a unit on a field of a few dozen units.
constexpr float kSureMargin = 1e-3f;
// What a clearance leaves aside for the rounding of the gap, far more than a float's on the field.
constexpr double kClearanceSlack = 1e-4;

}  // namespace

void Collider::touchShape() {
  ++shapeVersion_;
  if (created()) gameObject().physicsChanged();
}

bool Collider::overlapsPoint(Vec2 p) const {
  for (void* f : fixtures_)
    if (PhysicsPart* part = partOf(f); part && part->shape().TestPoint(part->body->xf, b2Vec2(p.x, p.y)))
      return true;
  return false;
}

Physics::Physics(World& world) : world_(world) {}

Physics::~Physics() = default;

void Physics::addCollider(Collider& c) { colliders_.push_back(&c); }
void Physics::addRigidBody(RigidBody& b) { rigidBodies_.push_back(&b); }

bool Physics::shouldCollide(const PhysicsPart& pa, const PhysicsPart& pb) const {
  const Collider* a = pa.collider;
  const Collider* b = pb.collider;
  if (&a->gameObject() == &b->gameObject()) return false;
  if (!a->isTrigger && !b->isTrigger) return false;
  return world_.layersMeet(a->gameObject().layer(), b->gameObject().layer());
}

void Physics::forgetContact(const PhysicsPart& a, const PhysicsPart& b) {
  const std::uint64_t key = keyOf(a.proxy, b.proxy);
  contactKeys_.erase(key >> 32, key & 0xffffffffu);
}

std::uint64_t Physics::keyOf(std::int32_t a, std::int32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

void Physics::bufferMove(std::int32_t proxy) {
  moveBuffer_.push_back(proxy);
  if (static_cast<std::size_t>(proxy) >= moved_.size()) moved_.resize(static_cast<std::size_t>(proxy) + 1, 0);
  moved_[static_cast<std::size_t>(proxy)] = 1;
}

void Physics::createProxy(PhysicsPart& part, const b2AABB& box) {
  part.proxy = proxyIds_.create();
  if (static_cast<std::size_t>(part.proxy) >= proxyParts_.size())
    proxyParts_.resize(static_cast<std::size_t>(part.proxy) + 1, nullptr);
  proxyParts_[static_cast<std::size_t>(part.proxy)] = &part;
  part.fat = ProxyIds::fatten(box);
  part.fatAt = syncs_;
  grid_.insert(part.proxy, fatBoxOf(part.fat), part.collider->isTrigger);
  bufferMove(part.proxy);
}

void Physics::destroyProxy(PhysicsPart& part) {
  // Its moves are forgotten, as Box2D's broad phase forgets them.
  if (static_cast<std::size_t>(part.proxy) < moved_.size() && moved_[static_cast<std::size_t>(part.proxy)]) {
    moved_[static_cast<std::size_t>(part.proxy)] = 0;
    for (std::int32_t& m : moveBuffer_)
      if (m == part.proxy) m = kNoProxy;
  }
  grid_.remove(part.proxy);
  proxyParts_[static_cast<std::size_t>(part.proxy)] = nullptr;
  proxyIds_.destroy(part.proxy);
  part.proxy = kNoProxy;
}

void Physics::moveProxy(PhysicsPart& part, const b2AABB& box) {
  // Nothing changes while the box stays within its fat box; leaving it gives a new fat box.
  if (ProxyIds::keeps(part.fat, box)) return;
  part.fat = ProxyIds::moved(box);
  part.fatAt = syncs_;
  grid_.move(part.proxy, fatBoxOf(part.fat));
  bufferMove(part.proxy);
}

void Physics::updatePairs() {
  for (const std::int32_t query : moveBuffer_) {
    if (query == kNoProxy) continue;
    PhysicsPart* q = proxyParts_[static_cast<std::size_t>(query)];
    // Two solids never pair: a solid looks only among the triggers.
    grid_.query(fatBoxOf(q->fat), !grid_.trigger(query), [&](std::int32_t other) {
      if (other == query) return;
      // Both moved: the pair is taken when the other one asks.
      if (other > query && moved_[static_cast<std::size_t>(other)]) return;
      // Most pairs met are contacts already: told by the two ids, without a look at the fixtures.
      const std::uint64_t key = keyOf(query, other);
      if (contactKeys_.contains(key >> 32, key & 0xffffffffu)) return;
      PhysicsPart* o = proxyParts_[static_cast<std::size_t>(other)];
      if (other < query) {
        addPair(o, q);
      } else {
        addPair(q, o);
      }
    });
  }
  for (const std::int32_t m : moveBuffer_)
    if (m != kNoProxy) moved_[static_cast<std::size_t>(m)] = 0;
  moveBuffer_.clear();
}

void Physics::addPair(PhysicsPart* a, PhysicsPart* b) {
  // As Box2D's contact manager: not within one body, not twice, not two bodies at rest, and only
  // what the filter lets through.
  if (a->body == b->body) return;
  const std::uint64_t key = keyOf(a->proxy, b->proxy);
  const std::uint64_t lo = key >> 32, hi = key & 0xffffffffu;
  if (contactKeys_.contains(lo, hi)) return;
  if (!a->body->dynamic && !b->body->dynamic) return;
  if (!shouldCollide(*a, *b)) return;
  // Box2D tests a polygon against a circle, never the other way round.
  if (a->circle && !b->circle) std::swap(a, b);
  contacts_.push_back({a, b, false, a->travel, b->travel, 0});
  contactKeys_.get(lo, hi) = 1;
}

int Physics::quickTouching(const PhysicsPart& a, const PhysicsPart& b, double* clearance) {
  if (clearance) *clearance = 0;
  if (!a.upright || !b.upright) return -1;
  // The gap between the two cores on each axis (0 where they overlap on it).
  const float gx = std::max(0.0f, std::max(a.lo.x - b.hi.x, b.lo.x - a.hi.x));
  const float gy = std::max(0.0f, std::max(a.lo.y - b.hi.y, b.lo.y - a.hi.y));
  const float d2 = gx * gx + gy * gy;
  // Box2D's shapes touch when their cores come within the sum of their radii (a polygon's skin).
  const float reach = a.radius + b.radius;
  int answer = -1;
  if (reach > kSureMargin && d2 < (reach - kSureMargin) * (reach - kSureMargin)) {
    answer = 1;
  } else if (d2 > (reach + kSureMargin) * (reach + kSureMargin)) {
    answer = 0;
  }
  if (clearance && answer >= 0) {
    // The gap between two upright boxes changes by no more than they move (|dx| + |dy| of each,
    // added up), so the answer stands until they have gone as far as the gap is from the line
    // where it would turn; kClearanceSlack covers the rounding of the figures above.
    const double gap = std::sqrt(static_cast<double>(d2));
    const double line =
        answer == 1 ? static_cast<double>(reach) - kSureMargin : static_cast<double>(reach) + kSureMargin;
    *clearance = std::max(0.0, std::abs(gap - line) - kClearanceSlack);
  }
  return answer;
}

bool Physics::touching(const PhysicsPart& a, const PhysicsPart& b) {
  if (const int quick = quickTouching(a, b); quick >= 0) return quick == 1;
  return b2TestOverlap(&a.shape(), 0, &b.shape(), 0, a.body->xf, b.body->xf);
}

PhysicsBody& Physics::bodyOf(GameObject& o) {
  if (!o.body_) {
    o.body_ = std::make_unique<PhysicsBody>();
    PhysicsBody& body = *o.body_;
    body.dynamic = movesWithBody(o);
    const Vec2 p = o.position();
    body.xf.Set(b2Vec2(p.x, p.y), o.rotation() * b2_pi / 180.0f);
    body.upright = body.xf.q.s == 0 && body.xf.q.c == 1;
    body.position = p;
    body.rotation = o.rotation();
    body.scale = o.lossyScale();
  }
  return *o.body_;
}

void Physics::setTransform(PhysicsBody& body, Vec2 p, float rotationDeg) {
  // A body that only moved keeps its rotation as it was worked out (the very same bits, so that
  // not even the sign of a zero differs).
  if (std::bit_cast<std::uint32_t>(rotationDeg) == std::bit_cast<std::uint32_t>(body.rotation)) {
    body.travel += std::abs(static_cast<double>(p.x) - static_cast<double>(body.xf.p.x)) +
                   std::abs(static_cast<double>(p.y) - static_cast<double>(body.xf.p.y));
    body.xf.p.Set(p.x, p.y);
  } else {
    body.travel += PhysicsBody::kTurn;
    body.xf.Set(b2Vec2(p.x, p.y), rotationDeg * b2_pi / 180.0f);
  }
  body.upright = body.xf.q.s == 0 && body.xf.q.c == 1;
  // The fixtures follow, newest first as Box2D walks them (the order in which their moves are
  // looked at for new pairs).
  for (auto it = body.parts.rbegin(); it != body.parts.rend(); ++it) {
    PhysicsPart& part = **it;
    part.placeCore(body.xf);
    moveProxy(part, part.boxAt(body.xf));
  }
}

void Physics::buildFixtures(Collider& c, PhysicsBody& body) {
  dropFixtures(c);
  const Vec2 s = body.scale;
  const float sx = std::abs(s.x), sy = std::abs(s.y);
  const b2Vec2 off(c.offset.x * s.x, c.offset.y * s.y);
  auto add = [&](int i, const b2PolygonShape* polygon, const b2CircleShape* circle) {
    auto part = std::make_unique<PhysicsPart>();
    part->collider = &c;
    part->body = &body;
    part->changedAt = body.changedAt;
    part->travel = body.travel;
    part->circle = circle != nullptr;
    if (circle) {
      part->round = *circle;
    } else {
      part->polygon = *polygon;
    }
    part->placeCore(body.xf);
    createProxy(*part, part->boxAt(body.xf));
    c.fixtures_[i] = part.get();
    body.parts.push_back(std::move(part));
  };
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const Vec2 size = static_cast<BoxShape&>(c).size();
      b2PolygonShape box;
      box.SetAsBox(std::max(size.x * sx / 2, 0.001f), std::max(size.y * sy / 2, 0.001f), off, 0);
      add(0, &box, nullptr);
      break;
    }
    case Collider::Shape::Circle: {
      b2CircleShape circle;
      circle.m_p = off;
      circle.m_radius = std::max(static_cast<CircleCollider&>(c).radius() * std::max(sx, sy), 0.001f);
      add(0, nullptr, &circle);
      break;
    }
    case Collider::Shape::Capsule: {
      const Vec2 size = static_cast<CapsuleCollider&>(c).size();
      const float w = std::max(size.x * sx, 0.002f), h = std::max(size.y * sy, 0.002f);
      const bool vertical = h >= w;
      const float r = (vertical ? w : h) / 2;
      const float half = std::max((vertical ? h : w) / 2 - r, 0.0f);
      b2CircleShape end;
      end.m_radius = r;
      end.m_p = off + (vertical ? b2Vec2(0, half) : b2Vec2(half, 0));
      add(0, nullptr, &end);
      end.m_p = off - (vertical ? b2Vec2(0, half) : b2Vec2(half, 0));
      add(1, nullptr, &end);
      if (half > 0) {
        b2PolygonShape mid;
        mid.SetAsBox(vertical ? r : half, vertical ? half : r, off, 0);
        add(2, &mid, nullptr);
      }
      break;
    }
  }
  c.builtVersion_ = c.shapeVersion_;
}

void Physics::destroyPart(PhysicsPart* part) {
  // Its contacts go first, then its proxy, as when Box2D destroys a fixture.
  if (!contacts_.empty()) {
    std::erase_if(contacts_, [&](const Contact& k) {
      if (k.a != part && k.b != part) return false;
      if (k.touching) touchChanged(k, -1);
      forgetContact(*k.a, *k.b);
      return true;
    });
  }
  destroyProxy(*part);
  auto& parts = part->body->parts;
  for (auto it = parts.begin(); it != parts.end(); ++it)
    if (it->get() == part) {
      parts.erase(it);
      break;
    }
}

void Physics::dropFixtures(Collider& c) {
  for (void*& f : c.fixtures_) {
    if (!f) continue;
    destroyPart(partOf(f));
    f = nullptr;
  }
}

void Physics::integrate(float dt) {
  for (RigidBody* rb : rigidBodies_) {
    if (!rb) continue;
    GameObject& o = rb->gameObject();
    if (o.isDestroyed() || !o.activeInHierarchy() || (rb->velocity.x == 0 && rb->velocity.y == 0)) continue;
    o.translate(rb->velocity * dt);
  }
}

void Physics::sync() {
  ++syncs_;
  // The colliders of the objects that changed, in the order they were added (as the full list is).
  toSync_.clear();
  for (GameObject* o : changed_) {
    o->physicsDirty_ = false;
    toSync_.insert(toSync_.end(), o->colliders_.begin(), o->colliders_.end());
  }
  changed_.clear();
  auto byId = [](const Collider* a, const Collider* b) { return a->id() < b->id(); };
  // Usually in order already: the moving bodies change in the order they were added. Otherwise it
  // is mostly a few runs in order (those the scripts placed, then those their velocities moved),
  // merged one after the other; anything more mixed is sorted.
  auto done = std::is_sorted_until(toSync_.begin(), toSync_.end(), byId);
  for (int runs = 1; done != toSync_.end() && runs < 4; ++runs) {
    const auto next = std::is_sorted_until(done, toSync_.end(), byId);
    merged_.clear();
    std::merge(toSync_.begin(), done, done, next, std::back_inserter(merged_), byId);
    std::copy(merged_.begin(), merged_.end(), toSync_.begin());
    done = next;
  }
  if (done != toSync_.end()) std::sort(toSync_.begin(), toSync_.end(), byId);
  for (Collider* c : toSync_) {
    if (!wanted(*c)) {
      dropFixtures(*c);
      continue;
    }
    GameObject& o = c->gameObject();
    PhysicsBody& body = bodyOf(o);
    const Vec2 p = o.position();
    const float r = o.rotation();
    const Vec2 s = o.lossyScale();
    if (!(s == body.scale)) {
      body.scale = s;
      // Every collider of this object needs new fixtures; the others catch up when their turn comes.
      for (Collider* other : o.colliders_) other->builtVersion_ = other->shapeVersion_ - 1;
    }
    bool changed = false;
    if (!(p == body.position) || r != body.rotation) {
      setTransform(body, p, r);
      body.position = p;
      body.rotation = r;
      changed = true;
    }
    if (!c->fixtures_[0] || c->builtVersion_ != c->shapeVersion_) {
      buildFixtures(*c, body);
      changed = true;
    }
    if (changed) body.markChanged(syncs_);
    // A trigger flag set since the fixtures were listed: they are asked about as what it says now.
    for (void* f : c->fixtures_)
      if (f) grid_.relist(partOf(f)->proxy, c->isTrigger);
  }
  // New pairs of the proxies that moved or were made, then this sync's overlaps.
  updatePairs();
  collide();
}

void Physics::collide() {
  for (std::size_t i = 0; i < contacts_.size();) {
    Contact& k = contacts_[i];
    if (k.a->changedAt != syncs_ && k.b->changedAt != syncs_) {
      ++i;
      continue;
    }
    // Fat boxes that parted end the contact; a pair that meets again is found as a new one. Fat
    // boxes stay as they are until a body leaves its own, so only a new one can part them.
    if ((k.a->fatAt == syncs_ || k.b->fatAt == syncs_) && !b2TestOverlap(k.a->fat, k.b->fat)) {
      if (k.touching) touchChanged(k, -1);
      forgetContact(*k.a, *k.b);
      k = contacts_.back();
      contacts_.pop_back();
      continue;
    }
    // Two bodies that have not gone as far as the last test's clearance still get its answer.
    if ((k.a->travel - k.travelA) + (k.b->travel - k.travelB) < k.clearance) {
      ++i;
      continue;
    }
    k.travelA = k.a->travel;
    k.travelB = k.b->travel;
    const int quick = quickTouching(*k.a, *k.b, &k.clearance);
    const bool now = quick >= 0 ? quick == 1 : touching(*k.a, *k.b);
    if (now != k.touching) {
      k.touching = now;
      touchChanged(k, now ? 1 : -1);
    }
    ++i;
  }
}

void Physics::touchChanged(const Contact& k, int delta) {
  Collider* a = k.a->collider;
  Collider* b = k.b->collider;
  if (a->id() > b->id()) std::swap(a, b);
  int& count = touchCount_.get(a->id(), b->id());
  const bool was = count > 0;
  count += delta;
  const bool now = count > 0;
  if (count == 0) touchCount_.erase(a->id(), b->id());
  // A removal takes its pairs out of previous_ itself, with their exits.
  if (was != now && !removing_) dirty_.push_back({a, b, a->id(), b->id()});
}

namespace {
// Whether the pair of collider ids is in a list sorted by them.
template <class P>
bool among(const std::vector<P>& sorted, std::uint64_t ida, std::uint64_t idb) {
  const auto key = std::make_pair(ida, idb);
  auto before = [](const P& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
    return p.ida != k.first ? p.ida < k.first : p.idb < k.second;
  };
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key, before);
  return it != sorted.end() && it->ida == ida && it->idb == idb;
}
}  // namespace

void Physics::report() {
  // Only the collider pairs whose touching changed since the last report can enter or exit.
  exits_.clear();
  enters_.clear();
  if (!dirty_.empty()) {
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    for (const Pair& p : dirty_) {
      const bool was = std::binary_search(previous_.begin(), previous_.end(), p);
      const bool now = touchCount_.contains(p.ida, p.idb);
      if (was && !now) exits_.push_back(p);
      if (!was && now) enters_.push_back(p);
    }
    dirty_.clear();
  }
  for (const Pair& p : exits_) {
    queue(kExit, p.a, p.b);
    queue(kExit, p.b, p.a);
  }
  for (const Pair& p : enters_) {
    queue(kEnter, p.a, p.b);
    queue(kEnter, p.b, p.a);
  }
  // Stay goes to the pairs that touch now and touched at the last report: those of previous_ that
  // did not exit. They change far less often than they are reported, so the sorted list is kept
  // from one report to the next: the exits leave it, and the pairs that entered last time join.
  auto exited = [this](const Event& e) {
    const auto ida = std::min(e.receiverId, e.partnerId), idb = std::max(e.receiverId, e.partnerId);
    return among(exits_, ida, idb);
  };
  // The stays of `pairs` that did not exit just now, both ways round, sorted.
  auto staysOf = [this](const std::vector<Pair>& pairs, std::vector<Event>& out) {
    out.clear();
    for (const Pair& p : pairs) {
      if (among(exits_, p.ida, p.idb)) continue;
      queueTo(out, kStay, p.a, p.b);
      queueTo(out, kStay, p.b, p.a);
    }
    std::sort(out.begin(), out.end());
  };
  if (staysHooks_ != hooksVersion_) {
    staysOf(previous_, stays_);
    staysHooks_ = hooksVersion_;
  } else {
    if (!exits_.empty()) std::erase_if(stays_, exited);
    if (!joining_.empty()) {
      staysOf(joining_, joined_);
      const auto middle = static_cast<std::ptrdiff_t>(stays_.size());
      stays_.insert(stays_.end(), joined_.begin(), joined_.end());
      std::inplace_merge(stays_.begin(), stays_.begin() + middle, stays_.end());
    }
  }
  joining_ = enters_;
  // previous_ becomes this report's pairs: without the exits, with the enters.
  if (!exits_.empty()) {
    // Both lists are sorted by the two ids: one walk along both takes the exits out.
    auto exit = exits_.begin();
    auto kept = previous_.begin();
    for (auto it = previous_.begin(); it != previous_.end(); ++it) {
      while (exit != exits_.end() && *exit < *it) ++exit;
      if (exit != exits_.end() && *exit == *it) continue;
      *kept++ = *it;
    }
    previous_.erase(kept, previous_.end());
  }
  if (!enters_.empty()) {
    const auto middle = static_cast<std::ptrdiff_t>(previous_.size());
    previous_.insert(previous_.end(), enters_.begin(), enters_.end());
    std::inplace_merge(previous_.begin(), previous_.begin() + middle, previous_.end());
  }
  deliverQueued(&stays_);
}

void Physics::queueTo(std::vector<Event>& events, Kind kind, Collider* receiver, Collider* partner) {
  static constexpr std::uint8_t kHookOf[3] = {Component::kTriggerExit, Component::kTriggerEnter,
                                              Component::kTriggerStay};
  const GameObject& r = receiver->gameObject();
  // Nothing on the receiver takes this kind of report: skipping it changes nothing.
  if (!(r.hooks_ & kHookOf[kind])) return;
  // Some component of the receiver takes stay reports from the partner's layer.
  auto hearsStay = [&r](int partnerLayer) {
    for (const std::uint32_t slot : r.triggerSlots_) {
      const Component& c = *r.components_[slot];
      if (c.hasHook(Component::kTriggerStay) && c.hearsStaysFrom(partnerLayer)) return true;
    }
    return false;
  };
  if (kind == kStay && r.filtersStays_ && !hearsStay(partner->gameObject().layer())) return;
  events.push_back(
      {r.serial(), partner->gameObject().serial(), receiver->id(), partner->id(), receiver, partner});
}

void Physics::queue(Kind kind, Collider* receiver, Collider* partner) {
  queueTo(events_[kind], kind, receiver, partner);
}

void Physics::deliverQueued(std::vector<Event>* stays) {
  // A dying object hears nothing more, and nothing starts or keeps touching it; its partners get
  // their exit. "Dying" means marked before these reports began: a removal asked for by a handler
  // takes effect at the flush, so the rest of this step's reports still reach that object.
  auto markDead = [](Kind kind, std::vector<Event>& events) {
    for (Event& e : events)
      e.dead =
          e.receiver->gameObject().isDestroyed() || (kind != kExit && e.partner->gameObject().isDestroyed());
  };
  for (int kind = kExit; kind <= kEnter; ++kind) {
    auto& events = events_[kind];
    std::sort(events.begin(), events.end());
    markDead(static_cast<Kind>(kind), events);
  }
  if (stays) markDead(kStay, *stays);
  // Handlers may cause more reports (a removal's exits); those queue after the ones taken here.
  std::vector<Event> taken[2];
  for (int kind = kExit; kind <= kEnter; ++kind) taken[kind].swap(events_[kind]);
  deliver(kExit, taken[kExit]);
  deliver(kEnter, taken[kEnter]);
  if (stays) deliver(kStay, *stays);
  // Keep the buffers' capacity for the next step.
  for (int kind = kExit; kind <= kEnter; ++kind)
    if (events_[kind].empty()) {
      taken[kind].clear();
      events_[kind].swap(taken[kind]);
    }
}

void Physics::deliver(Kind kind, const std::vector<Event>& events) {
  static constexpr std::uint8_t kHookOf[3] = {Component::kTriggerExit, Component::kTriggerEnter,
                                              Component::kTriggerStay};
  for (std::size_t n = 0; n < events.size(); ++n) {
    const Event& e = events[n];
    GameObject& receiver = e.receiver->gameObject();
    if (e.dead || !receiver.activeInHierarchy()) continue;
    // Only the components that take trigger reports are looked at, in the order they were added
    // (a handler may add more: they are met too, as they are added at the end).
    const auto& comps = receiver.components();
    const auto& slots = receiver.triggerSlots_;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      Component* c = comps[slots[i]].get();
      if (!(c->hooks_ & kHookOf[kind])) continue;
      if (kind == kStay && receiver.filtersStays_ && !c->hearsStaysFrom(e.partner->gameObject().layer()))
        continue;
      switch (kind) {
        case kExit: c->onTriggerExit(*e.partner); break;
        case kEnter: c->onTriggerEnter(*e.partner); break;
        default: c->onTriggerStay(*e.partner); break;
      }
    }
  }
}

void Physics::forgetObject(GameObject& o) {
  std::erase(changed_, &o);
  o.physicsDirty_ = false;
}

void Physics::removeObject(GameObject& o) {
  if (o.physicsDirty_) forgetObject(o);
  std::erase_if(previous_, [&](const Pair& p) {
    const bool mineA = &p.a->gameObject() == &o, mineB = &p.b->gameObject() == &o;
    if (!mineA && !mineB) return false;
    if (mineA && !mineB && !p.b->gameObject().isDestroyed()) queue(kExit, p.b, p.a);
    if (mineB && !mineA && !p.a->gameObject().isDestroyed()) queue(kExit, p.a, p.b);
    return true;
  });
  // Nothing kept for a later report may point at it any more.
  auto mine = [&](const Collider* a, const Collider* b) {
    return &a->gameObject() == &o || &b->gameObject() == &o;
  };
  std::erase_if(stays_, [&](const Event& e) { return mine(e.receiver, e.partner); });
  std::erase_if(joining_, [&](const Pair& p) { return mine(p.a, p.b); });
  std::erase_if(dirty_, [&](const Pair& p) { return mine(p.a, p.b); });
  // Pairs with another dying object are dropped quietly above; only the living hear of it.
  if (!events_[kExit].empty()) deliverQueued();
  removing_ = true;
  for (Collider* c : o.colliders_) {
    dropFixtures(*c);
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) *it = nullptr;
  }
  for (RigidBody* rb : o.getComponents<RigidBody>()) {
    auto it = std::find(rigidBodies_.begin(), rigidBodies_.end(), rb);
    if (it != rigidBodies_.end()) *it = nullptr;
  }
  if (o.body_) {
    // What is left of the body goes newest first, as Box2D destroys a body's fixtures.
    while (!o.body_->parts.empty()) destroyPart(o.body_->parts.back().get());
    o.body_.reset();
  }
  removing_ = false;
}

void Physics::compact() {
  std::erase(colliders_, nullptr);
  std::erase(rigidBodies_, nullptr);
}

Collider* Physics::topmostAt(Vec2 point, bool (*wants)(const GameObject&)) {
  const b2Vec2 p(point.x, point.y);
  const detail::FatBox box{p.x - 0.001f, p.y - 0.001f, p.x + 0.001f, p.y + 0.001f};
  std::vector<Collider*> hits;
  grid_.query(box, false, [&](std::int32_t proxy) {
    const PhysicsPart* part = proxyParts_[static_cast<std::size_t>(proxy)];
    if (part->shape().TestPoint(part->body->xf, p)) hits.push_back(part->collider);
  });
  Collider* best = nullptr;
  int bestOrder = 0;
  for (Collider* c : hits) {
    if (c->gameObject().isDestroyed() || !wants(c->gameObject())) continue;
    const Sprite* s = c->gameObject().getComponent<Sprite>();
    const int order = s ? s->sortingOrder : -1000000;
    if (!best || order > bestOrder ||
        (order == bestOrder && c->gameObject().serial() > best->gameObject().serial())) {
      best = c;
      bestOrder = order;
    }
  }
  return best;
}

}  // namespace engine

namespace engine::physics_check {

QuickAgreement compareQuickWithBox2d(std::uint64_t seed, int trials) {
  Random random(seed);
  QuickAgreement result;
  PhysicsBody bodies[2];
  PhysicsPart parts[2];
  for (int t = 0; t < trials; ++t) {
    for (int i = 0; i < 2; ++i) {
      PhysicsBody& body = bodies[i];
      PhysicsPart& part = parts[i];
      part.body = &body;
      part.circle = random.range(0, 3) == 0;
      // Now and then on zeros of either sign, where only a zero's sign could tell the boxes apart.
      const bool zeros = random.range(0, 8) == 0;
      auto zero = [&] { return random.range(0, 1) == 0 ? 0.0f : -0.0f; };
      const b2Vec2 off =
          zeros ? b2Vec2(zero(), zero()) : b2Vec2(random.range(-0.5f, 0.5f), random.range(-0.5f, 0.5f));
      if (part.circle) {
        part.round.m_p = off;
        part.round.m_radius = random.range(0.001f, 1.5f);
      } else {
        part.polygon.SetAsBox(random.range(0.001f, 3.0f), random.range(0.001f, 1.0f), off, 0);
      }
      body.xf.Set(
          zeros ? b2Vec2(zero(), zero()) : b2Vec2(random.range(-2.0f, 12.0f), random.range(-1.0f, 6.0f)), 0);
      body.upright = true;
      part.placeCore(body.xf);
    }
    // Most pairs are slid along x until their cores are a hair either side of touching (the sum
    // of the radii), where only rounding decides; the rest stay where they fell.
    if (random.range(0, 4) != 0) {
      auto extent = [](const PhysicsPart& p, bool high) {
        if (p.circle) return p.round.m_p.x;
        return high ? p.polygon.m_vertices[2].x : p.polygon.m_vertices[0].x;
      };
      const float reach = parts[0].shape().m_radius + parts[1].shape().m_radius;
      const float edgeA = bodies[0].xf.p.x + extent(parts[0], true);
      const float gap = reach + random.range(-3e-3f, 3e-3f);
      bodies[1].xf.p.x = edgeA + gap - extent(parts[1], false);
      bodies[1].xf.p.y = bodies[0].xf.p.y + random.range(-0.2f, 0.2f);
      parts[1].placeCore(bodies[1].xf);
    }
    // The box the proxy gets is Box2D's own, to the bit.
    for (int i = 0; i < 2; ++i) {
      b2AABB box2d;
      parts[i].shape().ComputeAABB(&box2d, bodies[i].xf, 0);
      const b2AABB quickBox = parts[i].boxAt(bodies[i].xf);
      if (std::bit_cast<std::uint64_t>(quickBox.lowerBound) !=
              std::bit_cast<std::uint64_t>(box2d.lowerBound) ||
          std::bit_cast<std::uint64_t>(quickBox.upperBound) !=
              std::bit_cast<std::uint64_t>(box2d.upperBound)) {
        if (result.disagreements++ == 0) result.first = "trial " + std::to_string(t) + ": the box of a shape";
      }
    }
    const int quick = Physics::quickTouching(parts[0], parts[1]);
    ++result.trials;
    if (quick < 0) continue;
    ++result.quick;
    const bool box2d = b2TestOverlap(&parts[0].shape(), 0, &parts[1].shape(), 0, bodies[0].xf, bodies[1].xf);
    if ((quick == 1) != box2d && result.disagreements++ == 0) {
      result.first = "trial " + std::to_string(t) + ": quick says " + (quick ? "touching" : "apart") +
                     ", Box2D " + (box2d ? "touching" : "apart");
    }
  }
  return result;
}

ProxyAgreement compareProxyIdsWithBox2d(std::uint64_t seed, int operations) {
  Random random(seed);
  ProxyAgreement result;
  b2DynamicTree tree;
  ProxyIds ids;
  struct Live {
    std::int32_t proxy;
    b2AABB fat;
  };
  std::vector<Live> live;
  auto randomBox = [&](b2Vec2 near, float spread) {
    const b2Vec2 at(near.x + random.range(-spread, spread), near.y + random.range(-spread, spread));
    const b2Vec2 half(random.range(0.001f, 1.5f), random.range(0.001f, 1.5f));
    b2AABB box;
    box.lowerBound = at - half;
    box.upperBound = at + half;
    return box;
  };
  auto differ = [&](const std::string& what) {
    if (result.disagreements++ == 0)
      result.first = "operation " + std::to_string(result.operations) + ": " + what;
  };
  auto sameBox = [](const b2AABB& a, const b2AABB& b) {
    return std::bit_cast<std::uint64_t>(a.lowerBound) == std::bit_cast<std::uint64_t>(b.lowerBound) &&
           std::bit_cast<std::uint64_t>(a.upperBound) == std::bit_cast<std::uint64_t>(b.upperBound);
  };
  for (int n = 0; n < operations; ++n, ++result.operations) {
    // Rounds of growing and shrinking, emptying the tree now and then.
    const int round = (n / 400) % 3;
    const int roll = random.range(0, 10);
    const bool grow = live.empty() || (round == 0 ? roll < 5 : round == 1 ? roll < 2 : roll < 1);
    const bool shrink = !live.empty() && (round == 0 ? roll < 7 : round == 1 ? roll < 6 : roll < 9);
    if (grow) {
      const b2AABB box = randomBox(b2Vec2(random.range(-5.0f, 15.0f), random.range(-2.0f, 7.0f)), 0.5f);
      const std::int32_t want = tree.CreateProxy(box, nullptr);
      const std::int32_t got = ids.create();
      if (want != got) differ("created " + std::to_string(got) + ", the tree " + std::to_string(want));
      const b2AABB fat = ProxyIds::fatten(box);
      if (!sameBox(fat, tree.GetFatAABB(want))) differ("the fat box of a new proxy");
      live.push_back({want, fat});
    } else if (shrink) {
      const auto k = static_cast<std::size_t>(random.range(0, static_cast<int>(live.size()) - 1));
      tree.DestroyProxy(live[k].proxy);
      ids.destroy(live[k].proxy);
      live[k] = live.back();
      live.pop_back();
    } else {
      Live& l = live[static_cast<std::size_t>(random.range(0, static_cast<int>(live.size()) - 1))];
      const b2Vec2 centre = 0.5f * (l.fat.lowerBound + l.fat.upperBound);
      // Mostly a hair's move, sometimes a jump, sometimes a box that shrank within its fat box.
      const int kind = random.range(0, 5);
      b2AABB box = randomBox(centre, kind == 0 ? 3.0f : 0.05f);
      if (kind == 1) {
        box.lowerBound = centre - b2Vec2(0.01f, 0.01f);
        box.upperBound = centre + b2Vec2(0.01f, 0.01f);
      }
      const bool treeMoved = tree.MoveProxy(l.proxy, box, b2Vec2(0, 0));
      const bool moved = !ProxyIds::keeps(l.fat, box);
      if (moved) {
        l.fat = ProxyIds::moved(box);
        ++result.newFatBoxes;
      }
      if (treeMoved != moved) differ(std::string("a move ") + (moved ? "left" : "kept") + " its fat box");
      if (!sameBox(l.fat, tree.GetFatAABB(l.proxy))) differ("the fat box after a move");
    }
  }
  return result;
}

}  // namespace engine::physics_check
