#pragma once
// Tags as small interned ids. The name stays the public face (setTag("Enemy"), compareTag("Enemy"));
// underneath every object carries the id of its tag, and the world keeps one live list per id, so
// per-step code can count or find the objects of a tag without looking at every object.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Tag {
 public:
  // The tag of every new object.
  static constexpr const char* kUntagged = "Untagged";

  Tag() : Tag(untagged()) {}
  // Interns the name on first use; the same name always gives the same id within a run.
  explicit Tag(std::string_view name);

  // The tag of that name if any object or code has used it yet (looking it up never interns).
  static std::optional<Tag> find(std::string_view name);
  static Tag untagged();

  std::uint32_t id() const { return id_; }
  const std::string& name() const { return *name_; }
  bool operator==(const Tag& o) const { return id_ == o.id_; }

 private:
  Tag(std::uint32_t id, const std::string* name) : id_(id), name_(name) {}
  std::uint32_t id_;
  const std::string* name_;  // interned, lives as long as the process
};

}  // namespace engine
