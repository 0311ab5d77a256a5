#pragma once
// The reference player of the headless runner. It plays only through what a person touches: card
// buttons (OnButtonClick through their Button), cells (a press at the cell, which reaches the
// cell's button and so OnBlockClick) and pickups (a press on the pickup).
#include <string>
#include <vector>

#include "battle/button_tap.h"
#include "battle/counting.h"
#include "platform/world.h"

namespace app {

class Bot {
 public:
  explicit Bot(engine::World& world);
  // Looks at the field and maybe presses something. Call once before every frame.
  void act();

 private:
  struct Card {
    std::string name;
    int cost = 0;
    int button = 0;  // deck position
  };
  // Producers make gold; rafts carry units on the water; swimmers stand on open water; shooters fill
  // a lane from the back; guards (blockers, traps, biters) go in front of a lane's shooters; the
  // bucket empties the puddle nearest the player's end.
  enum class Role { Producer, Raft, Swimmer, Shooter, Guard, Bucket, Skip };

  void collectPickups();
  bool tryPlace();
  bool placeCard(const Card& card, int cell);
  int cellFor(Role role, const Card& card) const;
  static Role roleOf(const std::string& name);
  bool cellFree(int cell) const;
  bool cellHasRaftOnly(int cell) const;
  engine::GameObject* cellAt(int cell) const;
  bool isWater(int cell) const;
  int unitsInLane(int lane) const;
  int threatInLane(int lane) const;
  bool laneOpen(int lane) const;
  bool roomInLane(int lane) const;
  bool laneUndefended() const;
  // The column of the frontmost shooter of a lane, or -1.
  int frontShooter(int lane) const;
  // A guard already stands in front of the lane's shooters.
  bool guarded(int lane) const;
  // Where a guard would go: the lane most pressed whose shooters have nobody in front, or -1.
  int guardCell(const Card& card) const;
  // Whether `card` may go on `cell` as the bar's rules have it, for the kinds of cell the bot uses.
  bool takes(int cell, const Card& card) const;

  engine::World& world_;
  engine::Ref<Button_tap> bar_;
  engine::Ref<Counting> counting_;
  std::vector<Card> deck_;
  int calls_ = 0;
  int producers_ = 0;
  int level_ = 1;
};

}  // namespace app
