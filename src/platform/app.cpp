#include "platform/app.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

#include <sys/stat.h>

#include "platform/context.h"
#include "platform/files.h"
#include "platform/log.h"

namespace engine::app {
namespace {
struct State {
  RuntimePlatform platform = RuntimePlatform::Desktop;
  std::string dataPath;
  std::string persistentPath;
  std::string packagePath;
  int targetFrameRate = 60;
};

State& state() { return context().get<State>(); }

// The lock files this process holds, closed (and so unlocked) when the context goes.
struct OwnedFolders {
  std::vector<int> locks;
  OwnedFolders() = default;
  OwnedFolders(const OwnedFolders&) = delete;
  OwnedFolders& operator=(const OwnedFolders&) = delete;
  ~OwnedFolders() {
    for (int fd : locks) ::close(fd);
  }
};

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

int targetFrameRate() { return state().targetFrameRate; }
// A rate of 0 or less leaves the choice to the window (its default).
void setTargetFrameRate(int framesPerSecond) {
  state().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 60;
}

void setDataPath(std::string path) { state().dataPath = std::move(path); }
void setPersistentDataPath(std::string path) { state().persistentPath = std::move(path); }
void setPackagePath(std::string path) { state().packagePath = std::move(path); }

bool layOutDataFolder(std::string* problem) {
  const std::string target = dataPath() + "/StreamingAssets/mydatabase.sqlite";
  auto fail = [&](const std::string& why) {
    log("Cannot prepare the data folder: " + why);
    if (problem) *problem = why;
    return false;
  };
  // Whatever is at the path already is the player's: a save that is a dangling link (a drive that
  // is not mounted), a FIFO or a device is reported, never replaced by a fresh database.
  std::error_code ec;
  const auto link = std::filesystem::symlink_status(target, ec);
  if (!ec && link.type() != std::filesystem::file_type::not_found) {
    const auto file = std::filesystem::status(target, ec);
    if (!ec && file.type() == std::filesystem::file_type::regular) return true;
    if (link.type() == std::filesystem::file_type::symlink &&
        (ec || file.type() == std::filesystem::file_type::not_found))
      return fail(target + " is a link to nothing");
    return fail(target + " is not a regular file");
  }
  const std::string source = packagePath() + "/mydatabase.sqlite";
  try {
    files::writeNew(target, files::readBytes(source));
    return true;
  } catch (const files::FileError& e) {
    return fail(e.what());
  }
}

bool ownDataFolder(const std::string& folder, std::string* problem) {
  auto fail = [&](const std::string& why) {
    if (problem) *problem = why;
    return false;
  };
  try {
    files::makeDirectories(folder);
  } catch (const files::FileError& e) {
    return fail(e.what());
  }
  const std::string path = folder + "/critterlanes.lock";
  // Never through a link: the lock file is ours, and opening it must not create or touch anything else.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return fail("cannot open " + path + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(path + " is not a regular file");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return fail("another critterlanes is playing on it");
    return fail("cannot lock " + path + ": " + std::strerror(why));
  }
  context().get<OwnedFolders>().locks.push_back(fd);
  return true;
}

std::string fileStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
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
