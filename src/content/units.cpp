#include "content/units.h"

#include <array>
#include <iterator>
#include <map>
#include <string>

#include "battle/health.h"
#include "content/bomb_units.h"
#include "content/support_units.h"
#include "defenders/banana.h"
#include "defenders/bunny.h"
#include "defenders/elephant.h"
#include "defenders/frog.h"
#include "defenders/giraffe.h"
#include "defenders/golden.h"
#include "defenders/hedgehog.h"
#include "defenders/lobbed_projectiles.h"
#include "defenders/monkey.h"
#include "defenders/snake3.h"
#include "defenders/straight_projectiles.h"
#include "defenders/twins.h"
#include "defenders/volley.h"
#include "enemies/dead.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace {

// --- tuning -----------------------------------------------------------------------------------
// A plain monster has 10 hit points and bites once a second: a lone monkey kills it from the far
// end of the field before it arrives, and holds about six bites once it is reached. Cheap and
// short-ranged units are frail; the expensive volley throwers take a little more.
using K = UnitKind;
// Rhythms: {first delay from, to; wind-up; pause from, to; a volley's second and last shots}, s.
constexpr engagement::Rhythm kThrow{1.5f, 2, 0.5f, 1, 1.3f};
constexpr engagement::Rhythm kSpit{1.5f, 2, 0.5f, 1.3f, 1.6f};
constexpr engagement::Rhythm kSpores{1.5f, 2, 0.5f, 1, 1.3f};  // the mushroom spits more often
constexpr engagement::Rhythm kGiraffe{1.5f, 2, 0.4f, 1, 1.3f};
constexpr engagement::Rhythm kTwins{1.5f, 2, 0.3f, 1, 1.3f};
constexpr engagement::Rhythm kSpikes{1.5f, 2, 0.3f, 1, 1.5f};
constexpr engagement::Rhythm kElephant{1.5f, 2, 0.3f, 10, 15};  // a long rest between shots
constexpr engagement::Rhythm kLob{1.5f, 2, 0.5f, 2, 2.5f};
constexpr engagement::Rhythm kBoomerang{2, 2.5f, 0.5f, 0, 0};  // the next throw waits for the catch
constexpr engagement::Rhythm kVolley{1.5f, 2, 0.5f, 1, 1.3f, 0.8f};
constexpr engagement::Rhythm kFourVolley{2, 2.5f, 0.5f, 1, 1.3f, 0.8f, 1.1f};
constexpr UnitTuning kUnits[] = {
    // card       kind          hp  layer       shot             second shot     rhythm
    {"Monkey", K::Monkey, 6, "Default", "Monkey_ball", "", kThrow},
    {"Ice", K::Monkey, 6, "Default", "Ice_ball", "", kThrow},
    {"Double", K::Double, 8, "Default", "Monkey_ball", "", kVolley},
    {"Frog", K::Frog, 4, "Frog", "Frog_ball", "", kSpit},
    {"Mushroom", K::Frog, 4, "Mushroom", "Mushroom_ball", "", kSpores},
    {"Bunny", K::Bunny, 5, "Bunny", "Monkey_ball", "", kThrow},
    {"Snake3", K::Snake3, 6, "Default", "Monkey_ball", "", kThrow},
    {"Duck", K::Frog, 4, "Duck", "Frog_ball", "", kSpit},
    {"Giraffe", K::Giraffe, 6, "Default", "Monkey_ball", "Giraffe_ball", kGiraffe},
    {"Twins", K::Twins, 6, "Default", "Monkey_ball", "Twins_ball", kTwins},
    {"Hedgehog", K::Hedgehog, 6, "Default", "Hedgehog_ball", "", kSpikes},
    {"Elephant", K::Elephant, 8, "Elephant", "Elephant_ball", "", kElephant},
    {"Golden", K::Golden, 6, "Golden", "Golden_ball", "", kLob},
    {"Silver", K::Golden, 6, "Default", "Silver_ball", "", kLob},
    {"Foot", K::Golden, 8, "Foot", "Foot_ball", "", kLob},
    {"Banana", K::Banana, 6, "Default", "Banana_ball", "", kBoomerang},
    {"FourHands", K::FourHands, 8, "Default", "Monkey_ball", "", kFourVolley},
};
constexpr float kSpitReach = 6;   // the frogs engage a monster this far ahead, their spit's reach
constexpr float kBunnyHides = 3;  // the bunny hides from a monster this near
constexpr float kUnitDeadSize = 0.7f;
// FourHands' four hands, from the top one down.
constexpr std::array<engine::Vec2, 4> kFourHands{
    {{0.35f, 0.25f}, {0.35f, 0.05f}, {0.35f, 0.15f}, {0.35f, -0.05f}}};

