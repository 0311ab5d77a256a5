#pragma once
// One card: either an entry of the catalogue or one position of the player's deck.
#include <string>
#include <utility>

class Card {
 public:
  int id = 0;      // deck position (1-based) in a deck row; always 0 in a catalogue entry
  int gold = 0;    // battle gold to place the unit; 0 means free
  int number = 0;  // catalogue position + 1; picks the picture and identifies the entry
  int delay = 0;   // cooldown class of the battle button
  int price = 0;   // coins in the card shop; 0 means unlocked by progress
  std::string name;

  Card() = default;
  Card(std::string name, int gold, int number, int delay)
      : gold(gold), number(number), delay(delay), name(std::move(name)) {}
  Card(std::string name, int gold, int number, int delay, int price)
      : gold(gold), number(number), delay(delay), price(price), name(std::move(name)) {}

  friend bool operator==(const Card&, const Card&) = default;
};
