/*
 * Lays out the settings controls and wires them to a SettingsScreen component, which holds the
 * actions and the references to the labels. Each row creates its caption, value label and buttons,
 * registers the caption with the screen and hands the value label back to be stored in the
 * matching field. The screen component therefore has to exist before the first row is built. The
 * controls take their parent, base order and Back action from the caller, and the scene builder
 * adds its own background, music and film button around them.
 */
#include "content/settings_scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "content/scenes.h"
#include "content/ui_kit.h"
#include "data/screen_text.h"
#include "menus/settings_screen.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "services/loading.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vec2;

constexpr int kOrder = 10;
// The step is 12 more than the row height, which is the gap between neighbouring rows.
constexpr float kRowStep = 86;
constexpr float kRowHeight = 74;

// One row: its name on the left (a caption of the screen), the value in the middle, and one or two
// buttons on the right.
engine::Ref<engine::Text> row(engine::World& w, SettingsScreen& screen, GameObject* parent, int order,
                              float y, std::string_view key, std::string_view fallback,
                              const std::string& buttonName, std::function<void()> press,
                              const std::string& otherName = {}, std::function<void()> other = {}) {
  // The longest names ("Collect gold by itself", "Ramasser l'or tout seul") must stay inside the
  // panel's frame, which begins at x = 350.
  engine::Text& name = kit::label(w, buttonName + "Label", parent, {600, y}, {500, kRowHeight},
                                  ScreenText::getOr(key, fallback), 38, order, kit::colors::kInk);
  name.bold = true;
  // Key and fallback are stored with the label, enough to look its words up again when the
  // language changes.
  screen.captions.push_back({&name, key, std::string(fallback)});
  // The value starts empty and nothing here fills it; the screen reaches it through the reference
  // returned below.
  engine::Text& value = kit::label(w, buttonName + "Value", parent, {1000, y}, {260, kRowHeight}, "", 44,
                                   order, kit::colors::kInk);
  kit::Style style;
  style.fontSize = 40;
  // With a second action the row gets a minus and a plus, otherwise one wide button. Both forms
  // span x = 1205 to 1455, so the right-hand column lines up: 1260 - 55 and 1400 + 55, or 1330 -
  // 125 and 1330 + 125.
  if (other) {
    const kit::ButtonParts minus =
        kit::button(w, otherName, parent, {1260, y}, {110, kRowHeight}, style, "-", order);
    minus.button->addListener(std::move(other));
    const kit::ButtonParts plus =
        kit::button(w, buttonName, parent, {1400, y}, {110, kRowHeight}, style, "+", order);
    plus.button->addListener(std::move(press));
  } else {
    const kit::ButtonParts change =
        kit::button(w, buttonName, parent, {1330, y}, {250, kRowHeight}, style, "<>", order);
    change.button->addListener(std::move(press));
  }
  return &value;
}
}  // namespace

