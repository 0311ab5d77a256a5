#include "content/support_units.h"

#include <iterator>
#include <map>
#include <string>

#include "battle/health.h"
#include "content/bomb_units.h"
#include "content/units.h"
#include "defenders/fire.h"
#include "defenders/owl.h"
#include "defenders/peel.h"
#include "defenders/rock.h"
#include "defenders/snake.h"
#include "defenders/stone.h"
#include "defenders/trap.h"
#include "economy/raft.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// --- tuning -----------------------------------------------------------------------------------
// A plain monster bites once a second. The blockers hold a lane for about half a minute (the stone
// shows its wear from 10 hit points down), the wall longer; the traps and biters are worth their
// price by what they do, not by what they take; the one-shot peel and owl are gone after their
// first monster anyway. A raft floats empty for a few bites; a pedestal is a sturdier one.
using K = SupportKind;
constexpr SupportTuning kSupport[] = {
    // card      kind      hp  layer      tag
    {"Stone", K::Stone, 30, "Default", "Player"},
    {"Snake", K::Snake, 10, "Default", "Player"},
    {"Bucket", K::Plain, 1, "Default", "Player"},
    {"Owl", K::Owl, 4, "Owl", "Owl"},  // acts while tagged "Owl"
    {"Raft", K::Raft, 12, "Raft", "Player"},
    {"Trap", K::Trap, 20, "Default", "Player"},
    {"Fire", K::Fire, 8, "Default", "Player"},
    {"Stone2", K::Stone, 40, "Stone2", "Player"},   // stops a horse's leap
    {"Firefly", K::Plain, 5, "Firefly", "Player"},  // clears the cloud it stands under
    {"Wall", K::Stone, 50, "Wall", "Player"},       // shields what else stands in its cell
    {"Pedestal", K::Raft, 15, "Raft", "Player"},
    {"Peel", K::Peel, 1, "Default", "Player"},
    {"Yeti", K::Rock, 12, "Default", "Player"},  // rolls one boulder down its lane
};
constexpr engine::Vec2 kRaftSize{0.95f, 0.9f};  // what floats fills its cell; the unit stands above
// ------------------------------------------------------------------------------------------------

engine::TemplateRef makeSupport(const SupportTuning& t) {
  const engine::TemplateRef dead = unitDeadTemplate();
  const engine::TemplateRef boulder = projectileTemplate("Rock_ball");
  const engine::TemplateRef fireBall = projectileTemplate("Fire_ball");
  const engine::TemplateRef plainShot = projectileTemplate("Monkey_ball");
  return engine::makeTemplate(std::string(t.card), [=](engine::GameObject& o) {
    const bool floats = t.kind == K::Raft;
    const engine::Vec2 size = floats ? kRaftSize : kUnitSize;
    unitBody(o, t.card, t.tag, t.layer, t.health, dead, size);
    switch (t.kind) {
      case K::Trap: o.addComponent<Trap>(); break;
      case K::Snake: o.addComponent<Snake>(); break;
      case K::Peel: o.addComponent<Peel>(); break;
      case K::Owl: o.addComponent<Owl>(); break;
      case K::Rock: {
        auto& r = o.addComponent<Rock>();
        r.ball = boulder;
        r.ballShot = o.world().createObject("ballShot", &o, unitshots::kBallShot).ref();
        break;
      }
      case K::Stone: o.addComponent<Stone>(); break;
      case K::Fire: {
        auto& f = o.addComponent<Fire>();
        f.fireBall = fireBall;
        f.monkeyBall = plainShot;
        break;
      }
      case K::Raft: o.addComponent<Raft>(); break;
      case K::Plain: break;
    }
    addSleep(o);  // the owl sleeps by day
  });
}

}  // namespace

std::span<const SupportTuning> supportTuning() { return kSupport; }

engine::TemplateRef supportUnitTemplate(std::string_view card) {
  static const std::map<std::string, engine::TemplateRef, std::less<>> set = [] {
    std::map<std::string, engine::TemplateRef, std::less<>> s;
    for (const SupportTuning& t : kSupport) s[std::string(t.card)] = makeSupport(t);
    return s;
  }();
  auto it = set.find(card);
  return it == set.end() ? nullptr : it->second;
}
