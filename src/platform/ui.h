#pragma once
// User-interface state. UI objects live on a 1920 x 1080 canvas (origin bottom left, y up): an
// object with a UiRect is drawn there, centred on its position, instead of in the world.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;

class UiRect : public Component {
 public:
  UiRect() = default;
  explicit UiRect(Vec2 sz, int ord = 0) : size(sz), order(ord) {}
  Vec2 size{100, 100};
  int order = 0;  // drawn above lower orders; ties by creation
  bool contains(Vec2 canvasPoint) const;
};

class Button : public Component {
 public:
  // A button that is not usable ignores presses (and is drawn greyed).
  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  // Presses refused because it was not usable (the backend shows a refusal when this grows).
  int refused = 0;
  // Keys that press it as a click would (SDL key names: "Escape", "Space", "1"); see input.h.
  std::vector<std::string> shortcuts;
  void addListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  // What a click does; returns whether the handlers ran.
  bool press();
};

// Marks a board or panel that the game shows and hides as a whole (a win board, an error board). The
// world tells the event channel each time one is shown, with its caption and what it offers to press.
class Panel : public Component {};

class Image : public Component {
 public:
  Image() = default;
  explicit Image(std::string pic, Color c = {}) : picture(std::move(pic)), color(c) {}
  std::string picture;
  Color color;
  // Presses on an image without a button stop here rather than reaching the field below.
  bool raycastTarget = true;
  float fillAmount() const { return fill_; }
  void setFillAmount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

 private:
  float fill_ = 1;
};

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string t, int size = 36, Color c = {}) : text(std::move(t)), fontSize(size), color(c) {}
  std::string text;
  int fontSize = 36;
  Color color;
  bool bold = false;
  // A rim around the letters, in canvas units (0: none), so a number reads over any picture.
  float outline = 0;
  Color outlineColor{0, 0, 0, 1};
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  void setValue(float v) { value_ = std::clamp(v, minValue, maxValue); }

 private:
  float value_ = 0;
};

// A source of sound: a looping clip (music) and one-shot effects. The backend plays what it says.
class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool playing() const { return playing_; }
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void playOneShot(const std::string& clipName);

 private:
  bool playing_ = false;
};

}  // namespace engine
