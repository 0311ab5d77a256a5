#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::files {
namespace fs = std::filesystem;

namespace {
// Pushes the folder's list of names to the disk; false when the system says it could not.
bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string why() { return std::strerror(errno); }

// Closes the descriptor when it goes.
struct Descriptor {
  int fd = -1;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  explicit Descriptor(int f) : fd(f) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const std::string& name) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileError("cannot write " + name + ": " + (n < 0 ? why() : "nothing written"));
    done += static_cast<std::size_t>(n);
  }
}

// The one way a kept file is written: a new temporary beside the target, made with O_EXCL (so a name
// planted there, a link above all, is never opened), filled, pushed to the disk and renamed into
// place. `replace` false puts it there only when the name is free, atomically.
void writeReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes, bool replace) {
  fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (target.has_parent_path()) makeDirectories(folder.string());
  if (const std::string what = notAFile(path); !what.empty())
    throw FileError("refusing to write " + path + ": it is " + what + ", not a regular file");
  struct stat old {};
  const bool existed = ::lstat(path.c_str(), &old) == 0;

  std::string temp = path + ".part-XXXXXX";
  Descriptor file(::mkostemp(temp.data(), O_CLOEXEC));
  if (file.fd < 0) throw FileError("cannot write " + path + ": " + why());
  auto discard = [&](const std::string& problem) {
    ::unlink(temp.c_str());
    throw FileError(problem);
  };
  try {
    // A file replaced keeps who may read it; a new one is readable as the old writer made it.
    ::fchmod(file.fd, existed ? (old.st_mode & 07777) : 0644);
    writeAll(file.fd, bytes.data(), bytes.size(), temp);
  } catch (const FileError& e) {
    discard(e.what());
  }
  // On the disk before the rename, so that a crash leaves the old file or the new one whole.
  if (::fsync(file.fd) != 0) discard("cannot write " + temp + ": " + why());
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) discard("cannot write " + temp + ": " + why());
  if (replace) {
    if (::rename(temp.c_str(), path.c_str()) != 0) discard("cannot replace " + path + ": " + why());
  } else {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
      const int error = errno;
      ::unlink(temp.c_str());
      if (error == EEXIST) throw FileError(path + " is already there");
      errno = error;
      throw FileError("cannot write " + path + ": " + why());
    }
  }
  // The rename itself lasts once the folder is on the disk; a folder that cannot be synced (some
  // file systems refuse) leaves the file replaced all the same.
  syncFolder(folder);
}
}  // namespace

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string notAFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISDIR(st.st_mode)) return "a folder";
  return "not a regular file";
}

std::vector<std::uint8_t> readBytes(const std::string& path, std::size_t limit) {
  // Opened without waiting, so that a FIFO planted under the name cannot hold the game up.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.fd < 0) throw FileError("cannot open " + path + ": " + why());
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) throw FileError("cannot read " + path + ": " + why());
  if (!S_ISREG(st.st_mode)) throw FileError("cannot read " + path + ": not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > limit)
    throw FileError("cannot read " + path + ": " + std::to_string(st.st_size) + " bytes, more than the " +
                    std::to_string(limit) + " it may hold");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  for (;;) {
    // A file that grows while it is read still stops at the limit.
    if (done == bytes.size()) {
      if (bytes.size() > limit)
        throw FileError("cannot read " + path + ": it is larger than " + std::to_string(limit) + " bytes");
      bytes.resize(std::min(limit + 1, bytes.size() + 4096));
    }
    const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError("cannot read " + path + ": " + why());
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > limit)
    throw FileError("cannot read " + path + ": it is larger than " + std::to_string(limit) + " bytes");
  bytes.resize(done);
  return bytes;
}

std::string readText(const std::string& path, std::size_t limit) {
  auto bytes = readBytes(path, limit);
  return std::string(bytes.begin(), bytes.end());
}

void makeDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw FileError("cannot create folder " + path + ": " + ec.message());
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  writeReplacing(path, bytes, true);
}

void writeText(const std::string& path, const std::string& text) {
  writeBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void writeChecked(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  Descriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (out.fd < 0) throw FileError("cannot write " + path + ": " + why());
  writeAll(out.fd, bytes.data(), bytes.size(), path);
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0) throw FileError("cannot write " + path + ": " + why());
}

bool writeNew(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return false;
  try {
    writeReplacing(path, bytes, false);
  } catch (const FileError&) {
    // Someone else put a file there in the meantime: theirs stays.
    if (::lstat(path.c_str(), &st) == 0) return false;
    throw;
  }
  return true;
}

bool setAside(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string bad = path + ".bad";
  if (!notAFile(bad).empty()) return false;
  return ::rename(path.c_str(), bad.c_str()) == 0;
}

void remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace engine::files
