/*
 * Applies both settings once, at creation; nothing here runs per frame.
 */
#include "services/static_event.h"

#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/world.h"

void StaticEvent::onCreate() {
  engine::app::setTargetFrameRate(TargetFrameRate);
  world().keepAcrossScenes(gameObject());
}
