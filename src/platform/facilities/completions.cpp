#include "platform/facilities/completions.h"

#include <utility>

namespace engine {

void CompletionQueue::deliver(std::function<void()> completion) {
  std::lock_guard lock(mutex_);
  completions_.push_back(std::move(completion));
  count_.store(completions_.size(), std::memory_order_release);
}

int CompletionQueue::pump() {
  // Pumped once a frame and nearly always empty: a look at the count spares making a queue.
  if (count_.load(std::memory_order_acquire) == 0) return 0;
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(completions_);
    count_.store(0, std::memory_order_release);
  }
  for (auto& completion : ready) completion();
  return static_cast<int>(ready.size());
}

int CompletionQueue::pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(completions_.size());
}

}  // namespace engine