// Panel contents sit at order + 10 and the panel at order + 5, so the board stays behind its text.
// The screen is returned so that a caller can register captions of its own.
SettingsScreen& buildSettingsControls(engine::World& w, GameObject* parent, int order,
                                      std::function<void()> back) {
  GameObject& panel =
      kit::picture(w, "Panel", parent, {960, 520}, {1300, 860}, "board", kit::colors::kCream, order + 5);
  engine::Text& title = kit::label(w, "Title", &panel, {960, 890}, {1000, 110},
                                   ScreenText::getOr(ScreenText::KeySettings, "Settings"), 72, order + kOrder,
                                   kit::colors::kInk);
  title.bold = true;

  GameObject& holder = w.createObject("SettingsScreen", parent);
  auto& screen = holder.addComponent<SettingsScreen>();
  screen.captions.push_back({&title, ScreenText::KeySettings, "Settings"});
  const engine::Ref<SettingsScreen> ref(&screen);
  // Turns a member function into a button listener. The reference is copied into the listener,
  // which outlives this function, and a press after the screen is gone does nothing.
  auto call = [ref](void (SettingsScreen::*f)()) {
    return [ref, f] {
      if (SettingsScreen* s = ref.get()) (s->*f)();
    };
  };
  // The same for actions that take a direction: step(&SettingsScreen::changeMusic, -1) gives a
  // listener that calls changeMusic(-1).
  auto step = [ref](void (SettingsScreen::*f)(int), int d) {
    return [ref, f, d] {
      if (SettingsScreen* s = ref.get()) (s->*f)(d);
    };
  };
  const int o = order + kOrder;
  // Eight rows from under the title down to the language note.
  float y = 790;
  // Returns the current y and then moves it down, so each row must call it exactly once, in
  // display order: 790, 704, and so on to 188 for the eighth.
  auto next = [&y] { return std::exchange(y, y - kRowStep); };
  screen.musicText =
      row(w, screen, &panel, o, next(), ScreenText::KeyMusic, "Music", "MusicUp",
          step(&SettingsScreen::changeMusic, 1), "MusicDown", step(&SettingsScreen::changeMusic, -1));
  screen.effectsText =
      row(w, screen, &panel, o, next(), ScreenText::KeyEffects, "Effects", "EffectsUp",
          step(&SettingsScreen::changeEffects, 1), "EffectsDown", step(&SettingsScreen::changeEffects, -1));
  screen.fullscreenText = row(w, screen, &panel, o, next(), ScreenText::KeyFullscreen, "Fullscreen",
                              "Fullscreen", call(&SettingsScreen::toggleFullscreen));
  screen.languageText = row(w, screen, &panel, o, next(), ScreenText::KeyLanguage, "Language", "Language",
                            call(&SettingsScreen::nextLanguage));
  screen.autoCollectText =
      row(w, screen, &panel, o, next(), ScreenText::KeyAutoCollect, "Collect gold by itself", "AutoCollect",
          call(&SettingsScreen::toggleAutoCollect));
  screen.reducedMotionText = row(w, screen, &panel, o, next(), ScreenText::KeyReducedMotion, "Reduced motion",
                                 "ReducedMotion", call(&SettingsScreen::toggleReducedMotion));
  screen.hitBarsText = row(w, screen, &panel, o, next(), ScreenText::KeyHitBars, "Hit-point bars", "HitBars",
                           call(&SettingsScreen::toggleHitBars));
  screen.frameRateText = row(w, screen, &panel, o, next(), ScreenText::KeyFrameRate, "Frame rate",
                             "FrameRate", call(&SettingsScreen::nextFrameRate));
  // The last row ends at 188 - 37 = 151 and this note begins at 115 + 25 = 140, so a ninth row
  // would run into it.
  screen.languageNote =
      &kit::label(w, "LanguageNote", &panel, {960, 115}, {1200, 50}, "", 30, o, kit::colors::kInk);

  kit::Style backStyle;
  backStyle.fontSize = 40;
  // Back hangs from the parent, not from the panel, as it stands in the corner outside the board.
  const kit::ButtonParts home = kit::button(w, "Back", parent, {160, 1010}, {240, 90}, backStyle, "<", o);
  home.button->shortcuts = {"Escape"};
  home.button->addListener(std::move(back));
  return screen;
}

void buildSettings(engine::World& w) {
  w.camera().background = {0.53f, 0.78f, 0.95f, 1};
  kit::menuMusic(w);
  // The listeners run long after this function returns, so they copy a pointer to the world, which
  // must outlive the buttons.
  engine::World* world = &w;
  SettingsScreen& screen = buildSettingsControls(w, nullptr, 0, [world] { backFromAside(*world); });

  // The intro film again, in the corner across from Back; it goes on to the level choice as the
  // first showing does.
  kit::Style film;
  film.fontSize = 36;
  const kit::ButtonParts watch =
      kit::button(w, "WatchFilm", nullptr, {1700, 1010}, {380, 90}, film,
                  ScreenText::getOr(ScreenText::KeyWatchFilm, "Watch the film"), kOrder);
  // This button is not one of the shared rows, so its caption has to be registered here to be
  // among the screen's captions.
  screen.captions.push_back({watch.caption, ScreenText::KeyWatchFilm, "Watch the film"});
  watch.button->addListener([world] { world->loadScene(std::string(Loading::SCENE_INTRO)); });
}

}  // namespace content
