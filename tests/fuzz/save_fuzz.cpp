// Any bytes as the saved game: the whole check, the readers and the writers answer with an error or a
// value and never crash.
#include <cstdint>
#include <exception>

#include "data/sqlite.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto save = fuzz::scratch() / "data" / "StreamingAssets" / "mydatabase.sqlite";
  SQLite::release();
  std::filesystem::remove(save.string() + "-wal");
  std::filesystem::remove(save.string() + "-shm");
  fuzz::writeFile(save, data, size);
  (void)SQLite::checkFile(save.string());
  try {
    SQLite::getPlayer();
  } catch (const SQLiteError&) {
  }
  try {
    SQLite::getCard();
  } catch (const SQLiteError&) {
  }
  try {
    SQLite::getShop();
  } catch (const SQLiteError&) {
  }
  SQLite::SetCoin(10);
  SQLite::upLevel(2, 2);
  return 0;
}
