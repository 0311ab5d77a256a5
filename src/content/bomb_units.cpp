#include "content/bomb_units.h"

#include <map>
#include <string>

#include "battle/health.h"
#include "content/units.h"
#include "defenders/bird.h"
#include "defenders/blasts.h"
#include "defenders/bombs.h"
#include "defenders/contact_blasts.h"
#include "defenders/flight.h"
#include "defenders/sleep.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// --- tuning -----------------------------------------------------------------------------------
// The bombs are gone within 1.5 s of their placing, so their hit points only matter against a bite
// in that moment. The contact units must live until a monster reaches them: the shrew lies buried
// (and can be bitten) for up to 16 s, the bear and the little one wait in the open. Every blast is
// centred on its cell; the cells here are one world unit, so the offsets the units put their blasts
// at are all at the cell's centre.
using K = BombKind;
constexpr engine::Vec2 kCentre{0, 0};
constexpr BombTuning kBombs[] = {
    // card     kind       hp  layer      blast       at       fuse from, to
    {"Wizard", K::Wizard, 4, "Default", "WizardExp", kCentre, 1, 1.5f},
    {"Shrew", K::Shrew, 4, "Default", "WizardExp", kCentre, 10, 15},
    {"Freeze", K::Freeze, 4, "Freeze", "Freeze_ball", kCentre, 1, 1.5f},
    {"Blaze", K::Wizard, 4, "Blaze", "Blaze_exp", kCentre, 1, 1.5f},
    {"Bear", K::Bear, 12, "Default", "Bear_exp", kCentre, 0, 0},
    {"Otter", K::Otter, 4, "Default", "WizardExp", kCentre, 0, 0},
    {"Flame", K::Flame, 4, "Default", "Flame_ball", kCentre, 1, 1.5f},
    {"Dove", K::Bird, 4, "Default", "Bird_ball", kCentre, 1, 1.5f},
    {"Bell", K::Bell, 1, "Default", "", kCentre, 0, 0},
    {"Little", K::Bear, 6, "Default", "WizardExp", kCentre, 0, 0},
    {"Mole", K::Shrew, 6, "Default", "Bear_exp", kCentre, 10, 15},
};
// The blasts: radius (world units), seconds before it goes, hit points off each monster it strikes
// and the strikes it has. The wizard's burst reaches the eight cells around its own and strikes each
// of the first five monsters there once; the bear's slam the cells beside it in its lane and just
// into the next lanes; the blaze the eight cells around, ten strikes in all, spent long before its
// half second is over.
struct BlastRow {
  std::string_view name;
  float radius;
  float lifetime;
  int damage;
  int strikes;
};
constexpr BlastRow kBlastRows[] = {
    {"WizardExp", 1.4f, 0.8f, 25, 5},
    {"Bear_exp", 1.2f, 0.8f, 25, 5},
    {"Blaze_exp", 1.4f, 0.5f, 50, 10},
};
constexpr const BlastRow& blastRow(std::string_view name) {
  for (const BlastRow& r : kBlastRows)
    if (r.name == name) return r;
  return kBlastRows[0];
}
// The bear slams 0.2 s after a monster touches it and is gone 2 s later; the shrew takes 1 s to rise
// after it has lain buried; the dove leaves 2 s after its call, and its flock flies at 20 units a
// second for 2.5 s.
constexpr float kBearSlamAfter = 0.2f, kBearLeaves = 2;
constexpr float kShrewRising = 1;
constexpr float kFlameForward = 15;  // the flame's forward fire (its backward one flies as its shot)
constexpr float kDoveLeaves = 2;
constexpr Flight kFlock{20, 2.5f};
// The blaze's mug stays 30 to 40 s; on a water cell it clears the cell 0.8 s after it appeared.
constexpr float kMugLifeMin = 30, kMugLifeMax = 40;
constexpr float kMugClearAfter = 0.8f;
constexpr engine::Vec2 kMugSize{0.9f, 0.9f};
constexpr float kBirdRadius = 0.35f;
constexpr engine::Vec2 kZSize{0.3f, 0.3f};
constexpr int kEffectOrder = 60;  // drawn above every lane
// ------------------------------------------------------------------------------------------------

engine::TemplateRef burst(const BlastRow& row) {
  return engine::makeTemplate(std::string(row.name), [row](engine::GameObject& o) {
    o.addComponent<engine::Sprite>(std::string(row.name), kEffectOrder,
                                   engine::Vec2{2 * row.radius, 2 * row.radius});
    o.addComponent<engine::CircleCollider>(row.radius, true);
    auto& b = o.addComponent<WizardExp>();
    b.lifetime = row.lifetime;
    b.damage = row.damage;
    b.strikes = row.strikes;
  });
}

struct Blasts {
  std::map<std::string, engine::TemplateRef, std::less<>> byName;
  engine::TemplateRef find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
  }
};