// A shot: a circle trigger of `radius`, drawn as its own name, and how it flies (speed along the
// lane, units per second, negative backwards; seconds before it goes). The lobbed shots' arc over it
// is in defenders/lobbed_projectiles.h; the fire and the freezing blast aim theirs.
struct ShotLook {
  std::string_view name;
  float radius;
  std::string_view layer;  // the fire sets shots on "Burn" alight
  std::string_view tag;    // the fire turns "IceBall" into a plain shot, "GiraffeBall" into a fly-striker
  float speed;
  float lifetime;
};
constexpr ShotLook kShots[] = {
    // name           radius  layer      tag            speed  lifetime
    {"Monkey_ball", 0.2f, "Burn", "Untagged", 15, 1.5f},
    {"Frog_ball", 0.2f, "Default", "Untagged", 15, 0.4f},  // a spit that reaches 6 units
    {"Mushroom_ball", 0.25f, "Default", "Untagged", 15, 0.4f},
    {"Ice_ball", 0.2f, "Default", "IceBall", 15, 1.5f},
    {"Giraffe_ball", 0.2f, "Burn", "GiraffeBall", 15, 1.5f},
    {"Twins_ball", 0.2f, "Default", "Untagged", -15, 1.5f},
    {"Hedgehog_ball", 0.15f, "Default", "Untagged", 15, 1.5f},  // the straight spike's speed
    {"Elephant_ball", 0.3f, "Default", "Untagged", 10, 1.5f},
    {"Fire_ball", 0.25f, "Default", "Untagged", 15, 1.5f},
    {"Rock_ball", 0.4f, "Default", "Untagged", 15, 1.5f},
    {"Flame_ball", 0.35f, "Default", "Untagged", -15, 1.5f},  // a backward flame's speed
    {"Freeze_ball", 0.3f, "Default", "Untagged", 0, 3.0f},
    {"Banana_ball", 0.25f, "Default", "Untagged", 12, 0},  // it comes back, then goes at a catch
    {"Golden_ball", 0.25f, "Default", "Untagged", 15, 3},  // lobbed: the forward speed of the arc
    {"Silver_ball", 0.25f, "Default", "Untagged", 15, 3},
    {"Foot_ball", 0.3f, "Default", "Untagged", 15, 3},
};
constexpr engine::Vec2 kFireCapsule{0.4f, 1.4f};  // the fire ball's tall shape reaches flying monsters
constexpr engine::Vec2 kFlameSize{1.2f, 0.5f};
constexpr float kFootBlastRadius = 1.0f;
constexpr float kFootBlastLife = 0.5f;
constexpr bool kFootChills = true;  // the bigfoot's snowballs chill
// The boomerang turns after a second out, or 0.2 s after the last of its three strikes (or of as many
// as were listed in its lane at the throw); the thrower pauses 0.5 to 1 s after the catch.
constexpr float kBoomerangOutward = 1.0f;
constexpr float kBoomerangTurnAfterLast = 0.2f;
constexpr int kBoomerangStrikes = 3;
constexpr float kCatchPauseMin = 0.5f, kCatchPauseMax = 1.0f;
constexpr float kImpactSize = 0.4f;
constexpr float kImpactLifetime = 0.2f;  // seconds the impact shows
constexpr int kShotOrder = 60;           // drawn above every lane
// ------------------------------------------------------------------------------------------------

const ShotLook& lookOf(std::string_view name) {
  // An unknown name does not fail but gets the first row, so a misspelt shot would keep its own
  // template name and yet have the picture, radius, layer and tag of Monkey_ball.
  for (const ShotLook& l : kShots)
    if (l.name == name) return l;
  return kShots[0];
}

