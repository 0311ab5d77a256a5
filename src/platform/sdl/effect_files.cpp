/*
 * Resolves a clip name to sound files on disk once, keeps the result in a map under the aliased
 * name, and chooses among those files at every play. Listing and picking both go through entry(),
 * so a clip's files and its last pick share one record.
 */
#include "platform/sdl/effect_files.h"

#include <array>
#include <utility>

#include "platform/files.h"

namespace engine::sdl {

namespace {
// More variants than this are not looked for.
constexpr int kMostVariants = 9;
}  // namespace

std::string_view EffectFiles::soundName(std::string_view clip) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 1> kAliases{{
      {"refused", "refuse"},
  }};
  for (const auto& [from, to] : kAliases)
    if (clip == from) return to;
  return clip;
}

EffectFiles::Entry& EffectFiles::entry(std::string_view clip) {
  const std::string_view name = soundName(clip);
  if (auto it = entries_.find(name); it != entries_.end()) return it->second;
  // Inserted before the disk is asked, so a clip without files is remembered as empty and not
  // searched for again.
  Entry& e = entries_[std::string(name)];
  if (folder_.empty() || name.empty()) return e;
  const std::string base = folder_ + "/" + std::string(name);
  if (files::exists(base + ".ogg")) {
    e.files.push_back(base + ".ogg");
    return e;
  }
  for (int k = 1; k <= kMostVariants; ++k) {
    std::string variant = base + "_" + std::to_string(k) + ".ogg";
    // The first gap ends the search: with _1 and _3 present, only _1 is found.
    if (!files::exists(variant)) break;
    e.files.push_back(std::move(variant));
  }
  return e;
}

const std::vector<std::string>& EffectFiles::files(std::string_view clip) { return entry(clip).files; }

std::string EffectFiles::pick(std::string_view clip) {
  Entry& e = entry(clip);
  if (e.files.empty()) return {};
  std::size_t next = 0;
  if (e.files.size() > 1) {
    // xorshift32; any of the others than the last one.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // SIZE_MAX in last means nothing has played yet. With 3 files and last = 1, others is 2: a
    // draw of 0 stays 0, a draw of 1 becomes 2.
    const std::size_t others = e.files.size() - (e.last < e.files.size() ? 1 : 0);
    next = state_ % others;
    if (e.last < e.files.size() && next >= e.last) ++next;
  }
  e.last = next;
  return e.files[next];
}

}  // namespace engine::sdl
