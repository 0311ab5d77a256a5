#pragma once
// Where a person's presses and keys go, in terms of the world alone (no window here): the window,
// the headless runner and the tests all deliver input through these functions.
//
// Presses: the topmost canvas object under the point that stops presses takes it (its button, or the
// nearest button above it, is pressed); otherwise the world's pointerDown at the same place.
// Keys: a key is a click on the button that binds it (Button::shortcuts), so it reaches that button
// only where a click at the button's centre would (a board over it takes the key as it takes the
// click). Failing that, the topmost KeyHandler that wants the key gets it.
// Closing the window: an active QuitGuard is asked instead (it shows a confirmation and calls
// requestQuit() when the person agrees); with none, the window closes at once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace engine {

// Key names are SDL's ("Escape", "Space", "1", "Return", "F11"); the right mouse button reads as
// this one, so "cancel what you were doing" can be bound like a key.
inline constexpr std::string_view kCancelKey = "Cancel";

// An object on the UI canvas (it or an ancestor has a UiRect), with the rect that places it: its own,
// else the nearest ancestor's.
struct CanvasItem {
  GameObject* object = nullptr;
  const UiRect* rect = nullptr;
};

// The UiRect that places `o` on the canvas, or null for a world object.
const UiRect* canvasRectOf(const GameObject& o);
// Active canvas objects from the bottom up: by rect order, then creation.
std::vector<CanvasItem> canvasItems(const World& world);
// The box an item covers on the canvas: its own rect, or its place with the size of the rect it
// inherits. {x, y} is the lower left corner.
struct CanvasBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
};
CanvasBox canvasBoxOf(const CanvasItem& item);

// The topmost canvas object under the point that stops a press: one with an enabled button or an
// enabled image that is a raycast target, inside its area. Null when the press falls through.
GameObject* canvasTargetAt(const World& world, Vec2 canvasPoint);

enum class PressOutcome { Canvas, World, Nothing };
// The one-shots of a press on a button: one that is used, and one that is not usable now.
inline constexpr std::string_view kButtonClip = "button";
inline constexpr std::string_view kRefusedClip = "refused";
// A press at a canvas point (and the same place in the world). A press on a canvas button plays
// kButtonClip, or kRefusedClip when the button is not usable.
PressOutcome press(World& world, Vec2 canvasPoint, Vec2 worldPoint);

// Focus: where the keyboard or a gamepad stands on a screen, for play without a pointer.
// Focusable is an active, enabled, usable button that a click at its centre would reach, so a board
// shown over a screen keeps the focus among its own buttons. An arrow key ("Up", "Down", "Left",
// "Right") that no button binds and no handler takes moves the focus to the nearest focusable button
// that way (the first arrow shows it on the button that Return presses, else the first in reading
// order); "Return" presses the focused button before any button that binds Return; a pointer press
// clears it.
// The focusable buttons' objects in reading order: top row first, then left to right.
std::vector<GameObject*> focusableObjects(const World& world);
// The focused object while it is still focusable, else null.
GameObject* focusedObject(const World& world);
// Moves (or first shows) the focus; `direction` is one of the arrow key names. Returns whether a
// button has the focus afterwards.
bool moveFocus(World& world, std::string_view direction);
// The canvas box the focus is drawn around, when something has it.
bool focusBox(const World& world, CanvasBox& box);

// Reacts to keys that no button binds (the battle bar's number keys, for example).
class KeyHandler : public Component {
 public:
  // Returns whether it took the key.
  std::function<bool(std::string_view key)> onKey;
};

// A key press; returns whether a button or a handler took it.
bool pressKey(World& world, std::string_view key);

// Stands between the window's close and the end of the game while it is active and enabled.
class QuitGuard : public Component {
 public:
  std::function<void()> onQuitRequested;
};

// The window was asked to close: returns true when the game may end now, false when an active guard
// was asked instead.
bool askToQuit(World& world);
// The person confirmed: the loop ends after this frame.
void requestQuit();
bool quitRequested();
void clearQuitRequest();

}  // namespace engine
