#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::files {
namespace fs = std::filesystem;

namespace {
// Pushes what was written to the file (or the folder's list of names) to the disk; false when the
// system says it could not.
bool syncToDisk(const fs::path& path, bool folder) {
  const int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_WRONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError("cannot read " + path);
  return bytes;
}

std::string readText(const std::string& path) {
  auto bytes = readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void makeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw FileError("cannot create folder " + path + ": " + ec.message());
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  fs::path target(path);
  if (target.has_parent_path()) makeDirectories(target.parent_path().string());
  fs::path temp = target;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("cannot write " + temp.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw FileError("cannot write " + temp.string());
  }
  std::error_code ec;
  // On the disk before the rename, so that a crash leaves the old file or the new one whole.
  if (!syncToDisk(temp, false)) {
    fs::remove(temp, ec);
    throw FileError("cannot write " + temp.string());
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw FileError("cannot replace " + path);
  }
  // The rename itself lasts once the folder is on the disk; a folder that cannot be synced (some
  // file systems refuse) leaves the file replaced all the same.
  syncToDisk(target.has_parent_path() ? target.parent_path() : fs::path("."), true);
}

void writeText(const std::string& path, const std::string& text) {
  writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void writeChecked(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError("cannot write " + path + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      throw FileError("cannot write " + path + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) throw FileError("cannot write " + path + ": " + std::strerror(errno));
}

bool writeNew(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (exists(path)) return false;
  writeBytes(path, bytes);
  return true;
}

void remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace engine::files
