/*
 * Keeps the callbacks a frame runs: add stores each service once and lists its set callbacks
 * apart, and pump and holdGameTime walk those lists in registration order.
 */
#include "platform/frame_services.h"

#include <algorithm>

#include "platform/context.h"

namespace engine {

bool FrameServices::add(FrameService service) {
  if (has(service.name)) return false;
  const FrameService& added = services_.emplace_back(std::move(service));
  // Only callbacks that are set get listed, so the frame calls them without a test; calling an
  // empty std::function would throw.
  if (added.pump) pumps_.push_back(&added.pump);
  if (added.holdsGameTime) holds_.push_back(&added.holdsGameTime);
  return true;
}

bool FrameServices::has(std::string_view name) const {
  return std::any_of(services_.begin(), services_.end(),
                     [&](const FrameService& s) { return s.name == name; });
}

std::vector<std::string> FrameServices::names() const {
  std::vector<std::string> out;
  for (const FrameService& s : services_) out.push_back(s.name);
  return out;
}

void FrameServices::pump(World& world) {
  // By index: a pump may register another service.
  for (std::size_t i = 0; i < pumps_.size(); ++i) (*pumps_[i])(world);
}

bool FrameServices::holdGameTime() const {
  // Stops at the first service that holds, so those after it are not asked in that call.
  return std::any_of(holds_.begin(), holds_.end(), [](const std::function<bool()>* h) { return (*h)(); });
}

FrameServices& frameServices() { return context().get<FrameServices>(); }

}  // namespace engine
