#pragma once
// The live world: every scene object, game time, physics, the scene manager and the run's random
// generator. One world per run (or per test); components reach it through their object.
//
// One fixed step (0.02 s of game time) runs, in order:
//   1. pending creations (repeated until no new ones appear);
//   2. fixedUpdate of every enabled component of every active object, in creation order;
//   3. physics: moving bodies advance by velocity x step, overlaps are recomputed on the new places;
//   4. trigger reports: exits, then enters, then stays, each sorted by receiver then partner;
//   5. the destruction flush (exit reports to partners first), then a requested scene change.
// A frame runs pending creations, update() of every enabled component, then the flush.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/template.h"

namespace engine {

class Button;
class Physics;

class World {
 public:
  static constexpr float kFixedDelta = 0.02f;
  // A frame never feeds more than this much real time into the accumulator.
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;

  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects
  // An empty object; world position `pos` (or local to `parent` when localToParent is set).
  GameObject& createObject(std::string name, GameObject* parent = nullptr, Vec2 pos = {},
                           bool localToParent = true);
  // Builds the template's tree at a world position and rotation, optionally under a parent. The
  // caller may set fields on the result; creations run later.
  GameObject& instantiate(const TemplateRef& t, Vec2 pos, float rotationDeg = 0,
                          GameObject* parent = nullptr);
  // Marks the object and its subtree; it is removed at the next flush (or, with a delay, at the
  // first fixed step whose game time reaches now + delay).
  void destroy(GameObject& object, float delaySeconds = 0);
  void destroy(const ObjectRef& object, float delaySeconds = 0);

  // First active object with that name, in creation order. Objects marked for destruction are
  // still found until the flush.
  GameObject* find(std::string_view name) const;
  // By tag, from the world's live list of that tag (no scan of the world): active objects in
  // creation order, objects marked for destruction included until the flush.
  GameObject* findWithTag(std::string_view tag) const;
  GameObject* findWithTag(Tag tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(Tag tag) const;
  // How many objects carry the tag now, leaving out those marked for destruction (and, unless
  // includeInactive, those not active in the hierarchy).
  int countWithTag(Tag tag, bool includeInactive = false) const;
  // Every object carrying the tag, active or not, leaving out those marked for destruction, in
  // creation order. `f` must not create objects or change tags.
  template <class F>
  void forEachWithTag(Tag tag, F&& f) const {
    if (const auto* list = taggedWith(tag))
      for (std::size_t i = 0; i < list->size(); ++i)
        if (GameObject* o = (*list)[i]; !o->destroyed_) f(*o);
  }
  // Every live object in creation order (the backend draws from this).
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& o : order_)
      if (o && !o->destroyed_) f(*o);
  }

