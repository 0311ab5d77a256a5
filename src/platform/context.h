#pragma once
// The process's services context: every piece of state that lives for the whole run rather than in
// one scene (the log sink, the toast, the game services, the advert network, the settings, the data
// folders, and the game's own counters, record cache, save file and loading destination) sits in one
// Context. The application owns one for the length of main(); a test makes a fresh one for its own
// length (ScopedContext) instead of resetting globals by hand. The static classes the game calls
// (PlayServices, Loading, SQLite, ...) are thin facades that read and write the current context.
//
// Adding state: declare a default-constructible struct next to the code that owns it and reach it
// through `engine::context().get<MyState>()`. It is made on first use in each context and destroyed
// with the context, in the reverse order of first use. No registration, and the platform does not
// need to know the type:
//
//   namespace { struct LoadingState { std::string directionScene = "Home"; }; }
//   std::string& Loading::destination() { return engine::context().get<LoadingState>().directionScene; }
//
// Everything here runs on the game thread. Worker threads (web requests) keep their own mailbox
// outside the context, since a request may outlive the context that started it.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Context {
 public:
  Context() = default;
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // This context's T, made on first use.
  template <class T>
  T& get() {
    const std::size_t i = slotOf<T>();
    if (i >= slots_.size()) slots_.resize(i + 1);
    Slot& s = slots_[i];
    if (!s.value) {
      s.value = std::shared_ptr<void>(std::make_shared<T>());
      order_.push_back(i);
    }
    return *static_cast<T*>(s.value.get());
  }

 private:
  struct Slot {
    std::shared_ptr<void> value;
  };
  static std::size_t nextSlot();
  template <class T>
  static std::size_t slotOf() {
    static const std::size_t slot = nextSlot();
    return slot;
  }

  std::vector<Slot> slots_;
  std::vector<std::size_t> order_;  // slots in the order their state was made
};

// The current context: the application's (or a test's) while one is installed, else one that lives
// as long as the process.
Context& context();

// Makes `c` current for the lifetime of the scope, then puts back the one before.
class ContextScope {
 public:
  explicit ContextScope(Context& c);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  Context* previous_;
};

// A fresh context, current for its own lifetime: what a test fixture holds instead of resetting the
// process's state by hand.
class ScopedContext {
 public:
  ScopedContext() : scope_(context_) {}
  Context& context() { return context_; }

 private:
  Context context_;
  ContextScope scope_;
};

}  // namespace engine
