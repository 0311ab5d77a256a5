#include "platform/context.h"

namespace engine {
namespace {
Context*& installed() {
  static Context* current = nullptr;
  return current;
}
}  // namespace

Context::~Context() {
  // The reverse of the order of making, as with function statics.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) slots_[*it].value.reset();
}

std::size_t Context::nextSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Context& context() {
  if (Context* c = installed()) return *c;
  static Context process;
  return process;
}

ContextScope::ContextScope(Context& c) : previous_(installed()) { installed() = &c; }
ContextScope::~ContextScope() { installed() = previous_; }

}  // namespace engine
