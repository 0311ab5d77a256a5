#pragma once
// Whether a progress database is one the game can play on: a block of bytes before anything replaces
// the player's file with it (a restore from the cloud), or an open database (SQLite::checkFile).
// Nothing is written anywhere: bytes are opened read-only in memory.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The most a copy from elsewhere (the cloud) may hold: the game's own file is a few pages.
inline constexpr std::size_t kCopyLimit = std::size_t{4} << 20;

// Nothing when the bytes are a whole database of the game's own; otherwise one line saying what is
// wrong. Checked in this order: no more than kCopyLimit bytes and exactly the pages its header
// counts; nothing in its schema but the game's three tables (no trigger, view or other table); then
// as an open database below.
std::optional<std::string> checkGameDatabase(std::span<const std::uint8_t> bytes);

// The progress a checked copy holds, as the conflict rule of a load compares it: the level first,
// then the cards, the slots and the coins.
struct SavedProgress {
  int level = 0, card = 0, slot = 0, coin = 0;
  friend auto operator<=>(const SavedProgress&, const SavedProgress&) = default;
};
std::optional<SavedProgress> progressOf(std::span<const std::uint8_t> bytes);

// On a database already open: it passes SQLite's integrity check, has the tables Player, Card and
// Shop with their columns in order, a Player row and Card rows that read as the game reads them.
struct sqlite3;
std::optional<std::string> checkGameDatabase(sqlite3* db);
