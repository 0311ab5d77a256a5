#pragma once
// Completions of outside-world operations (game services, saved games), queued from any thread and
// run only when the game thread pumps them, once per frame. A completion never runs inside the call
// that started its operation, and one queued by a completion waits for the next pump.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class CompletionQueue {
 public:
  // Callable from any thread.
  void deliver(std::function<void()> completion);
  // Runs the completions queued before this call; returns how many ran. Game thread only.
  int pump();
  int pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> completions_;
  std::atomic<std::size_t> count_{0};  // completions_.size(), readable without the lock
};

}  // namespace engine
