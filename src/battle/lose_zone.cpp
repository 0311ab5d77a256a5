/*
 * Ends the battle the first time an object with one of three enemy tags is reported inside the
 * trigger, then announces the loss and requests the score. Scene references are tested one by one,
 * so an unset one skips only its own step.
 */
#include "battle/lose_zone.h"

#include <exception>
#include <string>

#include "battle/battle_events.h"
#include "data/game_localize.h"
#include "platform/log.h"
#include "services/play_services.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
const engine::Tag kFlyEnemyTag("FlyEnemy");
const engine::Tag kSubEnemyTag("SubEnemy");
}  // namespace

void LoseZone::onTriggerStay(engine::Collider& other) {
  const engine::GameObject& o = other.gameObject();
  if (!o.compareTag(kEnemyTag) && !o.compareTag(kFlyEnemyTag) && !o.compareTag(kSubEnemyTag)) return;
  // Several attackers can stand in the zone in the same step; the battle is lost once.
  if (lost_) return;
  // Set before anything else, so later callbacks return early and the sound, event and score
  // request are not repeated.
  lost_ = true;

  world().setTimeScale(0);
  if (engine::AudioSource* s = source.get()) s->playOneShot(clip);
  if (engine::GameObject* board = loseBoard.get()) board->setActive(true);
  if (engine::Button* p = pause.get()) p->interactable = false;
  if (engine::GameObject* board = loseBoard.get()) {
    if (auto* text = board->getComponentInChildren<engine::Text>(true)) {
      try {
        text->text = GameLocalize::getGame(GameLocalize::KeyLose);
      } catch (const std::exception& e) {
        // A failed text lookup leaves the label as it was; the loss is still emitted below.
        engine::log(std::string("LoseZone: ") + e.what());
      }
    }
  }
  BattleEvents::emit(now(), "lose");
  PlayServices::requestScore();
}
