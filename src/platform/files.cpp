#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/log.h"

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

// The writer thread of a WriteBehind and what waits for it. Process-wide, not in the context: the
// thread may outlive any one context, and touches nothing but files and this state.
struct Behind {
  struct Job {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::string failure;
  };
  std::mutex mutex;
  std::condition_variable work;  // a job was handed over, or the writer is to stop
  std::condition_variable idle;  // a job was done
  std::deque<std::shared_ptr<const Job>> queue;
  std::shared_ptr<const Job> writing;  // the job on the writer thread now
  std::vector<std::string> failures;   // to be logged on the caller's thread
  std::thread thread;
  bool active = false;
  bool stopping = false;

  // A process that ends without ending its WriteBehind (exit() on the way) still writes what it
  // handed over.
  ~Behind() {
    if (thread.joinable()) stop();
  }

  // Ends the writer thread once its queue is empty.
  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    work.notify_all();
    thread.join();
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      work.wait(lock, [&] { return stopping || !queue.empty(); });
      if (queue.empty()) return;
      writing = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      std::string problem;
      try {
        writeReplacing(writing->path, writing->bytes, true);
      } catch (const std::exception& e) {
        problem = writing->failure + e.what();
      }
      lock.lock();
      writing.reset();
      if (!problem.empty()) failures.push_back(std::move(problem));
      idle.notify_all();
    }
  }

  // Waits until the writer has nothing left; returns what failed meanwhile, for the caller to log.
  std::vector<std::string> drain() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [&] { return queue.empty() && !writing; });
    return std::exchange(failures, {});
  }

  // The newest job handed over for `path` and not yet written, if any.
  std::shared_ptr<const Job> pending(const std::string& path) {
    std::lock_guard lock(mutex);
    for (auto it = queue.rbegin(); it != queue.rend(); ++it)
      if ((*it)->path == path) return *it;
    if (writing && writing->path == path) return writing;
    return nullptr;
  }
};

Behind& behind() {
  static Behind b;
  return b;
}

void tell(const std::vector<std::string>& failures) {
  for (const std::string& f : failures) log(f);
}

// What another operation does first, so that it never overtakes a write handed over.
void waitForWriter() { tell(behind().drain()); }
}  // namespace

WriteBehind::WriteBehind() {
  Behind& b = behind();
  std::lock_guard lock(b.mutex);
  if (b.active) throw std::logic_error("one WriteBehind at a time");
  b.active = true;
  b.stopping = false;
  b.thread = std::thread([&b] { b.run(); });
}

WriteBehind::~WriteBehind() {
  Behind& b = behind();
  b.stop();
  std::vector<std::string> failures;
  {
    std::lock_guard lock(b.mutex);
    b.active = false;
    failures = std::exchange(b.failures, {});
  }
  tell(failures);
}

void writeSoon(const std::string& path, std::vector<std::uint8_t> bytes, std::string failure) {
  Behind& b = behind();
  std::unique_lock lock(b.mutex);
  if (!b.active) {
    lock.unlock();
    writeBytes(path, bytes);
    return;
  }
  std::vector<std::string> failures = std::exchange(b.failures, {});
  lock.unlock();
  tell(failures);
  // What writeReplacing refuses at once is refused here at once too; the writer checks again.
  fs::path target(path);
  if (target.has_parent_path()) makeDirectories(target.parent_path().string());
  if (const std::string what = notAFile(path); !what.empty())
    throw FileError("refusing to write " + path + ": it is " + what + ", not a regular file");
  auto job = std::make_shared<const Behind::Job>(Behind::Job{path, std::move(bytes), std::move(failure)});
  lock.lock();
  // Bytes still waiting for the same name are never written: the newest replace them in the queue.
  for (auto& queued : b.queue) {
    if (queued->path == path) {
      queued = std::move(job);
      return;
    }
  }
  b.queue.push_back(std::move(job));
  lock.unlock();
  b.work.notify_one();
}

void flush() { waitForWriter(); }

bool exists(const std::string& path) {
  if (behind().pending(path)) return true;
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
  if (const auto job = behind().pending(path)) {
    if (job->bytes.size() > limit)
      throw FileError("cannot read " + path + ": " + std::to_string(job->bytes.size()) +
                      " bytes, more than the " + std::to_string(limit) + " it may hold");
    return job->bytes;
  }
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
  waitForWriter();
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
  waitForWriter();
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
  waitForWriter();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string bad = path + ".bad";
  if (!notAFile(bad).empty()) return false;
  return ::rename(path.c_str(), bad.c_str()) == 0;
}

void remove(const std::string& path) {
  waitForWriter();
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace engine::files
