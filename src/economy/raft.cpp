#include "economy/raft.h"

#include "economy/scatter.h"

namespace {
// Rafts lie one order below the units of their lane, so that what stands on one is drawn above it.
int raftOrder(int lane) { return 9 + 10 * lane; }
const engine::Tag kPlayer("Player");
const engine::Tag kRaft("Raft");
}  // namespace

void SpawnRaft::onCreate() { scatter::place(world(), waters, number, raft, raftOrder); }

void Raft::fixedUpdate() {
  engine::GameObject* cell = gameObject().parent();
  // Read again on every step; the handle is made anew only when the cell changed.
  if (!cell || parent.get() != cell) parent = cell;
  if (!cell) return;
  gameObject().setTag(cell->children().size() == 1 ? kPlayer : kRaft);
}
