#include "services/loading.h"

#include <exception>

#include "data/game_localize.h"
#include "platform/app.h"
#include "platform/context.h"
#include "platform/facilities/saved_games.h"
#include "platform/facilities/web_request.h"
#include "platform/game_events.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "services/save_game.h"

#ifndef CRITTER_REACHABILITY_URL
#define CRITTER_REACHABILITY_URL ""
#endif

Loading::State& Loading::state() { return engine::context().get<State>(); }

void Loading::goToLoading(engine::World& world, std::string_view direction, std::string_view method) {
  state().directionScene = std::string(direction);
  state().methodLoading = std::string(method);
  engine::GameEvents::emit(world.timeExact(), "loading",
                           {{"direction", state().directionScene}, {"method", state().methodLoading}});
  world.loadScene(SCENE_LOADING);
}

void Loading::goToLoading(engine::World& world, std::string_view direction) {
  // The home scene makes its own user-interface event object; the one the battles kept must go.
  if (direction == SCENE_HOME) {
    if (engine::GameObject* events = world.find("EventSystem")) world.destroy(*events);
  }
  goToLoading(world, direction, METHOD_SAVE);
}

std::string Loading::reachabilityEndpoint() {
  if (!state().reachability.empty()) return state().reachability;
  if (const std::string configured = CRITTER_REACHABILITY_URL; !configured.empty()) return configured;
  return engine::WebRequest::fileUrl(engine::app::packagePath() + "/");
}

void Loading::setReachabilityEndpoint(std::string url) { state().reachability = std::move(url); }

void Loading::onCreate() {
  // A battle may have left the game paused or fast.
  world().setTimeScale(1);

  // The check runs in the background and reports once, at a frame; a loading scene that has gone
  // by then (home pressed on the way) hears nothing.
  engine::WebRequest::get(reachabilityEndpoint(),
                          [self = engine::Ref<Loading>(this),
                           alive = std::weak_ptr<int>(alive_)](const engine::WebResponse& response) {
                            if (!alive.lock()) return;
                            if (Loading* loading = self.get()) loading->checked(response.ok);
                          });

  if (!loadingText) loadingText = getComponentInChildren<engine::Text>();
  if (engine::Text* label = loadingText.get()) {
    try {
      label->text = GameLocalize::getGame(GameLocalize::KeyLoading);
    } catch (const std::exception& e) {
      engine::log(e.what());
    }
  }
}

void Loading::checked(bool connected) {
  if (!connected) {
    showError(NoInternet);
    return;
  }
  startLoading();
}

void Loading::startLoading() {
  // Only a platform with saved games has a cloud step: the phone, or a desktop given a cloud folder.
  if (!engine::app::isAndroid() && !engine::savedGames()) {
    leave();
    return;
  }
  auto done = [self = engine::Ref<Loading>(this),
               alive = std::weak_ptr<int>(alive_)](SaveGame::Status status) {
    if (!alive.lock()) return;
    if (Loading* loading = self.get()) loading->finished(status == SaveGame::Status::Success);
  };
  if (state().methodLoading == METHOD_LOAD) {
    SaveGame::LoadData(done);
  } else {
    SaveGame::SaveData(done);
  }
}

void Loading::finished(bool success) {
  if (success) {
    leave();
  } else {
    showError(TryAgain);
  }
}

void Loading::leave() {
  if (!world().hasScene(state().directionScene)) {
    engine::log("Loading: there is no scene \"" + state().directionScene + "\"");
    showError(TryAgain);
    return;
  }
  world().loadScene(state().directionScene);
}

void Loading::showError(std::string_view text) {
  if (engine::Text* label = errorText.get()) label->text = std::string(text);
  if (engine::GameObject* board = errorBoard.get()) board->setActive(true);
}

void Loading::Retry() {
  if (engine::GameObject* board = errorBoard.get()) board->setActive(false);
  onCreate();
}

void Loading::GoToHome() { goToLoading(world(), SCENE_HOME); }
