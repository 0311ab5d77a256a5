#include "platform/physics.h"

#include <algorithm>

#include "platform/physics_world.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace engine {

namespace {
Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
PhysicsBody* physicsBodyOf(b2Body* b) { return reinterpret_cast<PhysicsBody*>(b->GetUserData().pointer); }

bool movesWithBody(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->getComponent<RigidBody>()) return true;
  return false;
}

bool wanted(const Collider& c) {
  const GameObject& o = c.gameObject();
  return c.created() && c.enabled() && !o.isDestroyed() && o.activeInHierarchy();
}
}  // namespace

void Collider::touchShape() {
  ++shapeVersion_;
  if (created()) gameObject().physicsChanged();
}

bool Collider::overlapsPoint(Vec2 p) const {
  for (void* f : fixtures_)
    if (f && static_cast<b2Fixture*>(f)->TestPoint(b2Vec2(p.x, p.y))) return true;
  return false;
}

Physics::Physics(World& world) : world_(world), b2world_(b2Vec2(0, 0)) {
  b2world_.SetAllowSleeping(false);
  b2world_.SetContactFilter(this);
  // No forces are ever applied: nothing to clear after a step.
  b2world_.SetAutoClearForces(false);
}

Physics::~Physics() = default;

void Physics::addCollider(Collider& c) { colliders_.push_back(&c); }
void Physics::addRigidBody(RigidBody& b) { rigidBodies_.push_back(&b); }

bool Physics::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (&a->gameObject() == &b->gameObject()) return false;
  if (!a->isTrigger && !b->isTrigger) return false;
  return world_.layersMeet(a->gameObject().layer(), b->gameObject().layer());
}

PhysicsBody& Physics::bodyOf(GameObject& o) {
  if (!o.body_) {
    o.body_ = std::make_unique<PhysicsBody>();
    b2BodyDef def;
    def.type = movesWithBody(o) ? b2_dynamicBody : b2_staticBody;
    const Vec2 p = o.position();
    def.position.Set(p.x, p.y);
    def.angle = o.rotation() * b2_pi / 180.0f;
    def.allowSleep = false;
    def.gravityScale = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(o.body_.get());
    o.body_->body = b2world_.CreateBody(&def);
    o.body_->position = p;
    o.body_->rotation = o.rotation();
    o.body_->scale = o.lossyScale();
  }
  return *o.body_;
}

void Physics::buildFixtures(Collider& c, PhysicsBody& body) {
  dropFixtures(c);
  const Vec2 s = body.scale;
  const float sx = std::abs(s.x), sy = std::abs(s.y);
  const b2Vec2 off(c.offset.x * s.x, c.offset.y * s.y);
  b2FixtureDef def;
  def.isSensor = true;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto add = [&](int i, const b2Shape& shape) {
    def.shape = &shape;
    c.fixtures_[i] = body.body->CreateFixture(&def);
  };
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const Vec2 size = static_cast<BoxCollider&>(c).size();
      b2PolygonShape box;
      box.SetAsBox(std::max(size.x * sx / 2, 0.001f), std::max(size.y * sy / 2, 0.001f), off, 0);
      add(0, box);
      break;
    }
    case Collider::Shape::Circle: {
      b2CircleShape circle;
      circle.m_p = off;
      circle.m_radius = std::max(static_cast<CircleCollider&>(c).radius() * std::max(sx, sy), 0.001f);
      add(0, circle);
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
      add(0, end);
      end.m_p = off - (vertical ? b2Vec2(0, half) : b2Vec2(half, 0));
      add(1, end);
      if (half > 0) {
        b2PolygonShape mid;
        mid.SetAsBox(vertical ? r : half, vertical ? half : r, off, 0);
        add(2, mid);
      }
      break;
    }
  }
  c.builtVersion_ = c.shapeVersion_;
}

