#pragma once
// A tiny battle scene for the wave director and the battle set-up: a temporary copy of the packaged
// database, a fake of the game services, "EventSystem" with stand-in monster templates (a sprite and
// a tag, nothing that moves, so the field only clears when a test clears it), the five spawn zones
// and "Bottom" with its board, slider and buttons.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_events.h"
#include "battle/field.h"
#include "battle/monster_fields.h"
#include "battle/spawn.h"
#include "battle/total_player.h"
#include "content/monsters.h"
#include "data/data_support.h"
#include "data/sqlite.h"
#include "platform/facilities/game_services.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace wavetest {

// The tag each stand-in gets; the rest are plain attackers.
inline std::string standInTag(std::string_view name) {
  if (name == "fly") return "FlyEnemy";
  if (name == "catfish") return "Catfish";
  if (name == "dolphin") return "SubEnemy";
  return "Enemy";
}

inline engine::TemplateRef standIn(const std::string& name) {
  return engine::makeTemplate(name, [name](engine::GameObject& o) {
    o.setTag(standInTag(name));
    o.addComponent<engine::Sprite>(name);
  });
}

// The progress row a test plays with, and the fake game services, on a fresh copy of the packaged
// database in a temporary data folder.
class WaveTest : public datatest::AppFolders {
 protected:
  void SetUp() override {
    AppFolders::SetUp();
    installPackagedDatabase();
    services_ = std::make_shared<engine::FakeGameServices>();
    previousServices_ = engine::setGameServices(services_);
  }
  void TearDown() override {
    engine::setGameServices(previousServices_);
    AppFolders::TearDown();
  }

  // Writes the record through the game's own writers, as the menus and earlier wins would.
  static void setProgress(int currentLevel, int level, int card) {
    SQLite::chooseLevel(currentLevel);
    SQLite::upLevel(level, card);
  }
  static Player stored() { return SQLite::getPlayer().at(0); }

  engine::FakeGameServices& services() { return *services_; }

 private:
  std::shared_ptr<engine::FakeGameServices> services_;
  std::shared_ptr<engine::GameServices> previousServices_;
};

// The objects the director expects, built by hand; `start()` runs the creations at game time 0.
struct WaveScene {
  explicit WaveScene(std::uint64_t seed = 1) : world(seed) {
    engine::GameObject& es = world.createObject("EventSystem");
    TotalPlayer& t = es.addComponent<TotalPlayer>();
    // A stand-in for every monster of the table; the named fields hold the first sixteen.
    for (std::string_view name : monsterNames()) t.monsters.push_back(standIn(std::string(name)));
    for (const MonsterField& f : kMonsterFields)
      t.*f.total = t.monsters[static_cast<std::size_t>(&f - kMonsterFields.data())];
    total = &t;

    for (int k = 0; k < field::kLanes; ++k)
      zones[static_cast<std::size_t>(k)] =
          world.createObject("Spawn_" + std::to_string(k), nullptr, {field::kSpawnX, field::laneY(k)}).ref();

    engine::GameObject& board = world.createObject("WinBoard");
    board.addComponent<engine::UiRect>();
    winText = &world.createObject("Caption", &board).addComponent<engine::Text>("");
    board.setActive(false);
    winBoard = board.ref();

    pause = &world.createObject("Pause").addComponent<engine::Button>();
    slider = &world.createObject("Rounder").addComponent<engine::Slider>();
    audio = &world.createObject("Sound").addComponent<engine::AudioSource>();

    for (int p = 0; p < field::kCells; ++p)
      blocks.push_back(&world.createObject("Block" + std::to_string(p)).addComponent<engine::Button>());
    for (int b = 0; b < 3; ++b) {
      engine::GameObject& base = world.createObject("Base" + std::to_string(b));
      bases.push_back(&base.addComponent<engine::Image>());
      base.addComponent<engine::Button>().setEnabled(false);
    }

    Spawn& s = world.createObject("Bottom").addComponent<Spawn>();
    s.rounder = slider;
    for (std::size_t k = 0; k < zones.size(); ++k) s.spawnZones[k] = zones[k];
    s.winBoard = winBoard;
    s.pause = pause;
    s.blocks = blocks;
    s.bases = bases;
    s.audioSource = audio;
    s.clip = "win";
    spawn = &s;
  }

  void start() { world.frame(); }
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.step();
  }
  // Steps until the director's round changes, the battle is won or `maxSteps` have run.
  int stepToNextRound(int maxSteps = 2000) {
    const int before = spawn->round;
    int n = 0;
    while (n < maxSteps && spawn->round == before && !won()) {
      world.step();
      ++n;
    }
    return n;
  }
  bool won() const { return world.timeScale() == 0; }

  // Every attacker on the field goes (they leave at once for the director's count).
  void clearField() {
    std::vector<engine::ObjectRef> attackers;
    world.forEachObject([&](engine::GameObject& o) {
      const std::string& tag = o.tag();
      if (tag == "Enemy" || tag == "FlyEnemy" || tag == "SubEnemy" || tag == "Catfish")
        attackers.push_back(o.ref());
    });
    for (const auto& a : attackers) world.destroy(a);
  }

  // Plays the whole level the quick way: the field is cleared as soon as a round has come, so the
  // next one follows at once. Returns whether the battle was won within `maxSteps`.
  bool playThrough(int maxSteps = 20000) {
    for (int i = 0; i < maxSteps && !won(); ++i) {
      const int before = spawn->round;
      world.step();
      if (spawn->round != before) clearField();
    }
    return won();
  }

  // A bare attacker standing on the field.
  engine::ObjectRef attacker(const std::string& tag, int lane = 2) {
    engine::GameObject& o = world.createObject("intruder", nullptr, {4, field::laneY(lane)});
    o.setTag(tag);
    return o.ref();
  }

  engine::World world;
  engine::Ref<TotalPlayer> total;
  std::array<engine::ObjectRef, field::kLanes> zones;
  engine::ObjectRef winBoard;
  engine::Ref<engine::Text> winText;
  engine::Ref<engine::Button> pause;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::AudioSource> audio;
  std::vector<engine::Ref<engine::Button>> blocks;
  std::vector<engine::Ref<engine::Image>> bases;
  engine::Ref<Spawn> spawn;
};

// The lane a spawn event names, by the zone the monster was put under.
inline int laneOf(const BattleEvent& e) { return static_cast<int>(e.integer("lane").value_or(-1)); }

}  // namespace wavetest
