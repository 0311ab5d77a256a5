// Any bytes as gameservices.json, the desktop's achievements and best scores: every report and
// query answers, a damaged or too deeply nested file is set aside, and the file written back is
// small and well formed.
#include <cstdint>

#include "fuzz_support.h"
#include "platform/facilities/game_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::scratch();
  const std::string path = engine::DesktopGameServices::filePath();
  engine::files::remove(path + ".bad");
  fuzz::writeFile(path, data, size);
  engine::DesktopGameServices services;
  services.loadScores("board", {}, [](const engine::LeaderboardScoreData&) {});
  services.reportProgress("sun", 100, [](bool) {});
  services.reportScore(120, "board", [](bool) {});
  services.reportScore(-5, "", [](bool) {});
  services.loadScores("board", {}, [](const engine::LeaderboardScoreData&) {});
  while (services.pumpCompletions() > 0) {
  }
  return 0;
}
