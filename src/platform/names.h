#pragma once
// Interned names: a table that gives each distinct name a small id, the same one for the whole run.
// Tags and animator parameters are each one such table; code that sets or compares them on every
// step holds the id and compares numbers, while the name stays what people read and write.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::detail {

class NameTable {
 public:
  // Id 0 is `first`.
  explicit NameTable(std::string_view first) { intern(first); }
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // The name's id and its stored copy, made on first use.
  std::pair<std::uint32_t, const std::string*> intern(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = ids_.find(name); it != ids_.end()) return {it->second, &names_[it->second]};
    const auto id = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(name);
    ids_.emplace(names_.back(), id);
    return {id, &names_.back()};
  }
  // The same, for a name already met; nothing for one that never was (looking never interns).
  std::optional<std::pair<std::uint32_t, const std::string*>> find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = ids_.find(name);
    if (it == ids_.end()) return std::nullopt;
    return std::make_pair(it->second, &names_[it->second]);
  }
  const std::string& first() const { return names_.front(); }

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> names_;  // a deque never moves its elements: the names' addresses are stable
  std::map<std::string, std::uint32_t, std::less<>> ids_;
};

}  // namespace engine::detail