const Blasts& blasts() {
  static const Blasts set = [] {
    Blasts b;
    auto add = [&](const engine::TemplateRef& t) { b.byName[t->name] = t; };
    add(burst(blastRow("WizardExp")));
    add(burst(blastRow("Bear_exp")));
    const engine::TemplateRef mug = engine::makeTemplate("Blaze_mug", [](engine::GameObject& o) {
      o.setTag("Mug");
      o.addComponent<engine::Sprite>("Blaze_mug", 0, kMugSize);
      auto& m = o.addComponent<Blaze_mug>();
      m.lifeMin = kMugLifeMin;
      m.lifeMax = kMugLifeMax;
      m.clearAfter = kMugClearAfter;
    });
    add(mug);
    add(engine::makeTemplate("Blaze_exp", [mug](engine::GameObject& o) {
      const BlastRow& row = blastRow("Blaze_exp");
      o.addComponent<engine::Sprite>("Blaze_exp", kEffectOrder, engine::Vec2{2 * row.radius, 2 * row.radius});
      o.addComponent<engine::CircleCollider>(row.radius, true);
      auto& blaze = o.addComponent<Blaze_exp>();
      blaze.mug = mug;
      blaze.damage = row.damage;
      blaze.strikes = row.strikes;
      o.addComponent<BlastEnd>().lifetime = row.lifetime;
    }));
    add(engine::makeTemplate("Bird_ball", [](engine::GameObject& o) {
      o.addComponent<engine::Sprite>("Bird_ball", kEffectOrder,
                                     engine::Vec2{2 * kBirdRadius, 2 * kBirdRadius});
      o.addComponent<engine::RigidBody>();
      o.addComponent<engine::CircleCollider>(kBirdRadius, true);
      o.addComponent<Bird_ball>().flight = kFlock;
    }));
    add(engine::makeTemplate("Z", [](engine::GameObject& o) {
      o.addComponent<engine::Sprite>("Z", kEffectOrder, kZSize);
      o.addComponent<engine::Animator>();
      o.addComponent<engine::RigidBody>();
      o.addComponent<Z>();
    }));
    return b;
  }();
  return set;
}

// A blast by name, or a shot (the flame's and the ice block's).
engine::TemplateRef blastOrShot(std::string_view name) {
  if (name.empty()) return nullptr;
  if (engine::TemplateRef t = blasts().find(name)) return t;
  return projectileTemplate(name);
}

engine::TemplateRef makeBomb(const BombTuning& t) {
  const engine::TemplateRef exp = blastOrShot(t.blast);
  const engine::TemplateRef dead = unitDeadTemplate();
  return engine::makeTemplate(std::string(t.card), [t, exp, dead](engine::GameObject& o) {
    if (t.kind == K::Bell) {
      // Nothing touches a bell: no tag, no trigger, no hit points; it rings and is gone.
      o.setTag("Untagged");
      o.setLayer(std::string(t.layer));
      o.addComponent<engine::Sprite>(std::string(t.card), 0, kUnitSize);
      o.addComponent<engine::Animator>();
      o.addComponent<Bell>();
      return;
    }
    unitBody(o, t.card, "Player", t.layer, t.health, dead);
    auto point = [&o](const char* name, engine::Vec2 local) {
      return o.world().createObject(name, &o, local).ref();
    };
    switch (t.kind) {
      case K::Wizard: {
        auto& b = o.addComponent<Wizard>();
        b.exp = exp;
        b.fuseMin = t.fuseMin;
        b.fuseMax = t.fuseMax;
        b.expLocal = t.blastAt;
        break;
      }
      case K::Flame: {
        auto& b = o.addComponent<Flame>();
        b.exp = exp;
        b.forward = kFlameForward;
        b.fuseMin = t.fuseMin;
        b.fuseMax = t.fuseMax;
        b.expLocal = t.blastAt;
        b.ballShot = point("ballShot", unitshots::kBallShot);
        break;
      }
      case K::Freeze: {
        auto& b = o.addComponent<Freeze>();
        b.freeze_ball = exp;
        b.fuseMin = t.fuseMin;
        b.fuseMax = t.fuseMax;
        b.ballShot = point("ballShot", {0, 0});
        break;
      }
      case K::Bird: {
        auto& b = o.addComponent<Bird>();
        b.bird = exp;
        b.callMin = t.fuseMin;
        b.callMax = t.fuseMax;
        b.leaveAfter = kDoveLeaves;
        break;
      }
      case K::Bear: {
        auto& b = o.addComponent<Bear>();
        b.exp = exp;
        b.expLocal = t.blastAt;
        b.slamAfter = kBearSlamAfter;
        b.leaveAfter = kBearLeaves;
        break;
      }
      case K::Otter: {
        auto& b = o.addComponent<Otter>();
        b.exp = exp;
        b.expLocal = t.blastAt;
        b.ballShot = point("ballShot", {0, 0});
        break;
      }
      case K::Shrew: {
        auto& b = o.addComponent<Shrew>();
        b.exp = exp;
        b.expLocal = t.blastAt;
        b.buriedMin = t.fuseMin;
        b.buriedMax = t.fuseMax;
        b.rising = kShrewRising;
        break;
      }
      case K::Bell: break;
    }
    addSleep(o);
  });
}

const std::map<std::string, engine::TemplateRef, std::less<>>& units() {
  static const auto set = [] {
    std::map<std::string, engine::TemplateRef, std::less<>> m;
    for (const BombTuning& t : kBombs) m[std::string(t.card)] = makeBomb(t);
    return m;
  }();
  return set;
}

}  // namespace

engine::TemplateRef bombUnitTemplate(std::string_view card) {
  auto it = units().find(card);
  return it == units().end() ? nullptr : it->second;
}

engine::TemplateRef blastTemplate(std::string_view name) { return blasts().find(name); }

void addSleep(engine::GameObject& unit) {
  static constexpr std::string_view kSleepers[] = {"Frog",  "Mushroom", "Duck",   "Mouse", "Owl",
                                                   "Bunny", "Elephant", "Freeze", "Blaze"};
  for (std::string_view layer : kSleepers)
    if (unit.onLayer(engine::layers::index(layer))) {
      unit.addComponent<Sleep>().z = blasts().find("Z");
      return;
    }
}