void Physics::dropFixtures(Collider& c) {
  for (void*& f : c.fixtures_) {
    if (!f) continue;
    auto* fixture = static_cast<b2Fixture*>(f);
    fixture->GetBody()->DestroyFixture(fixture);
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
  staticChanged_.clear();
  // The colliders of the objects that changed, in the order they were added (as the full list is).
  toSync_.clear();
  for (GameObject* o : changed_) {
    o->physicsDirty_ = false;
    for (const auto& comp : o->components())
      if (auto* c = detail::componentAs<Collider>(comp.get())) toSync_.push_back(c);
  }
  changed_.clear();
  auto byId = [](const Collider* a, const Collider* b) { return a->id() < b->id(); };
  // Usually in order already: the moving bodies change in the order they were added.
  if (!std::is_sorted(toSync_.begin(), toSync_.end(), byId)) std::sort(toSync_.begin(), toSync_.end(), byId);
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
      for (auto* other : o.getComponents<Collider>()) other->builtVersion_ = other->shapeVersion_ - 1;
    }
    bool changed = false;
    if (!(p == body.position) || r != body.rotation) {
      body.body->SetTransform(b2Vec2(p.x, p.y), r * b2_pi / 180.0f);
      body.position = p;
      body.rotation = r;
      changed = true;
    }
    if (!c->fixtures_[0] || c->builtVersion_ != c->shapeVersion_) {
      buildFixtures(*c, body);
      changed = true;
    }
    if (changed && body.changedAt != syncs_) {
      body.changedAt = syncs_;
      if (body.body->GetType() == b2_staticBody) staticChanged_.push_back(&body);
    }
  }
  // Box2D tests the pairs of awake moving bodies only. A pair of two bodies that stood still since
  // the last test cannot have changed, so only the bodies that moved or changed shape stay awake,
  // with the moving bodies near a static one that did.
  for (PhysicsBody* b : staticChanged_) wakeNeighbours(*b);
  for (b2Body* b = b2world_.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody) b->SetAwake(physicsBodyOf(b)->changedAt == syncs_);
  // A zero-length step finds the pairs of the moved proxies and tests their overlap now, so the
  // reports describe this step's positions rather than the last one's.
  b2world_.Step(0, 1, 1);
}

void Physics::wakeNeighbours(PhysicsBody& staticBody) {
  const std::uint64_t now = syncs_;
  auto wake = [now](b2Body* b) {
    if (b->GetType() != b2_staticBody) physicsBodyOf(b)->changedAt = now;
  };
  // Pairs it had (they may end) ...
  for (b2ContactEdge* e = staticBody.body->GetContactList(); e; e = e->next) wake(e->other);
  // ... and pairs it may start: every proxy whose box meets one of its own.
  struct Query : b2QueryCallback {
    decltype(wake)* w;
    bool ReportFixture(b2Fixture* f) override {
      (*w)(f->GetBody());
      return true;
    }
  } q;
  q.w = &wake;
  for (b2Fixture* f = staticBody.body->GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) b2world_.QueryAABB(&q, f->GetAABB(i));
}

void Physics::report() {
  current_.clear();
  for (b2Contact* k = b2world_.GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching()) continue;
    Collider* a = colliderOf(k->GetFixtureA());
    Collider* b = colliderOf(k->GetFixtureB());
    if (a->id() > b->id()) std::swap(a, b);
    current_.push_back({a, b, a->id(), b->id()});
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

  auto both = [this](Kind kind, const Pair& p) {
    queue(kind, p.a, p.b);
    queue(kind, p.b, p.a);
  };
  auto cur = current_.begin();
  auto prev = previous_.begin();
  while (cur != current_.end() || prev != previous_.end()) {
    if (prev == previous_.end() || (cur != current_.end() && *cur < *prev)) {
      both(kEnter, *cur++);
    } else if (cur == current_.end() || *prev < *cur) {
      both(kExit, *prev++);
    } else {
      both(kStay, *cur);
      ++cur;
      ++prev;
    }
  }
  previous_.swap(current_);
  deliverQueued();
}