// The parts every shot shares: tag, layer, sprite, moving body and a round trigger.
void shotBody(engine::GameObject& o, const ShotLook& l) {
  o.setTag(std::string(l.tag));
  o.setLayer(l.layer);
  o.addComponent<engine::Sprite>(std::string(l.name), kShotOrder, engine::Vec2{2 * l.radius, 2 * l.radius});
  // The callers add the collider themselves, since the shapes differ: most shots take a circle,
  // the flame a capsule, and the fire ball carries one of each.
  o.addComponent<engine::RigidBody>();
}

// The finished templates by name. The shots map also holds the impact effect and the foot blast,
// so they can be looked up like any shot. std::less<> lets find() take a string_view without
// making a string first.
struct Set {
  std::map<std::string, engine::TemplateRef, std::less<>> shots;
  std::map<std::string, engine::TemplateRef, std::less<>> units;
  engine::TemplateRef dead;

  // Gives an empty reference for an unknown name and never adds an entry.
  engine::TemplateRef shot(std::string_view name) const {
    auto it = shots.find(name);
    return it == shots.end() ? nullptr : it->second;
  }
};

template <class Ball>
engine::TemplateRef straightShot(std::string_view name, const engine::TemplateRef& impact) {
  const ShotLook look = lookOf(name);
  return engine::makeTemplate(std::string(name), [look, impact](engine::GameObject& o) {
    shotBody(o, look);
    o.addComponent<engine::CircleCollider>(look.radius, true);
    auto& ball = o.addComponent<Ball>();
    if constexpr (requires { ball.ballDestroy; }) ball.ballDestroy = impact;
    if constexpr (requires { ball.flight; }) ball.flight = {look.speed, look.lifetime};
    if constexpr (requires { ball.speedX; }) ball.speedX = look.speed;
    if constexpr (requires { ball.speed; }) ball.speed = look.speed;
  });
}

template <class Shot>
engine::TemplateRef lobbedShot(std::string_view name, const engine::TemplateRef& effect) {
  const ShotLook look = lookOf(name);
  return engine::makeTemplate(std::string(name), [look, effect](engine::GameObject& o) {
    shotBody(o, look);
    o.addComponent<engine::CircleCollider>(look.radius, true);
    auto& shot = o.addComponent<Shot>();
    shot.ballDestroy = effect;
    shot.flight = {look.speed, look.lifetime};
    if constexpr (requires { shot.isSlow; }) shot.isSlow = kFootChills;
  });
}

