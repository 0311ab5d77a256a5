/*
 * Turns a table name into a path under the package's localization folder and reads that JSON file
 * into a StringTable. The language comes from the settings or the environment, and is checked
 * against the folders that exist. Nothing is cached: each load reads the file again, so a table
 * already loaded keeps its language when the setting changes.
 */
#include "platform/localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/settings.h"

namespace engine::localization {
namespace {
std::string folder() { return app::packagePath() + "/localization"; }

// A language code must be a plain folder name: no separators or dots can walk out of the package.
bool isCode(std::string_view code) {
  return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// "fr_FR.UTF-8@euro" -> "fr"; "C" and "POSIX" name no language.
std::string localeLanguage(std::string_view locale) {
  // With no separator, find_first_of gives npos and the whole name is kept. The region is dropped,
  // so "pt_BR" asks for a folder "pt".
  const auto end = locale.find_first_of("_.@");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  if (code == "c" || code == "posix") return {};
  return code;
}

bool offered(const std::string& code) {
  // Checked before the path is built, since the code may come from settings or the environment.
  if (!isCode(code)) return false;
  std::error_code ec;
  return std::filesystem::is_directory(folder() + "/" + code, ec);
}
}  // namespace

const std::string& StringTable::getEntry(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    throw LocalizationError("no entry \"" + std::string(key) + "\" in table " + name_ + " (" + language_ +
                            ")");
  }
  // The reference points into this table, so it must not outlive it.
  return it->second;
}

std::vector<std::string> StringTable::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [key, text] : entries_) out.push_back(key);
  return out;
}

std::vector<std::string> availableLanguages() {
  std::vector<std::string> out;
  std::error_code ec;
  // If the folder cannot be opened, ec takes the error and the loop runs zero times, giving an
  // empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder(), ec)) {
    std::error_code typeError;
    if (entry.is_directory(typeError)) out.push_back(entry.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string selectedLanguage() {
  if (std::string chosen = settings::getString(LanguageKey); offered(chosen)) return chosen;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    // The first variable that is set decides, as for any program; an unoffered language falls back.
    const std::string code = localeLanguage(value);
    // With LC_ALL=C and LANG=fr_FR, "C" gives an empty code, which is not offered, so the result
    // is "en" and LANG is not consulted.
    if (offered(code)) return code;
    break;
  }
  return DefaultLanguage;
}

StringTable getTable(const std::string& name) { return loadTable(name, selectedLanguage()); }

StringTable loadTable(const std::string& name, const std::string& language) {
  if (!isCode(name) || !isCode(language)) {
    throw LocalizationError("bad table name " + name + " (" + language + ")");
  }
  const std::string path = folder() + "/" + language + "/" + name + ".json";
  nlohmann::json json;
  try {
    json = parseJson(files::readText(path));
  } catch (const std::exception& e) {
    // File and parse errors are rethrown as LocalizationError, so callers have one type to catch.
    throw LocalizationError("table " + name + " (" + language + ") is unavailable: " + e.what());
  }
  // Needed because items() also walks arrays: ["a"] would otherwise load as key "0".
  if (!json.is_object()) throw LocalizationError("table " + name + " (" + language + ") is not an object");
  std::map<std::string, std::string, std::less<>> entries;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      throw LocalizationError("entry \"" + key + "\" of table " + name + " (" + language + ") is not text");
    }
    entries.emplace(key, value.get<std::string>());
  }
  return StringTable(name, language, std::move(entries));
}

}  // namespace engine::localization
