#include "services/loading.h"

#include "platform/context.h"
#include "platform/world.h"

Loading::State& Loading::state() { return engine::context().get<State>(); }

void Loading::goToLoading(engine::World& world, std::string_view direction, std::string_view method) {
  state().directionScene = std::string(direction);
  state().methodLoading = std::string(method);
  world.loadScene(SCENE_LOADING);
}

void Loading::goToLoading(engine::World& world, std::string_view direction) {
  // The home scene makes its own user-interface event object; the one the battles kept must go.
  if (direction == SCENE_HOME) {
    if (engine::GameObject* events = world.find("EventSystem")) world.destroy(*events);
  }
  goToLoading(world, direction, METHOD_SAVE);
}
