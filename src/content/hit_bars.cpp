/*
 * Shows hit points as a dark back sprite with a coloured fill over it, placed under the monsters
 * that qualify. Each update first collects positions and fractions, then lays them onto a pool of
 * bars that grows on demand, and hides the bars left over. A bar belongs to no particular monster:
 * the k-th one found in a frame gets the k-th bar. The full value comes from the monster tuning,
 * the current one from Health.
 */
#include "content/hit_bars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/health.h"
#include "content/monsters.h"
#include "platform/layers.h"
#include "platform/presentation_settings.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vec2;

// Box test in world units, edges included. The absolute values keep it working for a sprite
// mirrored by a negative scale.
bool under(const GameObject& o, const engine::Sprite& s, Vec2 point) {
  const Vec2 scale = o.lossyScale(), d = point - o.position();
  return std::fabs(d.x) <= std::fabs(s.size.x * scale.x) / 2 &&
         std::fabs(d.y) <= std::fabs(s.size.y * scale.y) / 2;
}
}  // namespace

int HitBars::fullHealthOf(std::string_view templateName) {
  for (const MonsterTuning& t : monsterTuning())
    if (t.name == templateName) return t.health;
  return 0;
}

void HitBars::onCreate() { always = engine::PresentationSettings::read().hitBars; }

HitBars::Bar& HitBars::bar(std::size_t k) {
  // Fills the pool up to index k. The returned reference points into bars_, so it must not be kept
  // across a call that adds a bar.
  while (bars_.size() <= k) {
    GameObject& back = world().createObject("HitBar", &gameObject(), gameObject().position());
    auto& backSprite = back.addComponent<engine::Sprite>("bar", kOrder, Vec2{kWidth, kHeight});
    backSprite.color = {0.1f, 0.08f, 0.08f, 0.85f};
    GameObject& fill = world().createObject("HitBarFill", &back, back.position());
    auto& fillSprite = fill.addComponent<engine::Sprite>("bar", kOrder + 1, Vec2{kWidth, kHeight * 0.7f});
    bars_.push_back({&backSprite, &fillSprite});
  }
  return bars_[k];
}

void HitBars::update() {
  static const int monsterLayer = engine::layers::index("Monster");
  const engine::World::Pointer& pointer = world().pointer;
  // With the setting off and no pointer over the field (every headless run) no bar is shown: the
  // walk over the objects would find nothing.
  if (!always && !pointer.on) {
    hideFrom(0);
    return;
  }
  // First what to show, then the bars: making one while walking the objects would change the walk.
  struct Shown {
    Vec2 at;
    float part;
  };
  std::vector<Shown> shown;
  world().forEachObject([&](const GameObject& o) {
    if (!o.onLayer(monsterLayer) || !o.activeInHierarchy() || o.isDestroyed()) return;
    const Health* health = o.getComponent<Health>();
    const engine::Sprite* sprite = o.getComponent<engine::Sprite>();
    const engine::TemplateRef& made = o.sourceTemplate();
    if (!health || !sprite || !sprite->enabled() || !made || health->health <= 0) return;
    const int full = fullHealthOf(made->name);
    if (full <= 0) return;
    if (!always && !(pointer.on && under(o, *sprite, pointer.world))) return;
    // Health above the table's value still gives a full bar, never a longer one. With 3 of 12 left
    // the part is 0.25, which is not above 0.25, so the bar is red.
    const float part = std::clamp(static_cast<float>(health->health) / static_cast<float>(full), 0.0f, 1.0f);
    // Under its feet: the hover panel goes above the pointer and would hide a bar over its head.
    shown.push_back({o.position() - Vec2{0, std::fabs(sprite->size.y * o.lossyScale().y) / 2 + 0.08f}, part});
  });
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const Bar& b = bar(k);
    engine::Sprite* back = b.back.get();
    engine::Sprite* fill = b.fill.get();
    if (!back || !fill) continue;
    const auto [at, part] = shown[k];
    back->gameObject().setPosition(at);
    back->setEnabled(true);
    fill->size.x = kWidth * part;
    // The fill shrinks about its centre, so it moves left by half the missing width to keep its
    // left edge on the back's. At half health it is 0.35 wide and sits 0.175 to the left.
    fill->gameObject().setPosition(at - Vec2{kWidth * (1 - part) / 2, 0});
    fill->color = part > 0.5f    ? engine::Color{0.3f, 0.9f, 0.3f, 1}
                  : part > 0.25f ? engine::Color{0.95f, 0.8f, 0.2f, 1}
                                 : engine::Color{0.95f, 0.25f, 0.2f, 1};
    fill->setEnabled(true);
  }
  // Bars used in an earlier frame but not in this one would otherwise stay on screen.
  hideFrom(shown.size());
}

void HitBars::hideFrom(std::size_t first) {
  for (std::size_t k = first; k < bars_.size(); ++k) {
    if (engine::Sprite* back = bars_[k].back.get()) back->setEnabled(false);
    if (engine::Sprite* fill = bars_[k].fill.get()) fill->setEnabled(false);
  }
}

}  // namespace content
