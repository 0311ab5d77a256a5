/*
 * Getters and setters all go through values(), which reads the JSON file on a context's first
 * access and answers from memory after that. A setter that alters something moves the change
 * count, edits the object and hands the whole text to files::writeSoon. The loaded store belongs
 * to the context, while the count is shared by the whole process.
 */
#include "platform/settings.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/context.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace engine::settings {
namespace {
struct Store {
  bool loaded = false;
  nlohmann::json values = nlohmann::json::object();
};

Store& store() { return context().get<Store>(); }

std::atomic<std::uint64_t> changeCount{0};
void changed() { changeCount.fetch_add(1, std::memory_order_relaxed); }

std::string filePath() { return app::dataPath() + "/settings.json"; }

nlohmann::json& values() {
  Store& s = store();
  if (!s.loaded) {
    // Set before the read, so a damaged file is tried and set aside once; later calls find the
    // empty object.
    s.loaded = true;
    changed();
    s.values = nlohmann::json::object();
    const std::string path = filePath();
    if (files::exists(path)) {
      try {
        auto parsed = parseJson(files::readText(path));
        // The lookups by key need an object at the top: a file holding [1, 2] parses, yet takes
        // the same path as a damaged one.
        if (!parsed.is_object()) throw std::runtime_error("not an object");
        s.values = std::move(parsed);
      } catch (const std::exception& e) {
        log("Settings file " + path + " is damaged (" + e.what() + "); kept as settings.json.bad");
        files::setAside(path);
      }
    }
  }
  return s.values;
}
}  // namespace

bool hasKey(const std::string& key) { return values().contains(key); }

int getInt(const std::string& key, int fallback) {
  auto& v = values();
  auto it = v.find(key);
  // A value of another type counts as absent: a stored "7" or 7.5 gives the fallback.
  if (it == v.end() || !it->is_number_integer()) return fallback;
  return it->get<int>();
}

std::string getString(const std::string& key, const std::string& fallback) {
  auto& v = values();
  auto it = v.find(key);
  if (it == v.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

// A value set to what the store already holds writes nothing.
void setInt(const std::string& key, int value) {
  auto& v = values();
  if (auto it = v.find(key); it != v.end() && it->is_number_integer() && it->get<int>() == value) return;
  changed();
  v[key] = value;
  save();
}

void setString(const std::string& key, const std::string& value) {
  auto& v = values();
  if (auto it = v.find(key); it != v.end() && it->is_string() && it->get<std::string>() == value) return;
  changed();
  v[key] = value;
  save();
}

void deleteKey(const std::string& key) {
  changed();
  values().erase(key);
  save();
}

void save() {
  try {
    const std::string text = values().dump();
    files::writeSoon(filePath(), std::vector<std::uint8_t>(text.begin(), text.end()),
                     "Cannot save settings: ");
  } catch (const std::exception& e) {
    // dump() throws on a string that is not valid UTF-8; the new value then stays in memory and
    // the setter returns normally.
    log(std::string("Cannot save settings: ") + e.what());
  }
}

void reload() {
  changed();
  store().loaded = false;
}

std::uint64_t changes() { return changeCount.load(std::memory_order_relaxed); }

}  // namespace engine::settings
