#pragma once
// The key-value settings store, persisted as JSON in the player's data folder (settings.json).
// A damaged file is set aside (settings.json.bad) and the store starts empty; nothing else is lost.
// The store is read from the file once and kept in memory; each change writes it whole.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::settings {

bool hasKey(const std::string& key);
int getInt(const std::string& key, int fallback = 0);
std::string getString(const std::string& key, const std::string& fallback = {});
void setInt(const std::string& key, int value);
void setString(const std::string& key, const std::string& value);
void deleteKey(const std::string& key);
// Writes the store to disk (setters also save, unless the value is the one held already); with a
// files::WriteBehind, on its writer thread.
void save();
// Forgets what is in memory so the next access reads the file again (after the data folder moved).
void reload();
// A count that moves whenever a setting may have changed: a set, a removal or a reload, in any
// context of the process. What is worked out from settings every frame need only be worked out
// again when it has moved.
std::uint64_t changes();

}  // namespace engine::settings
