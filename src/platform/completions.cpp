/*
 * Callbacks gather under a mutex and run, in delivery order, on whichever thread calls pump.
 */
#include "platform/completions.h"

#include <utility>

namespace engine {

void CompletionQueue::deliver(std::function<void()> completion) {
  std::lock_guard lock(mutex_);
  completions_.push_back(std::move(completion));
}

int CompletionQueue::pump() {
  std::deque<std::function<void()>> ready;
  {
    // Swapped out so callbacks run unlocked: one that calls deliver would otherwise deadlock.
    std::lock_guard lock(mutex_);
    ready.swap(completions_);
  }
  for (auto& completion : ready) completion();
  return static_cast<int>(ready.size());
}

int CompletionQueue::pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(completions_.size());
}

}  // namespace engine
