#include "platform/frame_services.h"

#include <algorithm>

#include "platform/context.h"

namespace engine {

bool FrameServices::add(FrameService service) {
  if (has(service.name)) return false;
  services_.push_back(std::move(service));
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
  for (std::size_t i = 0; i < services_.size(); ++i)
    if (const std::function<void(World&)>& f = services_[i].pump) f(world);
}

bool FrameServices::holdGameTime() const {
  return std::any_of(services_.begin(), services_.end(),
                     [](const FrameService& s) { return s.holdsGameTime && s.holdsGameTime(); });
}

FrameServices& frameServices() { return context().get<FrameServices>(); }

}  // namespace engine
