#include "platform/sprite.h"

namespace engine {

void Animator::setBool(const std::string& name, bool value) {
  for (auto& [n, v] : params_)
    if (n == name) {
      v = value;
      return;
    }
  params_.emplace_back(name, value);
}

bool Animator::getBool(const std::string& name) const {
  for (const auto& [n, v] : params_)
    if (n == name) return v;
  return false;
}

}  // namespace engine
