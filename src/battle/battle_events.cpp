/*
 * Hands each battle event to at most one listener, which lives in the engine's context, and turns
 * events into lines of JSON. An emit with nobody listening does nothing. Setting a listener
 * returns the one it replaces, so temporary listeners such as the capture can stack, provided they
 * are taken down in reverse order.
 */
#include "battle/battle_events.h"

#include "platform/context.h"
#include "platform/text.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

struct ListenerState {
  BattleEvents::Listener listener;
};
BattleEvents::Listener& listener() { return engine::context().get<ListenerState>().listener; }

// Game times are multiples of 0.02 and offsets of 0.5; a thousandth keeps both exact in the text
// while hiding the float noise of positions.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

// The first field with the key wins. The pointer leads into `fields`, so it lasts only while the
// event lives and its fields stay unchanged.
const BattleEventField::Value* BattleEvent::find(std::string_view key) const {
  for (const auto& f : fields)
    if (f.key == key) return &f.value;
  return nullptr;
}

// Strict about the stored type: a field holding the double 3.0 gives nothing here, though number()
// would return it.
std::optional<std::int64_t> BattleEvent::integer(std::string_view key) const {
  const auto* v = find(key);
  if (const auto* i = v ? std::get_if<std::int64_t>(v) : nullptr) return *i;
  return std::nullopt;
}

std::optional<double> BattleEvent::number(std::string_view key) const {
  const auto* v = find(key);
  if (!v) return std::nullopt;
  if (const auto* d = std::get_if<double>(v)) return *d;
  // Whole numbers are accepted too, so a reader need not know which of the two the sender stored.
  if (const auto* i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
  return std::nullopt;
}

std::optional<std::string> BattleEvent::text(std::string_view key) const {
  const auto* v = find(key);
  if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
  return std::nullopt;
}

// An empty listener switches events off; a caller that is only borrowing the place must pass the
// returned one back later.
BattleEvents::Listener BattleEvents::setListener(Listener l) {
  Listener previous = std::move(listener());
  listener() = std::move(l);
  return previous;
}

bool BattleEvents::listening() { return static_cast<bool>(listener()); }

void BattleEvents::emit(double t, std::string_view name, std::initializer_list<BattleEventField> fields) {
  // Tested before the list is copied into a vector, so an event nobody hears costs little; the
  // overload below tests again because it can be called directly.
  if (!listening()) return;
  emit(t, name, std::vector<BattleEventField>(fields));
}

void BattleEvents::emit(double t, std::string_view name, std::vector<BattleEventField> fields) {
  if (!listening()) return;
  // A listener that swaps itself out while running must not destroy the function being called.
  Listener current = listener();
  current(BattleEvent{std::string(name), t, std::move(fields)});
}

// Keys keep the order event, t, then the fields as sent. Doubles are rounded, so 1.23456 is
// written as 1.235, while integers stay exact. A field keyed "event" or "t" would overwrite the
// heading value.
std::string BattleEvents::jsonLine(const BattleEvent& event) {
  nlohmann::ordered_json line;
  line["event"] = event.name;
  line["t"] = rounded(event.t);
  for (const auto& f : event.fields) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, double>) {
            line[f.key] = rounded(v);
          } else if constexpr (std::is_same_v<V, std::string>) {
            // Log lines carry file names and texts from outside; JSON takes only valid UTF-8.
            line[f.key] = engine::text::escapeInvalidUtf8(v);
          } else {
            line[f.key] = v;
          }
        },
        f.value);
  }
  return line.dump();
}

// The listener holds `this`, and the earlier listener hears nothing until the capture ends. Of two
// nested captures the later must go first, or the destroyed one's listener would be put back.
BattleEventCapture::BattleEventCapture()
    : previous_(BattleEvents::setListener([this](const BattleEvent& e) { events_.push_back(e); })) {}

BattleEventCapture::~BattleEventCapture() { BattleEvents::setListener(std::move(previous_)); }

// Returns copies in the order the events were emitted, so they outlive the capture.
std::vector<BattleEvent> BattleEventCapture::named(std::string_view name) const {
  std::vector<BattleEvent> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}
