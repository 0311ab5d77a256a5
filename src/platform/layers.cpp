/*
 * Keeps one process-wide list of names that define replaces once and the lookups then search or
 * index. Until then it holds just "Default", so count() is 1.
 */
#include "platform/layers.h"

#include <mutex>

namespace engine::layers {
namespace {
// Fixed once given (define): read without a lock afterwards.
std::vector<std::string>& table() {
  static std::vector<std::string> names{"Default"};
  return names;
}
bool& given() {
  static bool defined = false;
  return defined;
}
}  // namespace

void define(std::vector<std::string> names) {
  static std::mutex mutex;
  // Serialises define calls only: lookups take no lock, so define must return before other threads
  // read.
  const std::lock_guard lock(mutex);
  if (names.empty() || names.front() != "Default")
    throw std::logic_error("the first physics layer must be \"Default\"");
  if (names.size() > static_cast<std::size_t>(kMaxLayers))
    throw std::logic_error("more than " + std::to_string(kMaxLayers) + " physics layers");
  // Reached only by a list that passed both checks; a throw here or above leaves the table
  // unchanged.
  if (given()) {
    if (names != table()) throw std::logic_error("the physics layers were given already, with other names");
    return;
  }
  table() = std::move(names);
  given() = true;
}

int index(std::string_view n) {
  const auto& t = table();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == n) return static_cast<int>(i);
  throw std::invalid_argument("unknown physics layer \"" + std::string(n) + "\"" +
                              (given() ? "" : " (the game has not given its layers yet)"));
}

const std::string& name(int i) {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const std::string none;
  const auto& t = table();
  if (i < 0 || i >= static_cast<int>(t.size())) return none;
  return t[static_cast<size_t>(i)];
}

int count() { return static_cast<int>(table().size()); }

}  // namespace engine::layers
