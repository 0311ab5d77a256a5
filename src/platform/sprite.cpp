/*
 * Interns parameter names in one table shared by the process, and does the part of Animator's work
 * that its inline near slots cannot.
 */
#include "platform/sprite.h"

#include "platform/names.h"

namespace engine {

namespace {
detail::NameTable& params() {
  static detail::NameTable t("");
  return t;
}
}  // namespace

AnimParam::AnimParam(std::string_view name) {
  const auto [id, stored] = params().intern(name);
  id_ = id;
  name_ = stored;
}

std::optional<AnimParam> AnimParam::find(std::string_view name) {
  const auto found = params().find(name);
  if (!found) return std::nullopt;
  return AnimParam(found->first, found->second);
}

void Animator::setFar(AnimParam param, bool value) {
  // setBool has already searched the first near_ entries.
  for (std::size_t i = near_; i < ids_.size(); ++i)
    if (ids_[i] == param.id()) {
      params_[i].second = value;
      return;
    }
  // Both lists grow together, so one index serves both. Near slot i mirrors params_[i]; a seventh
  // parameter lives in the lists alone.
  params_.emplace_back(param.name(), value);
  ids_.push_back(param.id());
  if (near_ < kNear) {
    nearIds_[near_] = param.id();
    nearValues_[near_] = value;
    ++near_;
  }
}

bool Animator::getBool(const std::string& name) const {
  const std::optional<AnimParam> param = AnimParam::find(name);
  return param && getBool(*param);
}

}  // namespace engine
