#pragma once
// How the weather and the river set their things on cells: a number of attempts, each on a cell drawn
// at random from a list. An attempt on a cell that holds anything is lost (the cell stays listed);
// otherwise the thing is made under the cell, takes the sorting order of the cell's lane and the
// cell leaves the list. Puddles take the unit order of the lane (10 + 10k), rafts one less.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/template.h"
#include "platform/world.h"

namespace scatter {

// The lane named in a cell's name: the first of "0.", "1.", "2.", "3.", "4." found in it.
std::optional<int> laneOfName(std::string_view name);

// Makes up to `attempts` copies of `thing` on free cells of `cells`, as described above, with the
// sorting order `orderOfLane(lane)` (the template's own where the name gives no lane). Stops early
// when the list runs dry. Returns what it made.
std::vector<engine::ObjectRef> place(engine::World& world, std::vector<engine::ObjectRef>& cells,
                                     int attempts, const engine::TemplateRef& thing, int (*orderOfLane)(int));

}  // namespace scatter
