#pragma once
// One bought item: a priced card, or "Slot 1" / "Slot 2".
#include <string>
#include <utility>

class Shop {
 public:
  int id = 0;
  std::string name;
  bool buying = false;  // true once bought

  Shop() = default;
  Shop(int id, std::string name, bool buying) : id(id), name(std::move(name)), buying(buying) {}

  friend bool operator==(const Shop&, const Shop&) = default;
};
