#pragma once
// JSON as the game reads it from files that people and other programs can edit: nested no deeper
// than a few dozen levels (a deeper file is damaged, whatever it parses to), so that nothing read
// from disk can take the stack when it is walked, printed or freed.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

inline constexpr int kJsonDepthLimit = 64;

// Parses `text`; throws nlohmann::json::exception for bad JSON and std::runtime_error for JSON
// nested deeper than `maxDepth` (arrays and objects, counted before anything is built).
nlohmann::json parseJson(std::string_view text, int maxDepth = kJsonDepthLimit);

}  // namespace engine
