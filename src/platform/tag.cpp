/*
 * Interns tag names in one table shared by the process, so tags compare by id alone.
 */
#include "platform/tag.h"

#include "platform/names.h"

namespace engine {

namespace {
detail::NameTable& table() {
  static detail::NameTable t(Tag::kUntagged);
  return t;
}
}  // namespace

Tag::Tag(std::string_view name) {
  const auto [id, stored] = table().intern(name);
  id_ = id;
  name_ = stored;
}

std::optional<Tag> Tag::find(std::string_view name) {
  const auto found = table().find(name);
  if (!found) return std::nullopt;
  return Tag(found->first, found->second);
}

Tag Tag::untagged() {
  // Id 0 relies on kUntagged, given to the table at construction, being its first entry.
  static const Tag u(0, &table().first());
  return u;
}

}  // namespace engine
