#pragma once
// Templates: named, immutable recipes that build an object tree. Compare templates by pointer
// ("is this the template of the card X").
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

struct Template {
  std::string name;
  // Adds the components and children to a freshly made root object.
  std::function<void(GameObject&)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef makeTemplate(std::string name, std::function<void(GameObject&)> build) {
  return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

}  // namespace engine
