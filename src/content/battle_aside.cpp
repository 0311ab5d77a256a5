#include "content/battle_aside.h"

#include <utility>

#include "content/almanac_scene.h"
#include "content/settings_scene.h"
#include "content/ui_kit.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace content {

namespace {
// Above the battle's boards and banner (up to 60), under the question asked when the window closes.
constexpr int kAsideOrder = 70;

void show(const engine::ObjectRef& object, bool on) {
  if (engine::GameObject* o = object.get()) o->setActive(on);
}
}  // namespace

const char* asidePanelName(Aside aside) {
  return aside == Aside::Settings ? "SettingsPanel" : "AlmanacPanel";
}

void openOverBattle(engine::World& w, Aside aside, const engine::ObjectRef& pauseBoard,
                    const engine::ObjectRef& bar, const engine::ObjectRef& opener,
                    std::function<void()> closed) {
  if (w.find(asidePanelName(aside))) return;
  // A shade over the whole battle that takes every press meant for what lies under it; it shows
  // once it holds everything, so the board event lists the panel's buttons.
  engine::GameObject& panel =
      kit::picture(w, asidePanelName(aside), nullptr, {engine::kCanvasWidth / 2, engine::kCanvasHeight / 2},
                   {engine::kCanvasWidth, engine::kCanvasHeight}, "",
                   engine::Color{0.05f, 0.08f, 0.12f, 0.6f}, kAsideOrder - 1);
  panel.addComponent<engine::Panel>();
  panel.setActive(false);
  const engine::ObjectRef panelRef = panel.ref();
  engine::World* world = &w;
  auto back = [world, panelRef, pauseBoard, bar, opener, closed = std::move(closed)] {
    engine::GameObject* p = panelRef.get();
    if (!p || p->isDestroyed()) return;
    // Played with the keys, the focus goes back to the button that opened the panel.
    const bool focused = world->focusedObject() != nullptr;
    world->destroy(*p);
    show(bar, true);
    show(pauseBoard, true);
    if (focused) world->setFocusedObject(opener.get());
    if (closed) closed();
  };
  if (aside == Aside::Settings)
    buildSettingsControls(w, &panel, kAsideOrder, std::move(back));
  else
    buildAlmanacPages(w, &panel, kAsideOrder, std::move(back));
  show(pauseBoard, false);
  show(bar, false);
  panel.setActive(true);
}

}  // namespace content
