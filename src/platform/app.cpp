#include "platform/app.h"

#include <cstdlib>
#include <filesystem>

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
// `relative` from the folder of the running program (bin/ of the build tree or of an install);
// relative to the working folder when the program cannot be found.
std::string besideExecutable(const char* relative) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return relative;
  return (exe.parent_path() / relative).lexically_normal().string();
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
    return besideExecutable(CRITTER_ASSET_RELATIVE);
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

}  // namespace engine::app
