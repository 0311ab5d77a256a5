/*
 * Hands game events to one listener and turns them into JSON text. The listener and the clock live
 * in the current Context, so a fresh ScopedContext starts with neither and its changes leave the
 * outer context alone. Every emit ends in the overload taking a time and a vector, which builds
 * the GameEvent and calls the listener before returning.
 */
#include "platform/game_events.h"

#include "platform/context.h"
#include "platform/text.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

struct GameEventsState {
  GameEvents::Listener listener;
  GameEvents::Clock clock;
};

GameEvents::Listener& listener() { return context().get<GameEventsState>().listener; }
GameEvents::Clock& clock() { return context().get<GameEventsState>().clock; }

// Game times are multiples of 0.02 and offsets of 0.5; a thousandth keeps both exact in the text
// while hiding the float noise of positions.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

const GameEventField::Value* GameEvent::find(std::string_view key) const {
  // The first field wins when a key is repeated, whereas jsonLine keeps the last value.
  for (const auto& f : fields)
    if (f.key == key) return &f.value;
  return nullptr;
}

std::optional<std::int64_t> GameEvent::integer(std::string_view key) const {
  const auto* v = find(key);
  // The stored kind must match exactly: a field holding the double 3.0 gives nothing here.
  if (const auto* i = v ? std::get_if<std::int64_t>(v) : nullptr) return *i;
  return std::nullopt;
}

std::optional<double> GameEvent::number(std::string_view key) const {
  const auto* v = find(key);
  if (!v) return std::nullopt;
  if (const auto* d = std::get_if<double>(v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
  return std::nullopt;
}

std::optional<std::string> GameEvent::text(std::string_view key) const {
  const auto* v = find(key);
  if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return std::nullopt;
}

std::optional<std::vector<std::string>> GameEvent::texts(std::string_view key) const {
  const auto* v = find(key);
  if (const auto* s = v ? std::get_if<std::vector<std::string>>(v) : nullptr) return *s;
  return std::nullopt;
}

GameEvents::Listener GameEvents::setListener(Listener l) {
  Listener previous = std::move(listener());
  // A moved-from function has an unspecified state, so the slot must be assigned before anyone
  // tests or calls it.
  listener() = std::move(l);
  return previous;
}

bool GameEvents::listening() { return static_cast<bool>(listener()); }

void GameEvents::emit(double t, std::string_view name, std::initializer_list<GameEventField> fields) {
  if (!listening()) return;
  emit(t, name, std::vector<GameEventField>(fields));
}

void GameEvents::emit(double t, std::string_view name, std::vector<GameEventField> fields) {
  if (!listening()) return;
  // A listener that swaps itself out while running must not destroy the function being called.
  Listener current = listener();
  // The event lasts only for this call; a listener copies whatever it wants to keep.
  current(GameEvent{std::string(name), t, std::move(fields)});
}

void GameEvents::emit(std::string_view name, std::vector<GameEventField> fields) {
  // Tested here too, so that the clock is not called when nobody listens.
  if (!listening()) return;
  const Clock& c = clock();
  emit(c ? c() : 0.0, name, std::move(fields));
}

GameEvents::Clock GameEvents::setClock(Clock c) {
  Clock previous = std::move(clock());
  clock() = std::move(c);
  return previous;
}

std::string GameEvents::jsonLine(const GameEvent& event) {
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["t"] = rounded(event.t);
  // Assigning by key overwrites in place: a field keyed "t" would replace the time written above.
  for (const auto& f : event.fields) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, double>) {
            // The float 0.1f widens to about 0.1000000015 and comes out as 0.1.
            line[f.key] = rounded(v);
          } else if constexpr (std::is_same_v<V, std::string>) {
            // Log lines carry file names and texts from outside; JSON takes only valid UTF-8.
            line[f.key] = text::escapeInvalidUtf8(v);
          } else if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const auto& item : v) list.push_back(text::escapeInvalidUtf8(item));
            line[f.key] = std::move(list);
          } else {
            line[f.key] = v;
          }
        },
        f.value);
  }
  // Without an indent, dump gives a single line with no newline at its end; newlines inside texts
  // are escaped.
  return line.dump();
}

// The listener holds this object's address, which copying would not update. events_ is declared
// before previous_, so it exists before the listener is installed.
GameEventCapture::GameEventCapture()
    : previous_(GameEvents::setListener([this](const GameEvent& e) { events_.push_back(e); })) {}

// Nested captures must end in reverse order, each under the context it began in, or the wrong
// listener is put back.
GameEventCapture::~GameEventCapture() { GameEvents::setListener(std::move(previous_)); }

std::vector<GameEvent> GameEventCapture::named(std::string_view name) const {
  std::vector<GameEvent> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

}  // namespace engine
