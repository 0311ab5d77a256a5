#pragma once
// Every change of screen goes through the loading scene. The caller names where to go and which way
// the progress database moves on the way (restored from the cloud, or saved to it); the loading
// scene checks that the device is online, runs that cloud step and only then opens the destination.
// A failure shows the error board with Retry and Home.
//
// The static part serves every scene:
//
//   Loading::goToLoading(world(), Loading::SCENE_LEVEL, Loading::METHOD_LOAD);  // restore, then Level
//   Loading::goToLoading(world(), Loading::SCENE_HOME);                         // save, then Home
//
// The component lives only in the loading scene.
#include <string>
#include <string_view>

#include "platform/component.h"

namespace engine {
class World;
}

class Loading : public engine::Component {
 public:
  // Where the loading scene goes when it has finished, and the cloud method it runs on the way.
  // They live in the services context and keep their values across scene changes until the next
  // goToLoading.
  struct State {
    std::string directionScene = "Home";
    std::string methodLoading = "Load";
  };
  static State& state();

  // The names by which scenes are opened, and the two cloud methods.
  static constexpr std::string_view SCENE_HOME = "Home";
  static constexpr std::string_view SCENE_INTRO = "Intro";
  static constexpr std::string_view SCENE_LEVEL = "Level";
  static constexpr std::string_view SCENE_PREVIEW = "Preview";
  static constexpr std::string_view SCENE_GROUND = "Ground";
  static constexpr std::string_view SCENE_RIVER = "River";
  static constexpr std::string_view SCENE_SEA = "Sea";
  static constexpr std::string_view SCENE_LOADING = "Loading";
  static constexpr std::string_view METHOD_LOAD = "Load";
  static constexpr std::string_view METHOD_SAVE = "Save";

  // Stores the destination and the method, then opens the loading scene in place of the current one
  // (at the end of the step or frame in progress).
  static void goToLoading(engine::World& world, std::string_view direction, std::string_view method);
  // The same with METHOD_SAVE, so every such change saves to the cloud on its way. Going home first
  // destroys "EventSystem", which the home scene builds afresh.
  static void goToLoading(engine::World& world, std::string_view direction);
};