  // --- time
  float time() const { return static_cast<float>(static_cast<double>(steps_) * kFixedDelta); }
  double timeExact() const { return static_cast<double>(steps_) * kFixedDelta; }
  std::int64_t fixedSteps() const { return steps_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // One rendered frame of `realDelta` seconds: whole fixed steps from the accumulator, then the frame.
  void advance(double realDelta);
  // Exactly one fixed step, whatever the time scale (the headless runner and tests use it).
  void step();
  // The frame part alone: creations, update(), flush.
  void frame();
  // Real seconds the frame being run stands for (what advance() was given; 0 in a bare frame()).
  // Clocks that must go on while game time stands still, such as an advert's countdown, use it.
  double frameSeconds() const { return frameSeconds_; }

  // --- input
  // A press at a world point: among the colliders under it whose object takes presses (a pointer
  // hook or a Button), the topmost (by sprite order, then creation) gets onPointerDown on its
  // enabled components and its buttons pressed. Returns whether something took it.
  bool pointerDown(Vec2 worldPoint);
  // A click on a canvas button, delivered like a press in the world: its handlers run as part of
  // the world's work, so removals and scene changes they ask for wait for the flush that follows.
  bool press(Button& button);
  // A press delivered to this object as if the pointer had come down on it: its pointer hooks run
  // and its buttons are pressed. Returns whether the object takes presses at all.
  bool pressObject(GameObject& object);
  // Whether a press on the object would do something now: it is active, and has a usable button
  // or a pointer hook.
  static bool pressable(const GameObject& object);
  // The names of the objects that take presses now, in creation order and each once; only those in
  // the subtree of `under` when given.
  std::vector<std::string> pressableNames(const GameObject* under = nullptr) const;
  // A name for an object that comes and goes: `kind` and a running number of its own in the open
  // scene ("gold.17"), so that a recorded press replays on the same object. Numbers start at 1 in
  // every scene.
  std::string numberedName(std::string_view kind);
  // The first object of that name that takes presses now, or null.
  GameObject* findPressable(std::string_view name) const;
  // Told of the object each press reached (a canvas button, or what the pointer came down on), for
  // whoever records a session. Returns the previous observer.
  using PressObserver = std::function<void(GameObject&)>;
  PressObserver setPressObserver(PressObserver observer);
  // Any other input handler (a key, the window's close), run like a press: removals and scene
  // changes it asks for wait for the flush that follows. Returns what the handler returns.
  bool handleInput(const std::function<bool()>& handler);
  // The object whose button the keyboard or a gamepad has focused (input.h moves it); none until an
  // arrow key is pressed, and none again once the object is gone.
  GameObject* focusedObject() const { return focus_.get(); }
  void setFocusedObject(GameObject* object) { focus_ = object; }

  // --- scenes
  void registerScene(std::string name, std::function<void(World&)> build);
  bool hasScene(std::string_view name) const;
  // Opens a scene at once: every object not kept is destroyed, the scene is built, then creations
  // run in build order. Throws std::invalid_argument for an unknown name.
  void openScene(std::string_view name);
  // Opens it at the end of the current step or frame (at once when called outside both).
  void loadScene(std::string_view name);
  const std::string& sceneName() const { return scene_; }
  // The object (and its subtree) survives scene changes.
  void keepAcrossScenes(GameObject& object);

  // --- services
  Random& random() { return random_; }
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  // Which physics layers meet (all do unless told otherwise).
  void setLayersMeet(int a, int b, bool meet);
  bool layersMeet(int a, int b) const;
  // One-shot sounds asked for since the backend last took them.
  std::vector<std::string> takeOneShots();
  void queueOneShot(std::string clip) { oneShots_.push_back(std::move(clip)); }

  // Where a person's pointer rests, canvas and world (the window sets it; headless runs leave it
  // off). Only what is drawn reads it, such as the highlight of the cell under the pointer.
  struct Pointer {
    bool on = false;
    Vec2 canvas{};
    Vec2 world{};
  };
  Pointer pointer;

  // Brings the physics up to date with the transforms now (pointer tests before the first step).
  void syncPhysics();

  // Engine internals used by handles and components.
  // What handles into this world read.
  const detail::HandleTable& handles() const { return handles_; }
  void componentStateChanged(Component& c);
  void objectActivated(GameObject& o);
  // An object was set active: a panel that is now visible is told to the event channel.
  void objectShown(GameObject& o);
  // The object's tag changed from `old` (GameObject::setTag calls it).
  void retag(GameObject& o, Tag old);
  // The physics must look at the object's colliders again at the next sync.
  void physicsChanged(GameObject& o);
  // The object's layer changed, or a component of it that takes stay reports joined or set a stay
  // filter: the kept stay reports are made anew (unless the object is in no pair yet).
  void reportFiltersChanged(const GameObject& o);

 private:
  friend class GameObject;
  friend class Physics;
  struct Slot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
  };
  struct Delayed {
    double due;
    ObjectRef object;
  };

  GameObject& makeObject(std::string name);
  void registerComponent(Component& c);
  void runCreations();
  void schedule(Component& c);
  void mark(GameObject& o);
  void flush();
  void removeObject(GameObject& o);
  void deliverPress(GameObject& o);
  // The object's list of components was added to: its handles read the new one.
  void componentsMoved(GameObject& o);

  std::vector<Slot> slots_;
  detail::HandleTable handles_;  // beside slots_, one entry per slot
  std::vector<std::uint32_t> freeSlots_;
  std::vector<GameObject*> order_;  // live objects in creation order (holes compacted at flush)
  // Per tag id, the objects carrying it, in creation order (until their removal at the flush).
  std::vector<std::vector<GameObject*>> tagged_;
  const std::vector<GameObject*>* taggedWith(Tag tag) const;
  std::vector<Component*> pendingCreate_;
  std::vector<Component*> fixedList_;
  std::vector<Component*> frameList_;
  std::vector<Delayed> delayed_;
  std::vector<GameObject*> marked_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t nextColliderId_ = 1;
  std::int64_t steps_ = 0;
  double accumulator_ = 0;
  double frameSeconds_ = 0;
  float timeScale_ = 1;
  int depth_ = 0;  // > 0 while inside a step or frame
  bool orderDirty_ = false;
  Random random_;
  Camera camera_;
  std::unique_ptr<Physics> physics_;
  std::uint32_t layerMask_[32];
  std::map<std::string, std::function<void(World&)>, std::less<>> scenes_;
  std::string scene_;
  std::string pendingScene_;
  std::vector<std::string> oneShots_;
  std::map<std::string, int, std::less<>> numbered_;  // the last running number of each kind
  PressObserver pressObserver_;
  Ref<GameObject> focus_;
};

inline float Component::now() const { return owner_->world().time(); }
inline Random& Component::random() const { return owner_->world().random(); }

}  // namespace engine
