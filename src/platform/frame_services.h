#pragma once
// The services a world calls once a frame, before its components' updates: whatever keeps work of
// its own between frames (answers of a network, a page over the game) registers here. The world
// knows none of them by name; it pumps them in the order they were registered and lets game time
// run only while none of them holds it.
//
// The registry belongs to the services context (context.h): a test's fresh context starts empty.
// Registration is append-only; a name is registered once.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

struct FrameService {
  std::string name;
  // Runs the service's work of this frame in `world` (answers queued since the last frame, ...).
  std::function<void(World&)> pump;
  // True while the service holds game time (a full-screen page covers the game); may be empty.
  std::function<bool()> holdsGameTime;
};

class FrameServices {
 public:
  // Appends `service` after those registered before; false (and nothing added) when its name is
  // already registered.
  bool add(FrameService service);
  bool has(std::string_view name) const;
  // The names, in registration order.
  std::vector<std::string> names() const;

  // Pumps every service in registration order. A service registered while pumping is pumped in the
  // same round, after the others.
  void pump(World& world);
  // True when any service holds game time.
  bool holdGameTime() const;

 private:
  // A deque: a service registered while another pumps leaves the running one where it is.
  std::deque<FrameService> services_;
  // What a frame calls, in registration order: the services' pumps and game-time holds that are
  // set, pointing into services_ (which never moves an element), so that the frame walks a plain
  // list instead of every service.
  std::vector<const std::function<void(World&)>*> pumps_;
  std::vector<const std::function<bool()>*> holds_;
};

// The current context's registry.
FrameServices& frameServices();

}  // namespace engine
