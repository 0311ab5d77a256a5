#pragma once
// The reference player's numbers and small helpers, shared by its files (bot*.cpp).
#include <array>

#include "battle/field.h"

namespace app::botrules {

// How often the bot looks at the field, in frames: a quick but human pace.
inline constexpr int kThinkEvery = 5;
// Hit points of monsters one more shooter in a lane is worth.
inline constexpr int kHitPointsPerShooter = 12;
// A lane gives way when its nearest monster is this close to the player's end (x of column 0 is 0).
inline constexpr float kDangerX = 1.6f;
// A monster that nobody in its lane can shoot at is trouble this far up the lane already.
inline constexpr float kUncoveredX = 4.5f;
// A flyer with nothing to aim at it in its lane is trouble from here on.
inline constexpr float kFlyerX = 6.5f;
// How far a flyer flies in a second.
inline constexpr float kFlyerSpeed = 0.4f;
// A blocker goes in front of the shooters when a monster is this near the frontmost unit.
inline constexpr float kBlockAt = 3.0f;
// On land the stone waits until a monster has come through the shooters' fire to the front unit:
// the stone comes round only every 20 s, and most monsters die before they get there.
inline constexpr float kLandBlockAt = 0.9f;
// How far the bombs reach (the blasts' templates), and how much they must find to be worth it.
inline constexpr float kBurstReach = 1.3f;
inline constexpr int kBurstWorth = 45;  // hit points the wizard would take (25 a monster, at most five)
inline constexpr int kBlazeWorth = 60;  // the blaze takes everything it finds
inline constexpr int kFlameWorth = 45;  // 25 a monster along the whole lane
// In a long night's last round the flame, which comes round only every 40 s, waits for a lane it
// would take three full strikes from: the last crowds, round the tanks and witches, are the biggest.
inline constexpr int kLastRoundFlameWorth = 75;
// On land the bombs wait for a crowd worth most of what they can take (the wizard's five bursts, a
// good part of the blaze's ten strikes): a lane that breaks later wants them more than a thin crowd
// now. The blaze comes round only every 40 s or so, and the last rounds' crowds are worth two or
// three of the middle rounds'.
inline constexpr int kLandBurstWorth = 80;
inline constexpr int kLandBlazeWorth = 115;
// A witch is bombed once she is on the field and the blast would take her and at least a summons
// or two with her.
inline constexpr float kWitchBombX = 8.0f;
inline constexpr int kWitchBombWorth = 45;
// Monsters walk about this far while a bomb's fuse burns.
inline constexpr float kFuseWalk = 0.4f;
// A bomb goes off 1 to 1.5 s after it is placed; a monster just seen walks at about this pace.
inline constexpr float kFuse = 1.3f;
inline constexpr float kWalk = 0.3f;
// How far from its cell's centre a blast (a circle of 1.4 around the cell) reaches a monster's
// middle, in its own lane and in the lanes beside it.
inline constexpr float kBlastSameLane = 1.5f;
inline constexpr float kBlastNextLane = 1.2f;
// Gold beyond what a bomb needs from which the dearer shooters are worth their cell.
inline constexpr float kRichGold = 350;
// By night on land the dearer shooter is the mushroom, a third of the double's price: a frog's cell
// is worth swapping for one much sooner.
inline constexpr float kRichNightGold = 150;
// Gold makers stand in the first columns, a few to a lane so that every lane keeps room for its
// shooters; a lane whose back is kept for puddle guards has them further up.
inline constexpr int kProducerColumns = 5;
inline constexpr int kProducersPerLane = 2;
// Shooters kept behind a lane's nearest puddle for the monster it lets out.
inline constexpr int kGuards = 2;
// A gold maker goes no nearer than this to a lane's nearest monster on land: it would be eaten
// before it paid for itself, and the next one put in its cell with it.
inline constexpr float kProducerSafe = 5.0f;
// How many rounds before the last the guards go up.
inline constexpr float kGuardRounds = 3;

// How long a monster a cloud hides is still counted on, in seconds.
inline constexpr double kHiddenMemory = 30.0;

// What one hit a monster is seen to flash under takes, about.
inline constexpr int kHitPoints = 1;

inline int laneOf(int cell) { return field::laneOfCell(cell); }
inline int cellOf(int lane, int column) { return lane * field::kColumns + column; }

// A lane's value as the snapshot counted it (lanes outside the field have none).
template <class T>
T laneValue(const std::array<T, field::kLanes>& values, int lane, T none) {
  return lane >= 0 && lane < field::kLanes ? values[static_cast<std::size_t>(lane)] : none;
}

}  // namespace app::botrules
