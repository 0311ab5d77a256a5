#pragma once
// String tables by name for the selected language, read from
// packagePath()/localization/<language>/<Table>.json (one flat JSON object of key -> text).
//
// The language is the settings value "language", else the system locale (LC_ALL, LC_MESSAGES, LANG),
// else "en"; a choice is only taken when the package offers that language.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::localization {

// A table that cannot be loaded, or a key that a table does not hold.
struct LocalizationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr const char* LanguageKey = "language";
constexpr const char* DefaultLanguage = "en";

class StringTable {
 public:
  StringTable(std::string name, std::string language, std::map<std::string, std::string, std::less<>> entries)
      : name_(std::move(name)), language_(std::move(language)), entries_(std::move(entries)) {}

  // The text of `key`; raises LocalizationError when the table has no such entry.
  const std::string& getEntry(std::string_view key) const;
  bool contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  const std::string& name() const { return name_; }
  const std::string& language() const { return language_; }
  std::vector<std::string> keys() const;

 private:
  std::string name_;
  std::string language_;
  std::map<std::string, std::string, std::less<>> entries_;
};

// Languages the package offers (folders under localization/), sorted.
std::vector<std::string> availableLanguages();
// The language selected right now.
std::string selectedLanguage();
// Loads a table for the selected language / for a given language. Raises LocalizationError.
StringTable getTable(const std::string& name);
StringTable loadTable(const std::string& name, const std::string& language);

}  // namespace engine::localization
