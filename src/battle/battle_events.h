#pragma once
// What happens in a battle, told to whoever listens: the headless runner's trace, tests. The game
// never depends on a listener; without one an event costs one test of a function object.
//
// An event is a name, the game time it happened at and an ordered list of key/value fields, values
// being integers, numbers or texts. The names in use, with their fields in order:
//
//   round   round                                  a round of monsters has started
//   spawn   source, round, template, lane, x      a monster was created ("wave", "witch", "puddle"...)
//   place   card, cell                             a unit was placed on a cell
//   death   template                               a monster (template name) or unit (card name) died
//   pickup  kind, amount                           a gold or coin drop was collected
//   win                                            the battle is won
//   lose                                           the battle is lost
//
// Emitting (from a component, `now()` being the step's game time):
//
//   BattleEvents::emit(now(), "spawn", {{"source", "wave"}, {"round", round}, {"lane", 3}, {"x", 7.5}});
//
// Listening (one process-wide listener; setListener returns the previous one so it can be put back,
// and BattleEventCapture does that for a scope):
//
//   BattleEvents::setListener([](const BattleEvent& e) { std::puts(BattleEvents::jsonLine(e).c_str()); });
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

struct BattleEventField {
  using Value = std::variant<std::int64_t, double, std::string>;

  BattleEventField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  BattleEventField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  BattleEventField(std::string k, std::string_view v) : key(std::move(k)), value(std::string(v)) {}
  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  BattleEventField(std::string k, T v) : key(std::move(k)), value(static_cast<std::int64_t>(v)) {}
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  BattleEventField(std::string k, T v) : key(std::move(k)), value(static_cast<double>(v)) {}

  std::string key;
  Value value;
};

struct BattleEvent {
  std::string name;
  double t = 0;  // game seconds
  std::vector<BattleEventField> fields;

  // The field called `key`, or null.
  const BattleEventField::Value* find(std::string_view key) const;
  // The field as an integer / number / text; nothing when absent or of another kind (an integer
  // field also reads as a number).
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<std::string> text(std::string_view key) const;
};

class BattleEvents {
 public:
  using Listener = std::function<void(const BattleEvent&)>;

  // Installs the listener (an empty one silences events); returns the previous one.
  static Listener setListener(Listener listener);
  static bool listening();
  static void emit(double t, std::string_view name, std::initializer_list<BattleEventField> fields = {});
  static void emit(double t, std::string_view name, std::vector<BattleEventField> fields);

  // One line of JSON for the trace.
  static std::string jsonLine(const BattleEvent& event);
};

// Collects every event while alive and restores the previous listener afterwards. For tests.
class BattleEventCapture {
 public:
  BattleEventCapture();
  ~BattleEventCapture();
  BattleEventCapture(const BattleEventCapture&) = delete;
  BattleEventCapture& operator=(const BattleEventCapture&) = delete;

  const std::vector<BattleEvent>& events() const { return events_; }
  // The events called `name`, in order.
  std::vector<BattleEvent> named(std::string_view name) const;
  void clear() { events_.clear(); }

 private:
  std::vector<BattleEvent> events_;
  BattleEvents::Listener previous_;
};
