/*
 * Builds the screen shown between scenes: a picture with a label, and an error board with two
 * buttons. Loading and SaveGame sit on one root object; Loading is given the label, the board and
 * the board's text, and the buttons call back into it.
 */
#include "content/loading_scene.h"

#include "content/ui_kit.h"
#include "data/screen_text.h"
#include "platform/world.h"
#include "services/loading.h"
#include "services/save_game.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kBackground{0.16f, 0.22f, 0.34f, 1};
constexpr Color kBoardTint{0.55f, 0.25f, 0.22f, 1};
constexpr int kLabelOrder = 10;
// Far above the label's order, since the shade takes the order just below the board (49) and must
// cover the label at 10.
constexpr int kBoardOrder = 50;
constexpr Vec2 kBoardAt{960, 540};
constexpr Vec2 kBoardSize{820, 460};
}  // namespace

void buildLoading(engine::World& w) {
  w.camera().background = kBackground;

  GameObject& root = kit::panel(w, "Loading", nullptr, {960, 540}, {1920, 1080}, 0);
  // On the way to a menu the menus' tune plays on; a battle or the film brings its own sound.
  const std::string& to = Loading::state().directionScene;
  if (to == Loading::SCENE_HOME || to == Loading::SCENE_LEVEL || to == Loading::SCENE_PREVIEW)
    kit::menuMusic(w);
  root.addComponent<SaveGame>();
  auto& loading = root.addComponent<Loading>();
  kit::picture(w, "Critter", &root, {960, 640}, {180, 180}, "Monkey", Color{1, 1, 1, 1}, kLabelOrder);
  engine::Text& label =
      kit::label(w, "LoadingText", &root, {960, 470}, {900, 100}, "", 64, kLabelOrder, kit::colors::kLight);
  label.bold = true;
  loading.loadingText = &label;

  const kit::BoardParts board = kit::board(w, "errorBoard", kBoardAt, kBoardSize, kBoardTint, kBoardOrder);
  GameObject* boardObject = board.object.get();
  // The board helper calls this child "Caption", and the rename needs it to be there under that
  // name.
  boardObject->findChild("Caption")->setName("ErrorText");
  kit::Style style;
  const kit::ButtonParts retry =
      kit::button(w, "Retry", boardObject, kBoardAt + Vec2{-180, -110}, {300, 110}, style,
                  ScreenText::getOr(ScreenText::KeyRetry, "Retry"), kBoardOrder + 1);
  const kit::ButtonParts home =
      kit::button(w, "Home", boardObject, kBoardAt + Vec2{180, -110}, {300, 110}, style,
                  ScreenText::getOr(ScreenText::KeyHome, "Home"), kBoardOrder + 1);
  // The board hides the scene behind it, so "Loading..." does not show through a failure.
  kit::picture(w, "Shade", boardObject, {960, 540}, {1920, 1080}, "", kBackground, kBoardOrder - 1);
  loading.errorBoard = board.object;
  loading.errorText = board.caption;

  // Both listeners check this Ref, so a press after Loading is gone does nothing.
  const engine::Ref<Loading> self(&loading);
  retry.button->addListener([self] {
    if (Loading* l = self.get()) l->Retry();
  });
  home.button->addListener([self] {
    if (Loading* l = self.get()) l->GoToHome();
  });
}

}  // namespace content
