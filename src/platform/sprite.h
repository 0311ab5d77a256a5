#pragma once
// Presentation state of scene objects. The engine only holds it; the SDL backend draws it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

// A picture at the object's transform. `picture` names an entry of the sprite map (a glyph or a
// drawn shape). Higher sorting orders are drawn on top; the battle also uses them to carry lanes.
class Sprite : public Component {
 public:
  Sprite() = default;
  explicit Sprite(std::string pic, int order = 0, Vec2 sz = {1, 1})
      : picture(std::move(pic)), sortingOrder(order), size(sz) {}

  std::string picture;
  Color color;
  int sortingOrder = 0;
  Vec2 size{1, 1};  // in world units before the transform's scale

  // Hints for the backend about what the game is doing with the object; the game never reads them.
  // Game time of the last hit the object took (below 0: none yet): it is drawn tinted for a moment.
  float hitAt = -1;
  // A flight the object is making in a straight line (a pickup on its way to its counter), drawn as
  // an arc from `from` to `to` (world units) that set off at game time `since`.
  struct Flight {
    bool on = false;
    Vec2 from{};
    Vec2 to{};
    float since = 0;
  };
  Flight flight;
};

// An animator parameter's name as a small interned id. Code that sets a parameter on every step
// makes the AnimParam once (a constant) and sets it by id; the names stay what the backend reads.
class AnimParam {
 public:
  explicit AnimParam(std::string_view name);
  // The parameter of that name if any code has used it yet (looking it up never interns).
  static std::optional<AnimParam> find(std::string_view name);
  std::uint32_t id() const { return id_; }
  const std::string& name() const { return *name_; }
  bool operator==(const AnimParam& o) const { return id_ == o.id_; }

 private:
  AnimParam(std::uint32_t id, const std::string* name) : id_(id), name_(name) {}
  std::uint32_t id_;
  const std::string* name_;  // interned, lives as long as the process
};

// Named boolean parameters and a playback speed; the backend picks a pose from them.
class Animator : public Component {
 public:
  // The scripts set a parameter on nearly every step, mostly to the value it has: the first few are
  // kept (id and value) inside the animator, so that this reads no other memory, and the named
  // list the backend reads is written only when a value changes.
  void setBool(AnimParam param, bool value) {
    const std::uint32_t id = param.id();
    for (std::size_t i = 0; i < near_; ++i)
      if (nearIds_[i] == id) {
        if (nearValues_[i] != value) {
          nearValues_[i] = value;
          params_[i].second = value;
        }
        return;
      }
    setFar(param, value);
  }
  bool getBool(AnimParam param) const {
    const std::uint32_t id = param.id();
    for (std::size_t i = 0; i < near_; ++i)
      if (nearIds_[i] == id) return nearValues_[i];
    for (std::size_t i = near_; i < ids_.size(); ++i)
      if (ids_[i] == id) return params_[i].second;
    return false;
  }
  void setBool(const std::string& name, bool value) { setBool(AnimParam(name), value); }
  bool getBool(const std::string& name) const;
  float speed = 1;
  // In the order they were first set.
  const std::vector<std::pair<std::string, bool>>& parameters() const { return params_; }

 private:
  // A parameter past the first kNear, or a new one.
  void setFar(AnimParam param, bool value);
  std::vector<std::pair<std::string, bool>> params_;
  std::vector<std::uint32_t> ids_;  // the parameters' ids, side by side with params_
  static constexpr std::size_t kNear = 6;
  std::uint8_t near_ = 0;  // how many of the first parameters are kept here too
  std::array<bool, kNear> nearValues_{};
  std::array<std::uint32_t, kNear> nearIds_{};
};

// The view of the world the backend draws: a 16:9 box centred on `center`.
struct Camera {
  Vec2 center{0, 0};
  float halfHeight = 5;
  Color background{0.45f, 0.7f, 0.35f, 1};
};

}  // namespace engine
