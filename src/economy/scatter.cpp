/*
 * Each turn of the loop spends one attempt, whether or not it makes anything. The caller's own
 * list is edited, so a later call with the same list no longer offers the cells already used.
 */
#include "economy/scatter.h"

#include <array>
#include <string>

#include "platform/sprite.h"

namespace scatter {

// Marks are tried by number, not by their place in the name: "3.1.x" gives lane 1, and "10." gives
// lane 0.
std::optional<int> laneOfName(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kLaneMarks{"0.", "1.", "2.", "3.", "4."};
  for (std::size_t k = 0; k < kLaneMarks.size(); ++k)
    if (name.find(kLaneMarks[k]) != std::string_view::npos) return static_cast<int>(k);
  return std::nullopt;
}

std::vector<engine::ObjectRef> place(engine::World& world, std::vector<engine::ObjectRef>& cells,
                                     int attempts, const engine::TemplateRef& thing,
                                     int (*orderOfLane)(int)) {
  std::vector<engine::ObjectRef> made;
  if (!thing) return made;
  for (int i = 0; i < attempts; ++i) {
    // The scenes list enough cells for every attempt; a list that runs dry ends the placing.
    if (cells.empty()) break;
    // The upper end has to be exclusive, since an index equal to size() would point past the last
    // cell.
    const int index = world.random().range(0, static_cast<int>(cells.size()));
    const auto at = cells.begin() + index;
    engine::GameObject* cell = at->get();
    if (!cell) {
      cells.erase(at);
      continue;
    }
    if (!cell->children().empty()) continue;  // the attempt is lost; the cell stays listed
    // Being made as the cell's child is what marks the cell as taken for the test above.
    engine::GameObject& o = world.instantiate(thing, cell->position(), 0, cell);
    if (const auto lane = laneOfName(cell->name()))
      if (auto* s = o.getComponent<engine::Sprite>()) s->sortingOrder = orderOfLane(*lane);
    made.push_back(o.ref());
    cells.erase(at);
  }
  return made;
}

}  // namespace scatter
