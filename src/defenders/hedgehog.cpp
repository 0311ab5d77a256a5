/*
 * Runs the shared engagement cycle on a query that covers all lanes, asked of the registry
 * directly. When a shot is due, fan() fires one straight spike and then the angled ones from the
 * table.
 */
#include "defenders/hedgehog.h"

#include "defenders/engagement.h"
#include "defenders/shooting.h"
#include "defenders/straight_projectiles.h"
#include "defenders/strike.h"

void Hedgehog::onCreate() { shooting::findParts(*this, anim); }

void Hedgehog::fixedUpdate() {
  // With no registry the unit behaves as if there were no target.
  const Counting* c = counting.get();
  if (c && c->allLandHitting()) {
    setHitting();
  } else {
    clearHitting();
  }
  if (!hit) return;
  engagement::windUp(*this, anim);
  engagement::shootWhenDue(*this, rhythm.windUp, [&] { fan(); });
}

void Hedgehog::fan() {
  strike::fire(*this, ball, ballShot);
  // Rotation is given at creation and the speeds afterwards, so changing a spike's angle in the
  // table means changing both.
  for (const Spike& s : kAngledSpikes) {
    engine::GameObject* spike = strike::fire(*this, ball, ballShot, s.rotation);
    if (!spike) continue;
    if (Hedgehog_ball* b = spike->getComponent<Hedgehog_ball>()) {
      b->speedX = s.speedX;
      b->speedY = s.speedY;
    }
  }
}

void Hedgehog::setHitting() { engagement::engage(*this); }

void Hedgehog::clearHitting() { engagement::disengage(*this, anim); }
