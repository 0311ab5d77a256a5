/*
 * Builds a small scene that runs by itself, out of components that find each other by tag, trigger
 * or object name. On a fixed step the shooter checks the clock and spawns a ball; the ball's
 * trigger finds the walker, calls its hit() and destroys the ball, while the walker's own trigger
 * stops it at the wall. Taps take another path: the coin adds to a counter it looked up by name,
 * and the button switches the world's time scale. References kept between calls are tested before
 * use, so a missing partner means that part does nothing.
 */
#include "content/sandbox.h"

#include <string>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {
// Tags compared in per-step code, interned once.
const engine::Tag kEnemyTag("Enemy");
const engine::Tag kPlayerTag("Player");
}  // namespace

namespace {

// --- tuning -----------------------------------------------------------------------------------
constexpr int kCells = 10;
// Cell c is centred on x = c, so these x values are cell numbers too: the wall stands on cell 2
// and the walker starts on the last cell, 9. The coin's lower edge is at 1.6 - 0.3 = 1.3, well
// above balls flying along y = 0.
constexpr engine::Vec2 kShooterAt{0, 0};
constexpr engine::Vec2 kBlockerAt{2, 0};
constexpr engine::Vec2 kWalkerAt{9, 0};
constexpr engine::Vec2 kCoinAt{5, 1.6f};
constexpr engine::Vec2 kUnitSize{0.8f, 0.8f};
constexpr engine::Vec2 kWalkerSize{0.6f, 0.6f};
constexpr float kWalkSpeed = 1.0f;  // units per second: the wall is reached after about 6 s
constexpr float kFirstShot = 0.5f;  // game seconds before the monkey's first throw
constexpr float kShotInterval = 1.5f;
constexpr float kShotSpeed = 5.0f;
constexpr float kShotRadius = 0.2f;
constexpr float kShotRange = 11.0f;     // a ball that flies past this x is gone
constexpr float kFlashSeconds = 0.15f;  // the walker shows red this long after a hit
constexpr float kImpactSeconds = 0.25f;
constexpr float kCoinRadius = 0.3f;
constexpr int kCellOrder = 0;
constexpr int kUnitOrder = 10;
constexpr int kWalkerOrder = 15;
constexpr int kShotOrder = 60;
constexpr int kCoinOrder = 70;
// 4.5 is the midpoint of the cell centres 0 to 9; move it when kCells changes.
constexpr engine::Vec2 kCameraCenter{4.5f, 0.8f};
constexpr float kCameraHalfHeight = 3.0f;
constexpr engine::Color kHitTint{1, 0.45f, 0.45f, 1};
constexpr engine::Color kBackground{0.33f, 0.5f, 0.3f, 1};  // darker than the lane so it stands out
// ------------------------------------------------------------------------------------------------

// Walks towards smaller x until it touches something of the player's; counts the balls it takes.
class SandboxWalker : public engine::Component {
 public:
  int hits = 0;

  void onCreate() override {
    body_ = getComponent<engine::RigidBody>();
    sprite_ = getComponent<engine::Sprite>();
  }

  // Velocity is set anew from the blocker count on each step, so the walker sets off again once
  // nothing blocks it. The boxes meet with their centres 0.4 + 0.3 = 0.7 apart, near x = 2.7,
  // which is 6.3 units from the start.
  void fixedUpdate() override {
    if (engine::RigidBody* b = body_.get()) b->velocity = {blockers_ > 0 ? 0 : -kWalkSpeed, 0};
    if (engine::Sprite* s = sprite_.get()) s->color = now() > flashUntil_ ? engine::Color{} : kHitTint;
  }

  void onTriggerEnter(engine::Collider& other) override {
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    // A count instead of a flag: with two blockers touched, leaving one takes it from 2 to 1 and
    // the walker still stands.
    if (blockers_++ == 0) engine::log("Blocked");
  }

  void onTriggerExit(engine::Collider& other) override {
    if (other.gameObject().compareTag(kPlayerTag) && blockers_ > 0) --blockers_;
  }

  // Called by the ball that strikes. A hit during a flash restarts it and does not add to it: hits
  // at 2.00 and 2.10 end the red at 2.25.
  void hit() {
    ++hits;
    flashUntil_ = now() + kFlashSeconds;
  }