void addShots(Set& set) {
  const engine::TemplateRef impact = engine::makeTemplate("Monkey_ball_destroy", [](engine::GameObject& o) {
    o.addComponent<engine::Sprite>("impact", kShotOrder, engine::Vec2{kImpactSize, kImpactSize});
    o.addComponent<Monkey_ball_destroy>().lifetime = kImpactLifetime;
  });
  const engine::TemplateRef blast = engine::makeTemplate("FootExp", [](engine::GameObject& o) {
    o.addComponent<engine::Sprite>("FootExp", kShotOrder,
                                   engine::Vec2{2 * kFootBlastRadius, 2 * kFootBlastRadius});
    o.addComponent<engine::CircleCollider>(kFootBlastRadius, true);
    o.addComponent<FootExp>().lifetime = kFootBlastLife;
  });
  auto add = [&](const engine::TemplateRef& t) { set.shots[t->name] = t; };
  add(impact);
  add(blast);
  add(straightShot<Monkey_ball>("Monkey_ball", impact));
  add(straightShot<Frog_ball>("Frog_ball", impact));
  add(straightShot<Mushroom_ball>("Mushroom_ball", impact));
  add(straightShot<Ice_ball>("Ice_ball", impact));
  add(straightShot<Giraffe_ball>("Giraffe_ball", impact));
  add(straightShot<Twins_ball>("Twins_ball", impact));
  add(straightShot<Hedgehog_ball>("Hedgehog_ball", impact));
  add(straightShot<Elephant_ball>("Elephant_ball", impact));
  add(straightShot<Rock_ball>("Rock_ball", impact));
  add(straightShot<Freeze_ball>("Freeze_ball", impact));
  add(engine::makeTemplate("Fire_ball", [impact](engine::GameObject& o) {
    const ShotLook& look = lookOf("Fire_ball");
    shotBody(o, look);
    // The fire that makes it picks the shape: the circle for lane monsters, the capsule for flyers.
    o.addComponent<engine::CircleCollider>(look.radius, true);
    o.addComponent<engine::CapsuleCollider>(kFireCapsule, true).setEnabled(false);
    auto& ball = o.addComponent<Fire_ball>();
    ball.ballDestroy = impact;
    ball.flight = {look.speed, look.lifetime};
  }));
  add(engine::makeTemplate("Flame_ball", [](engine::GameObject& o) {
    const ShotLook& look = lookOf("Flame_ball");
    shotBody(o, look);
    o.addComponent<engine::CapsuleCollider>(kFlameSize, true);
    auto& flame = o.addComponent<Flame_ball>();
    flame.flight = {look.speed, look.lifetime};
    flame.speed = look.speed;
  }));
  add(engine::makeTemplate("Banana_ball", [impact](engine::GameObject& o) {
    const ShotLook& look = lookOf("Banana_ball");
    shotBody(o, look);
    o.addComponent<engine::CircleCollider>(look.radius, true);
    auto& ball = o.addComponent<Banana_ball>();
    ball.ballDestroy = impact;
    ball.speed = look.speed;
    ball.outward = kBoomerangOutward;
    ball.turnAfterLast = kBoomerangTurnAfterLast;
    ball.maxStrikes = kBoomerangStrikes;
    ball.catchPauseMin = kCatchPauseMin;
    ball.catchPauseMax = kCatchPauseMax;
  }));
  add(lobbedShot<Golden_ball>("Golden_ball", impact));
  add(lobbedShot<Silver_ball>("Silver_ball", impact));
  add(lobbedShot<Foot_ball>("Foot_ball", blast));
}

// A shooter that throws one kind of ball from one point: the behaviour, its rhythm, the ball (in
// the behaviour's own field) and the point, made in that order as every unit is. What else a
// kind needs is set on the behaviour it gives back.
template <class B>
B& oneBallShooter(engine::GameObject& o, const UnitTuning& t, engine::TemplateRef B::*ball,
                  const engine::TemplateRef& shot, engine::Vec2 from = unitshots::kBallShot) {
  auto& b = o.addComponent<B>();
  b.rhythm = t.rhythm;
  b.*ball = shot;
  b.ballShot = o.world().createObject("ballShot", &o, from).ref();
  return b;
}

void addShooter(engine::GameObject& o, const UnitTuning& t, const engine::TemplateRef& shot,
                const engine::TemplateRef& second) {
  auto point = [&o](const char* name, engine::Vec2 local) {
    return o.world().createObject(name, &o, local).ref();
  };
  switch (t.kind) {
    case K::Monkey: oneBallShooter<Monkey>(o, t, &Monkey::monkeyBall, shot); return;
    case K::Banana: oneBallShooter<Banana>(o, t, &Banana::monkeyBall, shot); return;
    case K::Double: oneBallShooter<Double>(o, t, &Double::ball, shot); return;
    case K::Golden: oneBallShooter<Golden>(o, t, &Golden::monkeyBall, shot, unitshots::kLobShot); return;
    case K::Hedgehog: oneBallShooter<Hedgehog>(o, t, &Hedgehog::ball, shot); return;
    case K::Elephant: oneBallShooter<Elephant>(o, t, &Elephant::elephantBall, shot); return;
    case K::Bunny: oneBallShooter<Bunny>(o, t, &Bunny::bunnyBall, shot).hideDistance = kBunnyHides; return;
    case K::FourHands: {
      auto& b = o.addComponent<FourHands>();
      b.rhythm = t.rhythm;
      b.ball = shot;
      for (std::size_t i = 0; i < kFourHands.size(); ++i)
        b.ballShot[i] = point(i == 0   ? "ballShot0"
                              : i == 1 ? "ballShot1"
                              : i == 2 ? "ballShot2"
                                       : "ballShot3",
                              kFourHands[i]);
      return;
    }
    case K::Frog: oneBallShooter<Frog>(o, t, &Frog::monkeyBall, shot).reach = kSpitReach; return;
    case K::Giraffe: {
      auto& b = o.addComponent<Giraffe>();
      b.rhythm = t.rhythm;
      b.monkeyBall = shot;
      b.giraffeBall = second;
      b.ballShot = point("ballShot", unitshots::kBallShot);
      b.ballShotTall = point("ballShotTall", unitshots::kBallShotTall);
      return;
    }
    case K::Snake3: {
      auto& b = o.addComponent<Snake3>();
      b.rhythm = t.rhythm;
      b.snakeBall = shot;
      b.ballShot = point("ballShot", unitshots::kBallShot);
      b.ballShot2 = point("ballShot2", unitshots::kBallShotUp);
      b.ballShot3 = point("ballShot3", unitshots::kBallShotDown);
      return;
    }
    case K::Twins: {
      auto& b = o.addComponent<Twins>();
      b.rhythm = t.rhythm;
      b.monkeyBall = shot;
      b.twinsBall = second;
      b.ballRight = point("ballRight", unitshots::kBallShot);
      b.ballLeft = point("ballLeft", unitshots::kBallLeft);
      return;
    }
  }
}

