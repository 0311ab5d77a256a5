/*
 * Ends the battle when an attacker stays in the zone: time stops, the defeat board appears, the
 * pause button is locked and the loss is reported.
 */
#include "battle/lose_zone.h"

#include <exception>
#include <string>

#include "battle/battle_events.h"
#include "data/game_localize.h"
#include "platform/log.h"
#include "services/play_services.h"

void LoseZone::onTriggerStay(engine::Collider& other) {
  const engine::GameObject& o = other.gameObject();
  // Tags are read at each contact, so a turned monster, now tagged "Player", is ignored.
  if (!o.compareTag("Enemy") && !o.compareTag("FlyEnemy") && !o.compareTag("SubEnemy")) return;
  // Several attackers can stand in the zone in the same step; the battle is lost once.
  if (lost_) return;
  // Nothing here resets this, so later contacts return above.
  lost_ = true;

  world().setTimeScale(0);
  if (engine::AudioSource* s = source.get()) s->playOneShot(clip);
  if (engine::GameObject* board = loseBoard.get()) board->setActive(true);
  if (engine::Button* p = pause.get()) p->interactable = false;
  if (engine::GameObject* board = loseBoard.get()) {
    if (auto* text = board->getComponentInChildren<engine::Text>(true)) {
      // Caught here so that a missing text cannot stop the event and score request below.
      try {
        text->text = GameLocalize::getGame(GameLocalize::KeyLose);
      } catch (const std::exception& e) {
        engine::log(std::string("LoseZone: ") + e.what());
      }
    }
  }
  BattleEvents::emit(now(), "lose");
  PlayServices::requestScore();
}
