/*
 * Keeps the battle's gold balance and its label; setGold also feeds the earned and spent totals,
 * while the cap is applied later, by the fixed step.
 */
#include "battle/gold.h"

#include <string>

#include "services/play_services.h"

void Gold::setGold(std::int32_t value) {
  currentGold += value;
  if (value > 0) {
    PlayServices::addEarnGold(value);
  } else {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart.
    PlayServices::addSpendGold(-static_cast<std::int64_t>(value));
  }
}

void Gold::fixedUpdate() {
  if (currentGold > MaxGold) currentGold = MaxGold;
  if (engine::Text* t = text.get()) t->text = std::to_string(currentGold);
}

void Gold::update() {
  // Caps only what is shown: 10050 reads as 9999 while currentGold stays 10050 until a fixed step.
  if (engine::Text* t = text.get()) t->text = std::to_string(currentGold > MaxGold ? MaxGold : currentGold);
}

engine::Ref<Gold> Gold::onBoard(const engine::World& world) {
  const engine::GameObject* board = world.find("Board");
  return board ? engine::Ref<Gold>(board->getComponentInChildren<Gold>()) : engine::Ref<Gold>();
}
