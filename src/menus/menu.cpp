/*
 * Sets the time scale to 1, waits on the game clock, then removes the event system and loads the
 * home scene once.
 */
#include "menus/menu.h"

#include "platform/game_object.h"
#include "platform/world.h"
#include "services/loading.h"

void Menu::onCreate() {
  world().setTimeScale(1);
  nextStart = world().time() + Wait;
}

void Menu::update() {
  if (leaving_ || !(world().time() > nextStart)) return;
  leaving_ = true;
  if (engine::GameObject* events = world().find("EventSystem")) world().destroy(*events);
  world().loadScene(Loading::SCENE_HOME);
}
