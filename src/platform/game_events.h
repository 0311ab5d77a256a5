#pragma once
// What happens in the game, told to whoever listens: the headless runners' traces, tests. The game
// never depends on a listener; without one an event costs one test of a function object.
//
// An event is a name, the game time it happened at and an ordered list of key/value fields, values
// being integers, numbers, texts or lists of texts. The names in use, with their fields in order:
//
//   round   round                                  a round of monsters has started
//   spawn   source, round, template, lane, x      a monster was created ("wave", "witch", "puddle"...)
//   place   card, cell                             a unit was placed on a cell
//   death   template                               a monster (template name) or unit (card name) died
//   pickup  kind, amount                           a gold or coin drop was collected
//   win                                            the battle is won
//   lose                                           the battle is lost
//   scene   name, pressable                        a scene was opened (the world says so)
//   board   name, text, pressable                  a board or panel was shown (the world says so)
//   loading direction, method                      the way into the loading scene
//   cloud   op, status                             a cloud save or restore has answered
//   toast   text                                   a toast was shown
//
// Emitting (from a component, `now()` being the step's game time):
//
//   GameEvents::emit(now(), "spawn", {{"source", "wave"}, {"round", round}, {"lane", 3}, {"x", 7.5}});
//
// Code without a world at hand (the toast, the cloud save) emits without a time; the event gets the
// time of the clock the runner installed (0 without one).
// Listening (one process-wide listener; setListener returns the previous one so it can be put back,
// and GameEventCapture does that for a scope):
//
//   GameEvents::setListener([](const GameEvent& e) { std::puts(GameEvents::jsonLine(e).c_str()); });
//
// jsonLine gives {"event":name,"t":t, then the fields in order}, numbers rounded to 1/1000 so that a
// trace reads the same on every build.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

struct GameEventField {
  using Value = std::variant<std::int64_t, double, std::string, std::vector<std::string>>;

  GameEventField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  GameEventField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  GameEventField(std::string k, std::string_view v) : key(std::move(k)), value(std::string(v)) {}
  GameEventField(std::string k, std::vector<std::string> v) : key(std::move(k)), value(std::move(v)) {}
  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  GameEventField(std::string k, T v) : key(std::move(k)), value(static_cast<std::int64_t>(v)) {}
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  GameEventField(std::string k, T v) : key(std::move(k)), value(static_cast<double>(v)) {}

  std::string key;
  Value value;
};

struct GameEvent {
  std::string name;
  double t = 0;  // game seconds
  std::vector<GameEventField> fields;

  // The field called `key`, or null.
  const GameEventField::Value* find(std::string_view key) const;
  // The field as an integer / number / text; nothing when absent or of another kind (an integer
  // field also reads as a number).
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<std::string> text(std::string_view key) const;
  std::optional<std::vector<std::string>> texts(std::string_view key) const;
};

class GameEvents {
 public:
  using Listener = std::function<void(const GameEvent&)>;

  // Installs the listener (an empty one silences events); returns the previous one.
  static Listener setListener(Listener listener);
  static bool listening();
  static void emit(double t, std::string_view name, std::initializer_list<GameEventField> fields = {});
  static void emit(double t, std::string_view name, std::vector<GameEventField> fields);
  // At the time the clock says.
  static void emit(std::string_view name, std::vector<GameEventField> fields = {});

  // The time of events emitted without one; an empty clock reads 0. Returns the previous clock.
  using Clock = std::function<double()>;
  static Clock setClock(Clock clock);

  // One line of JSON for the trace.
  static std::string jsonLine(const GameEvent& event);
};

// Collects every event while alive and restores the previous listener afterwards. For tests.
class GameEventCapture {
 public:
  GameEventCapture();
  ~GameEventCapture();
  GameEventCapture(const GameEventCapture&) = delete;
  GameEventCapture& operator=(const GameEventCapture&) = delete;

  const std::vector<GameEvent>& events() const { return events_; }
  // The events called `name`, in order.
  std::vector<GameEvent> named(std::string_view name) const;
  void clear() { events_.clear(); }

 private:
  std::vector<GameEvent> events_;
  GameEvents::Listener previous_;
};

}  // namespace engine
