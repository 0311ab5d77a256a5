#pragma once
// Whether a progress database is one the game can play on: a block of bytes before anything replaces
// the player's file with it (a restore from the cloud), or an open database (SQLite::checkFile).
// Nothing is written anywhere: bytes are opened read-only in memory.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Nothing when the bytes are a whole database (it opens, passes SQLite's integrity check, has the
// tables Player, Card and Shop with their columns in order, and a Player row that reads as the game
// reads it); otherwise one line saying what is wrong.
std::optional<std::string> checkGameDatabase(std::span<const std::uint8_t> bytes);

// The same checks on a database already open.
struct sqlite3;
std::optional<std::string> checkGameDatabase(sqlite3* db);
