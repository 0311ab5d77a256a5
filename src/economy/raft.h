#pragma once
// The river's rafts. SpawnRaft sets rafts on random water cells when the battle starts; a Raft tags
// itself "Player" while it floats empty (monsters bite it) and "Raft" while a unit stands on it (the
// monsters bite the unit instead).
#include <cstdint>
#include <vector>

#include "platform/template.h"
#include "platform/world.h"

class SpawnRaft : public engine::Component {
 public:
  std::int32_t number = 10;               // placement attempts
  std::vector<engine::ObjectRef> waters;  // the water cells rafts may appear on
  engine::TemplateRef raft;               // carries Raft, on the layer "Raft"

  void onCreate() override;
};

class Raft : public engine::Component {
 public:
  engine::ObjectRef parent;  // the cell it floats on, read again on every step

  void fixedUpdate() override;
};
