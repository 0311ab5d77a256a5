#include "platform/app.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/files.h"
#include "platform/log.h"

namespace engine::app {
namespace {
struct State {
  RuntimePlatform platform = RuntimePlatform::Desktop;
  std::string dataPath;
  std::string persistentPath;
  std::string packagePath;
};

State& state() {
  static State s;
  return s;
}

std::string defaultUserFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/critterlanes";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/critterlanes";
  return (std::filesystem::temp_directory_path() / "critterlanes").string();
}
}  // namespace

RuntimePlatform platform() { return state().platform; }
void setPlatform(RuntimePlatform p) { state().platform = p; }

std::string dataPath() {
  if (state().dataPath.empty()) state().dataPath = defaultUserFolder();
  return state().dataPath;
}

std::string persistentDataPath() {
  if (state().persistentPath.empty()) return dataPath();
  return state().persistentPath;
}

std::string packagePath() {
  if (state().packagePath.empty()) {
    if (const char* env = std::getenv("CRITTER_ASSETS"); env && *env) return env;
    return CRITTER_ASSET_DIR;
  }
  return state().packagePath;
}

void setDataPath(std::string path) { state().dataPath = std::move(path); }
void setPersistentDataPath(std::string path) { state().persistentPath = std::move(path); }
void setPackagePath(std::string path) { state().packagePath = std::move(path); }

bool layOutDataFolder() {
  const std::string target = dataPath() + "/StreamingAssets/mydatabase.sqlite";
  if (files::exists(target)) return true;
  const std::string source = packagePath() + "/mydatabase.sqlite";
  try {
    files::writeNew(target, files::readBytes(source));
    return true;
  } catch (const files::FileError& e) {
    log(std::string("Cannot prepare the data folder: ") + e.what());
    return false;
  }
}

std::string localDateTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // A locale the environment names but the machine lacks: the plain one.
  }
  out << std::put_time(&local, "%x %X");
  return out.str();
}

}  // namespace engine::app
