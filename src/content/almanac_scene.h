#pragma once
// The scene "Almanac": every card and every monster, pressable by its catalogue or template name;
// a press shows the entry's picture, title, text and numbers on the panel on the right. Entries the
// player has not reached yet are dimmed and say what opens them. "Back" returns where the almanac
// was opened from.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace engine {
class World;
}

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

}  // namespace content
