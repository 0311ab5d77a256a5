/*
 * One pass tracks bracket depth before nlohmann's parser sees the text.
 */
#include "platform/json_text.h"

#include <stdexcept>
#include <string>

namespace engine {

nlohmann::json parseJson(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    // Brackets within strings add no depth, and an escaped quote does not end the string.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth)
        throw std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels");
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer leaves depth at 0; the parser reports it.
      --depth;
    }
  }
  return nlohmann::json::parse(text);
}

}  // namespace engine
