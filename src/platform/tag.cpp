#include "platform/tag.h"

#include <deque>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct Table {
  std::mutex mutex;
  std::deque<std::string> names;  // a deque never moves its elements: the names' addresses are stable
  std::map<std::string, std::uint32_t, std::less<>> ids;
  Table() {
    names.emplace_back(Tag::kUntagged);
    ids.emplace(names.back(), 0);
  }
};

Table& table() {
  static Table t;
  return t;
}
}  // namespace

Tag::Tag(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (auto it = t.ids.find(name); it != t.ids.end()) {
    id_ = it->second;
    name_ = &t.names[it->second];
    return;
  }
  id_ = static_cast<std::uint32_t>(t.names.size());
  t.names.emplace_back(name);
  name_ = &t.names.back();
  t.ids.emplace(*name_, id_);
}

std::optional<Tag> Tag::find(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(name);
  if (it == t.ids.end()) return std::nullopt;
  return Tag(it->second, &t.names[it->second]);
}

Tag Tag::untagged() {
  static const Tag u(0, &table().names.front());
  return u;
}

}  // namespace engine