 private:
  engine::Ref<engine::RigidBody> body_;
  engine::Ref<engine::Sprite> sprite_;
  int blockers_ = 0;
  // Below zero, so that the walker is not red at time 0, before its first hit.
  float flashUntil_ = -1;
};

engine::TemplateRef impactTemplate() {
  static const engine::TemplateRef t = engine::makeTemplate("impact", [](engine::GameObject& o) {
    o.addComponent<engine::Sprite>("impact", kShotOrder, engine::Vec2{0.5f, 0.5f});
  });
  return t;
}

// Flies towards larger x and strikes the first "Enemy" it meets.
class SandboxShot : public engine::Component {
 public:
  void onCreate() override {
    if (auto* b = getComponent<engine::RigidBody>()) b->velocity = {kShotSpeed, 0};
  }

  void fixedUpdate() override {
    // A ball that meets no enemy lives about (11 - 0.3) / 5 = 2.1 s; without this, missed balls
    // would pile up.
    if (gameObject().position().x > kShotRange) world().destroy(gameObject());
  }

  void onTriggerEnter(engine::Collider& other) override {
    // The wall is tagged "Player", so balls thrown from behind it pass through and reach the
    // walker.
    if (spent_ || !other.gameObject().compareTag(kEnemyTag)) return;
    auto* walker = other.gameObject().getComponent<SandboxWalker>();
    if (!walker) return;
    spent_ = true;
    walker->hit();
    engine::log("Hit");
    if (auto* audio = getComponent<engine::AudioSource>()) audio->playOneShot("hit");
    // The impact is an object of its own because the ball is destroyed in this same call.
    engine::GameObject& impact = world().instantiate(impactTemplate(), gameObject().position());
    world().destroy(impact, kImpactSeconds);
    world().destroy(gameObject());
  }

 private:
  bool spent_ = false;  // two reports in one step must not strike twice
};

engine::TemplateRef shotTemplate() {
  static const engine::TemplateRef t = engine::makeTemplate("Monkey_ball", [](engine::GameObject& o) {
    o.addComponent<engine::Sprite>("Monkey_ball", kShotOrder, engine::Vec2{2 * kShotRadius, 2 * kShotRadius});
    o.addComponent<engine::RigidBody>();
    o.addComponent<engine::CircleCollider>(kShotRadius, true);
    o.addComponent<engine::AudioSource>();
    o.addComponent<SandboxShot>();
  });
  return t;
}

// Throws a ball every few seconds of game time.
class SandboxShooter : public engine::Component {
 public:
  void fixedUpdate() override {
    if (!(now() > nextShot_)) return;
    // Counted from the current time, not from the planned one, so a late step delays the following
    // throws and never causes a burst to catch up.
    nextShot_ = now() + kShotInterval;
    world().instantiate(shotTemplate(), gameObject().position() + engine::Vec2{0.3f, 0});
  }

 private:
  float nextShot_ = kFirstShot;
};

// The counter in the corner.
class SandboxCoins : public engine::Component {
 public:
  int coins = 0;
  void onCreate() override {
    text_ = getComponent<engine::Text>();
    show();
  }
  void add(int n) {
    coins += n;
    show();
  }

 private:
  void show() {
    if (engine::Text* t = text_.get()) t->text = "Coins: " + std::to_string(coins);
  }
  engine::Ref<engine::Text> text_;
};

// A tap on the coin collects it.
class SandboxPickup : public engine::Component {
 public:
  void onCreate() override {
    // The coin is built before the "Coins" object, so this lookup needs onCreate to run after the
    // whole scene is in place. If nothing is found, a tap still removes the coin but counts
    // nothing.
    if (engine::GameObject* c = world().find("Coins")) counter_ = c->getComponent<SandboxCoins>();
  }
  void onPointerDown() override {
    // A second tap on a coin already marked destroyed must not count twice.
    if (gameObject().isDestroyed()) return;
    if (SandboxCoins* c = counter_.get()) c->add(1);
    engine::log("Picked coin");
    world().destroy(gameObject());
  }

 private:
  engine::Ref<SandboxCoins> counter_;
};

// Its button stops game time and starts it again.
class SandboxPause : public engine::Component {
 public:
  void onCreate() override {
    text_ = getComponent<engine::Text>();
    if (auto* b = getComponent<engine::Button>()) {
      // The listener holds a reference instead of a bare this, so a press after the component is
      // gone does nothing.
      engine::Ref<SandboxPause> self(this);
      b->addListener([self] {
        if (SandboxPause* p = self.get()) p->toggle();
      });
    }
  }

