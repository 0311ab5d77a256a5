#pragma once
// The scene "Almanac": every card and every monster, pressable by its catalogue or template name;
// a press shows the entry's picture, title, text and numbers on the panel on the right. Entries the
// player has not reached yet are dimmed and say what opens them. "Back" returns where the almanac
// was opened from. Over a paused battle the same pages open as a panel (see battle_aside.h).
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

class AlmanacPage : public engine::Component {
 public:
  engine::Ref<engine::Image> picture;
  engine::Ref<engine::Text> title, text, facts, unlock;
  // The player's progress when the page opened: what is locked.
  int level = 1, cards = 1;
  std::vector<std::string> bought;
  // The entries' pictures, dimmed while locked.
  std::vector<engine::Ref<engine::Image>> cardImages, monsterImages;

  void onCreate() override;
  // Shows catalogue position `position` / monster `index` (in the wave director's order).
  void showCard(int position);
  void showMonster(int index);
  bool cardOpen(int position) const;
  bool monsterMet(int index) const;

 private:
  std::string shown_;
};

void buildAlmanac(engine::World& world);

// The almanac's backdrop, entries, page and Back (Escape too) under `parent` (the scene's root when
// null), drawn from sorting order `order` up (12 orders); Back runs `back`. The scene's and the
// battle's almanac are the same, entries pressable by the same names.
void buildAlmanacPages(engine::World& world, engine::GameObject* parent, int order,
                       std::function<void()> back);

}  // namespace content
