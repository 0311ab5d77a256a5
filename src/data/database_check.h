#pragma once
// Whether a block of bytes is a progress database the game can play on, before anything replaces
// the player's file with it (a restore from the cloud). Nothing is written anywhere: the bytes are
// opened read-only in memory.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Nothing when the bytes are a whole database (it opens, passes SQLite's integrity check, has the
// tables Player, Card and Shop with their columns in order, and a Player row that reads as the game
// reads it); otherwise one line saying what is wrong.
std::optional<std::string> checkGameDatabase(std::span<const std::uint8_t> bytes);
