/*
 * Passes short messages to the Toast installed in the current context, with a DesktopToast made on
 * demand when there is none. The desktop one fixes each message's start and end as it is queued,
 * so finding the one to draw is only a comparison with the clock and nothing has to be updated in
 * between.
 */
#include "platform/toast.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/context.h"
#include "platform/game_events.h"
#include "platform/log.h"

namespace engine {

namespace {
struct ToastState {
  std::shared_ptr<Toast> toast;
};

std::shared_ptr<Toast>& installed() {
  std::shared_ptr<Toast>& t = context().get<ToastState>().toast;
  if (!t) t = std::make_shared<DesktopToast>();
  return t;
}

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Toast& toast() { return *installed(); }

std::shared_ptr<Toast> setToast(std::shared_ptr<Toast> t) {
  // Moving out empties the slot, so the next installed() call fills it with a desktop toast that
  // the assignment replaces at once.
  auto previous = std::move(installed());
  installed() = t ? std::move(t) : std::make_shared<DesktopToast>();
  return previous;
}

void showToast(const std::string& message) {
  Toast& t = toast();
  if (!t.hasActivity()) return;
  t.makeText(message, Toast::kLengthShort);
  GameEvents::emit("toast", {{"text", message}});
}

DesktopToast::DesktopToast(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadySeconds)) {}

double DesktopToast::seconds(int duration) { return duration == kLengthShort ? 2.0 : 3.5; }

void DesktopToast::makeText(const std::string& message, int duration) {
  const double now = clock_();
  // Two short toasts made at 10 s run from 10 to 12 and from 12 to 14.
  const double from = shown_.empty() ? now : std::max(now, shown_.back().until);
  shown_.push_back({message, duration, from, from + seconds(duration)});
  if (shown_.size() > kHistory) shown_.pop_front();
  // Headless runs have no window: the log is where such a message can still be read.
  log("Toast: " + message);
}

std::optional<ShownToast> DesktopToast::current() const {
  const double now = clock_();
  for (const auto& t : shown_)
    if (t.from <= now && now < t.until) return t;
  return std::nullopt;
}

std::optional<ShownToast> currentToast() {
  // Any other kind of Toast, such as the test double, gives the backend nothing to draw.
  if (const auto* desktop = dynamic_cast<const DesktopToast*>(&toast())) return desktop->current();
  return std::nullopt;
}

}  // namespace engine
