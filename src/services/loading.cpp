#include "services/loading.h"

#include "platform/world.h"

void Loading::goToLoading(engine::World& world, std::string_view direction, std::string_view method) {
  directionScene = std::string(direction);
  methodLoading = std::string(method);
  world.loadScene(SCENE_LOADING);
}

void Loading::goToLoading(engine::World& world, std::string_view direction) {
  // The home scene makes its own user-interface event object; the one the battles kept must go.
  if (direction == SCENE_HOME) {
    if (engine::GameObject* events = world.find("EventSystem")) world.destroy(*events);
  }
  goToLoading(world, direction, METHOD_SAVE);
}
