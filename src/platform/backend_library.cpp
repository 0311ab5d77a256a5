#include "platform/backend_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {
// The folder of the backend's libraries, from the folder of the running program (bin/ of the build
// tree or of an install), or CRITTER_BACKEND_DIR when set.
std::string libraryFolder() {
  if (const char* env = std::getenv("CRITTER_BACKEND_DIR"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return CRITTER_BACKEND_RELATIVE;
  return (exe.parent_path() / CRITTER_BACKEND_RELATIVE).lexically_normal().string();
}

template <typename Table>
const Table& open(const char* file, const char* entry) {
  const std::string path = libraryFolder() + "/" + file;
  // Never closed: the libraries' own exit handlers run when the program ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    throw std::runtime_error("cannot open the presentation library " + path + ": " + (why ? why : "unknown"));
  }
  using Entry = const Table* (*)();
  auto* found = reinterpret_cast<Entry>(dlsym(handle, entry));
  const Table* table = found ? found() : nullptr;
  if (!table) throw std::runtime_error("the presentation library " + path + " has no " + entry);
  return *table;
}
}  // namespace

const PictureBackend& pictureBackend() {
  static const PictureBackend& table = open<PictureBackend>(CRITTER_PICTURE_LIBRARY, kPictureBackendEntry);
  return table;
}

const WindowBackend& windowBackend() {
  static const WindowBackend& table = open<WindowBackend>(CRITTER_WINDOW_LIBRARY, kWindowBackendEntry);
  return table;
}

}  // namespace engine