engine::TemplateRef makeUnit(const UnitTuning& t, const Set& set) {
  const engine::TemplateRef shot = set.shot(t.shot);
  const engine::TemplateRef second = t.secondShot.empty() ? nullptr : set.shot(t.secondShot);
  const engine::TemplateRef dead = set.dead;
  return engine::makeTemplate(std::string(t.card), [t, shot, second, dead](engine::GameObject& o) {
    unitBody(o, t.card, "Player", t.layer, t.health, dead);
    addShooter(o, t, shot, second);
    addSleep(o);  // the night animals' layers sleep by day
  });
}

// The local static is filled on the first call and then stays, so a name leads to the same
// template for the whole run and templates can be compared by identity. Nothing called while it is
// being filled may ask for a template through unitTemplate or projectileTemplate, since that would
// enter this initialisation again.
const Set& processSet() {
  static const Set set = [] {
    Set s;
    s.dead = engine::makeTemplate("unit_dead", [](engine::GameObject& o) {
      o.setTag("Dead");
      o.addComponent<engine::Sprite>("dead", 0, engine::Vec2{kUnitDeadSize, kUnitDeadSize});
      o.addComponent<Dead>();
    });
    addShots(s);
    // Must follow the two steps above: makeUnit copies the death object and the shots out of `s`,
    // and anything added later would not reach the units.
    for (const UnitTuning& t : kUnits) s.units[std::string(t.card)] = makeUnit(t, s);
    return s;
  }();
  return set;
}

}  // namespace

std::span<const UnitTuning> unitTuning() { return kUnits; }

// The first table that knows the name wins. "Monkey" is answered from the set; "Stone" has no row
// in kUnits, so the support units are asked and, if they have none, the bomb units. The result can
// be empty, so check it before use.
engine::TemplateRef unitTemplate(std::string_view cardName) {
  const Set& set = processSet();
  auto it = set.units.find(cardName);
  if (it != set.units.end()) return it->second;
  // The traps, blockers, rafts and the like, and the one-shot units, are kept with their own tables.
  if (engine::TemplateRef t = supportUnitTemplate(cardName)) return t;
  return bombUnitTemplate(cardName);
}

engine::TemplateRef projectileTemplate(std::string_view name) { return processSet().shot(name); }

engine::TemplateRef unitDeadTemplate() { return processSet().dead; }

// Meant for a fresh object, before its behaviour is added, because each call adds a full set of
// components. The one `size` sets both the sprite and the trigger, so a unit's look and the edge
// others meet stay equal. Order 0 keeps units below the shots, which are drawn at kShotOrder.
void unitBody(engine::GameObject& o, std::string_view card, std::string_view tag, std::string_view layer,
              int health, const engine::TemplateRef& dead, engine::Vec2 size) {
  o.setTag(std::string(tag));
  o.setLayer(std::string(layer));
  o.addComponent<engine::Sprite>(std::string(card), 0, size);
  o.addComponent<engine::Animator>();
  o.addComponent<engine::BoxCollider>(size, true);
  auto& h = o.addComponent<Health>();
  h.health = health;
  h.destroyObject = dead;
}
