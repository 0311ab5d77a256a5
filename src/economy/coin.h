#pragma once
// Coins: the pickup a dying monster (or a coin hamster) leaves, and the coin counter it flies to.
// Coins are savings, not battle money: each one collected is written to the database at once.
#include "data/player.h"
#include "economy/pickup_motion.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/coin_counter.h"

class DropCoin : public engine::Component {
 public:
  static constexpr int Amount = 10;

  pickup::Motion motion;     // set by its template
  engine::ObjectRef target;  // the object "Coin"
  engine::Ref<engine::RigidBody> body;
  engine::Ref<engine::Animator> anim;
  float deadTime = 0;
  float stayZone = 0;
  bool deading = false;
  bool isClick = false;
  Player player;  // read when the coin is collected

  void onCreate() override;
  void fixedUpdate() override;
  // Collected while it overlaps the coin counter's collider.
  void onTriggerStay(engine::Collider& other) override;
  void onPointerDown() override;

 private:
  bool readFailed_ = false;  // say so once, not on every step it keeps trying
};
