// Bytes as they might come back from the cloud: the check that decides whether they may replace the
// local save must answer, and answer the same way twice.
#include <cstdint>
#include <cstdlib>

#include <span>

#include "data/database_check.h"
#include "data/sqlite.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto candidate = fuzz::scratch() / "cloud" / "mydatabase.sqlite";
  std::filesystem::remove(candidate.string() + "-wal");
  std::filesystem::remove(candidate.string() + "-shm");
  fuzz::writeFile(candidate, data, size);
  const auto first = SQLite::checkFile(candidate.string());
  const auto second = SQLite::checkFile(candidate.string());
  if (first.has_value() != second.has_value()) std::abort();
  // The same bytes checked in memory, as the restore checks them before anything is written.
  const std::span<const std::uint8_t> bytes(data, size);
  if (checkGameDatabase(bytes).has_value() != checkGameDatabase(bytes).has_value()) std::abort();
  // A copy that passes holds the progress the load's conflict rule compares.
  if (!checkGameDatabase(bytes) && !progressOf(bytes)) std::abort();
  return 0;
}
