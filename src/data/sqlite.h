#pragma once
// Access to the progress database "mydatabase.sqlite" (tables Player, Card, Shop). No cache and no
// connection kept between calls: every operation opens the file, runs one statement and closes it, so
// each read sees a file that the cloud save has just replaced.
//
// Readers raise SQLiteError to their caller; writers never fail towards the caller and leave one log
// line instead. Every value reaches SQL as a bound parameter.
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "data/card.h"
#include "data/player.h"
#include "data/shop.h"

struct SQLiteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SQLite {
 public:
  // Every row of a table in stored order.
  static std::vector<Player> getPlayer();
  static std::vector<Card> getCard();
  static std::vector<Shop> getShop();

  static void chooseLevel(int currentLevel);
  // Stores the new coin total (not a difference).
  static void SetCoin(int coin);
  // True when the statement ran (even if it matched no row), false when it failed.
  static bool SetSlot(int slot);
  // Rewrites deck row `id` (1-based) with the catalogue entry `card`.
  static void chooseCard(int id, const Card& card);
  static void upLevel(int level, int card);
  // Marks `name` (a card name, "Slot 1" or "Slot 2") bought, adding its Shop row when it has none.
  static void buyItem(const std::string& name);

  // The full path of the database file, picked as every operation picks it (on Android the packaged
  // file is copied out first when none is there yet). Empty when it cannot be prepared.
  static std::string databasePath();

 private:
  // A connection that is not open yet: the URI of the file it will open.
  struct Connection {
    std::string uri;
  };

  // Picks the file (copying the packaged one out on Android first) and prepares a new connection.
  // Failures are logged here and surface as the failure of the operation that called it.
  static void Connect();
  static const Connection& connection();
  // Runs one statement with its values bound in order (?1, ?2, ...) and logs how it went.
  using Value = std::variant<int, std::string>;
  static bool write(const char* sql, const std::vector<Value>& values, const char* okLine,
                    const char* errorPrefix);

  inline static std::string _path;
  inline static std::optional<Connection> _con;
};