void Physics::queue(Kind kind, Collider* receiver, Collider* partner) {
  static constexpr std::uint8_t kHookOf[3] = {Component::kTriggerExit, Component::kTriggerEnter,
                                              Component::kTriggerStay};
  const GameObject& r = receiver->gameObject();
  // Nothing on the receiver takes this kind of report: skipping it changes nothing.
  if (!(r.hooks_ & kHookOf[kind])) return;
  events_[kind].push_back(
      {r.serial(), partner->gameObject().serial(), receiver->id(), partner->id(), receiver, partner});
}

void Physics::deliverQueued() {
  // A dying object hears nothing more, and nothing starts or keeps touching it; its partners get
  // their exit. "Dying" means marked before these reports began: a removal asked for by a handler
  // takes effect at the flush, so the rest of this step's reports still reach that object.
  for (int kind = kExit; kind <= kStay; ++kind) {
    auto& events = events_[kind];
    std::sort(events.begin(), events.end());
    for (Event& e : events)
      e.dead =
          e.receiver->gameObject().isDestroyed() || (kind != kExit && e.partner->gameObject().isDestroyed());
  }
  static constexpr std::uint8_t kHookOf[3] = {Component::kTriggerExit, Component::kTriggerEnter,
                                              Component::kTriggerStay};
  // Handlers may cause more reports (a removal's exits); those queue after the ones taken here.
  std::vector<Event> taken[3];
  for (int kind = kExit; kind <= kStay; ++kind) taken[kind].swap(events_[kind]);
  for (int kind = kExit; kind <= kStay; ++kind) {
    for (const Event& e : taken[kind]) {
      GameObject& receiver = e.receiver->gameObject();
      if (e.dead || !receiver.activeInHierarchy()) continue;
      const auto& comps = receiver.components();
      for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!(c->hooks_ & kHookOf[kind])) continue;
        switch (kind) {
          case kExit: c->onTriggerExit(*e.partner); break;
          case kEnter: c->onTriggerEnter(*e.partner); break;
          default: c->onTriggerStay(*e.partner); break;
        }
      }
    }
  }
  // Keep the buffers' capacity for the next step.
  for (int kind = kExit; kind <= kStay; ++kind)
    if (events_[kind].empty()) {
      taken[kind].clear();
      events_[kind].swap(taken[kind]);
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
  // Pairs with another dying object are dropped quietly above; only the living hear of it.
  if (!events_[kExit].empty()) deliverQueued();
  for (Collider* c : o.getComponents<Collider>()) {
    dropFixtures(*c);
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) *it = nullptr;
  }
  for (RigidBody* rb : o.getComponents<RigidBody>()) {
    auto it = std::find(rigidBodies_.begin(), rigidBodies_.end(), rb);
    if (it != rigidBodies_.end()) *it = nullptr;
  }
  if (o.body_) {
    b2world_.DestroyBody(o.body_->body);
    o.body_.reset();
  }
}

void Physics::compact() {
  std::erase(colliders_, nullptr);
  std::erase(rigidBodies_, nullptr);
}

Collider* Physics::topmostAt(Vec2 point, bool (*wants)(const GameObject&)) {
  struct Query : b2QueryCallback {
    b2Vec2 p;
    std::vector<Collider*> hits;
    bool ReportFixture(b2Fixture* f) override {
      if (f->TestPoint(p)) hits.push_back(colliderOf(f));
      return true;
    }
  } q;
  q.p = b2Vec2(point.x, point.y);
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(0.001f, 0.001f);
  box.upperBound = q.p + b2Vec2(0.001f, 0.001f);
  b2world_.QueryAABB(&q, box);
  Collider* best = nullptr;
  int bestOrder = 0;
  for (Collider* c : q.hits) {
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
