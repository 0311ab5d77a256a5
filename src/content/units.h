#pragma once
// The templates of the shooting units, their shots, impact effects and the foot blast. Tuning
// numbers live in the tables at the top of units.cpp.
//
//   engine::TemplateRef monkey = unitTemplate("Monkey");        // by catalogue card name
//   engine::TemplateRef shot = projectileTemplate("Elephant_ball");
//
// Templates are built once per process, so identity tells which card a placed unit came from.
#include <span>
#include <string_view>

#include "defenders/rhythm.h"
#include "platform/math.h"
#include "platform/template.h"

// Which shooter behaviour a unit template carries.
enum class UnitKind {
  Monkey,
  Banana,
  Bunny,
  Double,
  FourHands,
  Frog,
  Giraffe,
  Golden,
  Hedgehog,
  Snake3,
  Twins,
  Elephant
};

// One row of the unit table.
struct UnitTuning {
  std::string_view card;  // catalogue name, also the sprite's picture
  UnitKind kind;
  int health;
  std::string_view layer;       // physics layer; the Frog and Golden behaviours read it
  std::string_view shot;        // projectile template of the main shot
  std::string_view secondShot;  // Giraffe's flying-target shot, Twins' backward one; empty otherwise
  engagement::Rhythm rhythm;    // when it shoots (defenders/rhythm.h)
};

// Cards with a template, in catalogue order.
std::span<const UnitTuning> unitTuning();

// The unit template of a card (the support units' too, see support_units.h), or none for a card
// whose behaviour is not in the game yet.
engine::TemplateRef unitTemplate(std::string_view cardName);

// A shot, effect or blast template by name, or none: the straight shots "Monkey_ball",
// "Frog_ball", "Mushroom_ball", "Ice_ball", "Giraffe_ball", "Twins_ball", "Hedgehog_ball",
// "Elephant_ball", "Fire_ball", "Rock_ball", "Flame_ball", "Freeze_ball"; the boomerang
// "Banana_ball"; the lobbed "Golden_ball", "Silver_ball", "Foot_ball"; the blast "FootExp"; and the
// impact effect "Monkey_ball_destroy".
engine::TemplateRef projectileTemplate(std::string_view name);

// The object a dead unit leaves for a moment (its Health's death object).
engine::TemplateRef unitDeadTemplate();

// What every placed unit carries: its tag, its layer, its look and trigger of `size`, and hit points
// that leave `dead` behind when they run out.
inline constexpr engine::Vec2 kUnitSize{0.8f, 0.8f};  // monsters stop at its edge
void unitBody(engine::GameObject& o, std::string_view card, std::string_view tag, std::string_view layer,
              int health, const engine::TemplateRef& dead, engine::Vec2 size = kUnitSize);

// Where a unit's shots start, relative to the unit's centre.
namespace unitshots {
constexpr engine::Vec2 kBallShot{0.35f, 0.1f};
constexpr engine::Vec2 kBallShotTall{0.35f, 0.35f};  // the giraffe's, for flying monsters
constexpr engine::Vec2 kLobShot{0.3f, 0.2f};         // lobbed shots start a little higher
constexpr engine::Vec2 kBallLeft{-0.35f, 0.1f};
// Snake3's side shots fly one lane up (towards lane 0) and one lane down.
constexpr engine::Vec2 kBallShotUp{0.35f, 1.1f};
constexpr engine::Vec2 kBallShotDown{0.35f, -0.9f};
}  // namespace unitshots
