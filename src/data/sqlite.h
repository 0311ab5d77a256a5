#pragma once
// Access to the progress database "mydatabase.sqlite" (tables Player, Card, Shop).
//
// One connection is kept open with its prepared statements, but every operation first looks at the
// file on disk: when it has been replaced (the cloud restore renames a new file over it) or has moved,
// the connection is reopened, so each operation still sees the file as it is now. The file runs with
// a write-ahead log and normal syncing: a write costs no fsync, and a kill at any moment leaves the
// old content or the new, never a mix. Whoever copies the file's bytes elsewhere calls checkpoint()
// first; whoever replaces the file calls release() first.
//
// Each file is checked once when it is opened; a file that fails the check is never written to.
// Readers raise SQLiteError to their caller; writers never fail towards the caller and leave one log
// line instead (and count the failure, see failedWrites()). Every value reaches SQL as a bound
// parameter.
#include <functional>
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
  // Adds `amount` (negative to spend) to the stored total in one statement, saturating at the ends of
  // a 32-bit integer; logs as SetCoin does.
  static void AddCoin(int amount);
  // True when the statement ran (even if it matched no row), false when it failed.
  static bool SetSlot(int slot);
  // Rewrites deck row `id` (1-based) with the catalogue entry `card`.
  static void chooseCard(int id, const Card& card);
  static void upLevel(int level, int card);
  // Marks `name` (a card name, "Slot 1" or "Slot 2") bought, adding its Shop row when it has none.
  static void buyItem(const std::string& name);

  // The whole check of a saved game before a game or a run starts on it: the file opens, passes an
  // integrity check, has the three tables with the columns the readers take, and a readable progress
  // row. Returns the problem in a few words, or nothing when the file is fine. Writes nothing.
  static std::optional<std::string> checkFile(const std::string& path);
  // The file the operations use (picked, and on a phone's first run laid out, when first asked).
  static std::string path();

  // Moves everything the write-ahead log holds into the file itself, so that its bytes alone are
  // the whole saved game. Throws SQLiteError when that fails.
  static void checkpoint();
  // Closes the kept connection (after a checkpoint), so that the file can be replaced.
  static void release();

  // Writes that failed since the start of the process (each also logged).
  static int failedWrites();
  // Called after each failed write with the number of failures so far; the game tells the player
  // once. Returns the previous listener.
  using WriteFailureListener = std::function<void(int failures)>;
  static WriteFailureListener setWriteFailureListener(WriteFailureListener listener);

 private:
  // The file an operation will work on: where it is and the URI that opens it.
  struct Connection {
    std::string path;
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

  // The file and the failed writes of this run, kept in the services context.
  struct State {
    std::string _path;
    std::optional<Connection> _con;
    int _failedWrites = 0;
    WriteFailureListener _onWriteFailed;
  };
  static State& state();
};