 private:
  // The world's time scale is the only record of the pause; no flag is kept here that could
  // disagree with it.
  void toggle() {
    const bool pause = world().timeScale() > 0;
    world().setTimeScale(pause ? 0.0f : 1.0f);
    if (engine::Text* t = text_.get()) t->text = pause ? "Resume" : "Pause";
  }
  engine::Ref<engine::Text> text_;
};

// The position is the box's centre, in canvas units instead of the lane's: "Coins" at x = 170 and
// 300 wide spans 20 to 320. Callers add text and behaviour to the object returned.
engine::GameObject& uiBox(engine::World& world, std::string name, engine::Vec2 at, engine::Vec2 size,
                          engine::Color fill) {
  engine::GameObject& o = world.createObject(std::move(name), nullptr, at);
  o.setLayer("UI");
  o.addComponent<engine::UiRect>(size);
  o.addComponent<engine::Image>("", fill);
  return o;
}

}  // namespace

namespace content {

void buildSandbox(engine::World& world) {
  world.camera().center = kCameraCenter;
  world.camera().halfHeight = kCameraHalfHeight;
  world.camera().background = kBackground;
  // A pause sets the scale on the world, so it may still be 0 from before; the button's first
  // caption, "Pause", is right only while time runs.
  world.setTimeScale(1);

  for (int c = 0; c < kCells; ++c) {
    engine::GameObject& cell =
        world.createObject("Cell" + std::to_string(c), nullptr, {static_cast<float>(c), 0});
    cell.setTag("Ground");
    // Alternate shades so the squares read as a lane.
    auto& s = cell.addComponent<engine::Sprite>("ground", kCellOrder, engine::Vec2{1, 1});
    if (c % 2) s.color = {0.9f, 0.95f, 0.9f, 1};
  }

  // The shooter has no collider, which leaves the wall as the one "Player" object the walker can
  // touch.
  engine::GameObject& shooter = world.createObject("Shooter", nullptr, kShooterAt);
  shooter.setTag("Player");
  shooter.addComponent<engine::Sprite>("Monkey", kUnitOrder, kUnitSize);
  shooter.addComponent<SandboxShooter>();

  engine::GameObject& blocker = world.createObject("Blocker", nullptr, kBlockerAt);
  blocker.setTag("Player");
  blocker.addComponent<engine::Sprite>("Wall", kUnitOrder, kUnitSize);
  blocker.addComponent<engine::BoxCollider>(kUnitSize, true);

  engine::GameObject& walker = world.createObject("Walker", nullptr, kWalkerAt);
  walker.setTag("Enemy");
  walker.setLayer("Monster");
  walker.addComponent<engine::Sprite>("monster", kWalkerOrder, engine::Vec2{0.9f, 0.9f});
  walker.addComponent<engine::RigidBody>();
  // The box is narrower than the 0.9 picture, so the stopped walker is drawn about 0.15 units into
  // the wall.
  walker.addComponent<engine::BoxCollider>(kWalkerSize, true);
  walker.addComponent<SandboxWalker>();

  engine::GameObject& coin = world.createObject("Coin", nullptr, kCoinAt);
  coin.setTag("Coin");
  coin.setLayer("Pickup");
  coin.addComponent<engine::Sprite>("coin", kCoinOrder, engine::Vec2{2 * kCoinRadius, 2 * kCoinRadius});
  coin.addComponent<engine::CircleCollider>(kCoinRadius, true);
  coin.addComponent<SandboxPickup>();

  engine::GameObject& music = world.createObject("Music");
  auto& audio = music.addComponent<engine::AudioSource>();
  audio.clip = "sandbox";
  audio.loop = true;
  audio.volume = 0.5f;
  audio.play();

  // SandboxPickup finds the counter by this exact name, which differs from the coin's own by one
  // letter.
  engine::GameObject& coins = uiBox(world, "Coins", {170, 1030}, {300, 70}, {0, 0, 0, 0.45f});
  coins.addComponent<engine::Text>("", 40, engine::Color{1, 0.92f, 0.5f, 1});
  coins.addComponent<SandboxCoins>();

  engine::GameObject& title = world.createObject("Title", nullptr, {960, 1030});
  title.addComponent<engine::UiRect>(engine::Vec2{1000, 70});
  auto& caption = title.addComponent<engine::Text>("Sandbox: tap the coin, pause with the button", 34);
  caption.bold = true;

  engine::GameObject& pause = uiBox(world, "Pause", {1790, 1030}, {220, 80}, {0.96f, 0.85f, 0.55f, 1});
  pause.addComponent<engine::Button>();
  pause.addComponent<engine::Text>("Pause", 40, engine::Color{0.25f, 0.15f, 0.05f, 1});
  pause.addComponent<SandboxPause>();
}

}  // namespace content
