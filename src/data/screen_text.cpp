/*
 * Looks up screen texts in a table kept in the engine context. Each lookup compares that table's
 * language with the selected one, so a change takes effect at the next call.
 */
#include "data/screen_text.h"

#include <exception>
#include <optional>

#include "platform/context.h"
#include "platform/localization.h"
#include "platform/log.h"

namespace {
// The table of the language last asked for, loaded again when the language changes.
struct ScreenTextState {
  std::optional<engine::localization::StringTable> cached;
};

const engine::localization::StringTable& table() {
  std::optional<engine::localization::StringTable>& cached = engine::context().get<ScreenTextState>().cached;
  const std::string language = engine::localization::selectedLanguage();
  // If loading raises, cached keeps its old value and the next call tries again.
  if (!cached || cached->language() != language)
    cached = engine::localization::loadTable(ScreenText::Table, language);
  return *cached;
}
}  // namespace

std::string ScreenText::get(std::string_view key) { return table().getEntry(key); }

std::string ScreenText::getOr(std::string_view key, std::string_view fallback) {
  try {
    return get(key);
  } catch (const std::exception& e) {
    engine::log(std::string("Screen text: ") + e.what());
    return std::string(fallback);
  }
}

std::string ScreenText::fill(std::string text, std::string_view value) {
  constexpr std::string_view hole = "{0}";
  // Searching resumes after the inserted value, so a value containing "{0}" is not expanded again
  // and the loop ends.
  for (std::size_t at = text.find(hole); at != std::string::npos; at = text.find(hole, at + value.size()))
    text.replace(at, hole.size(), value);
  return text;
}
