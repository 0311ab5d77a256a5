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
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui.h"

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
    std::string reachability;  // the connectivity check's address when set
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

  // Where the connectivity check asks: the deployment's address unless one was set here. A build
  // without one checks the packaged data folder (as a file: URL), so an offline desktop is not
  // locked out. Setting an empty address goes back to that.
  static std::string reachabilityEndpoint();
  static void setReachabilityEndpoint(std::string url);

  // The messages of the error board.
  static constexpr std::string_view NoInternet = "No internet!";
  static constexpr std::string_view TryAgain = "Error, try again!";

  // --- the component of the loading scene
  engine::ObjectRef errorBoard;           // hidden while loading; holds errorText, Retry and Home
  engine::Ref<engine::Text> errorText;    // the message on the board
  engine::Ref<engine::Text> loadingText;  // found at creation: the first label on this object or below

  // Back to normal time, the connectivity check started, the word for loading shown.
  void onCreate() override;
  // The error board's buttons: hide the board and check again; or go home through the loading scene.
  void Retry();
  void GoToHome();

 private:
  void checked(bool connected);
  void startLoading();
  void finished(bool success);
  void showError(std::string_view text);
  // Opens the destination, or says it cannot when no scene has that name.
  void leave();

  // Answers from outside (the check, the cloud) arrive at a later frame, maybe after this scene
  // or even its world has gone: they hold this token weakly and a handle, and test the token first.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
