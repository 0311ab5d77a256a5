#include "platform/bench_support.h"

#include <box2d/box2d.h>

#include <vector>

namespace engine::bench {

struct BareField::Impl {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> movers;
  std::vector<b2Vec2> velocities;
};

BareField::BareField(int movers, int cells) : impl_(std::make_unique<Impl>()) {
  impl_->world.SetAllowSleeping(false);
  for (int i = 0; i < cells; ++i) {
    b2BodyDef def;
    def.position.Set(static_cast<float>(i % 9), 4.0f - static_cast<float>(i / 9));
    b2Body* body = impl_->world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    // Movers only meet cells, as in the engine where a pair needs a trigger.
    fd.filter.categoryBits = 1;
    fd.filter.maskBits = 2;
    body->CreateFixture(&fd);
  }
  for (int i = 0; i < movers; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i / 5) * 0.4f, 4.0f - static_cast<float>(i % 5));
    def.gravityScale = 0;
    def.allowSleep = false;
    b2Body* body = impl_->world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.3f, 0.4f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = true;
    fd.filter.categoryBits = 2;
    fd.filter.maskBits = 1;
    body->CreateFixture(&fd);
    impl_->movers.push_back(body);
    impl_->velocities.emplace_back(-0.5f - 0.01f * static_cast<float>(i % 7), 0.0f);
  }
}

BareField::~BareField() = default;

void BareField::step() {
  // The engine's way of moving: the bodies are placed, not simulated. Each mover wraps round when
  // it has left the field, advances by velocity x step, and a zero-length step brings the contacts
  // up to date with the new places.
  constexpr float kStep = 0.02f;
  for (std::size_t i = 0; i < impl_->movers.size(); ++i) {
    b2Body* b = impl_->movers[i];
    b2Vec2 p = b->GetPosition();
    if (p.x < -1) p.x += 12;
    p += kStep * impl_->velocities[i];
    b->SetTransform(p, 0);
  }
  impl_->world.Step(0, 1, 1);
  int n = 0;
  for (b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching();
  touching_ = n;
}

}  // namespace engine::bench
