#pragma once
// Whole-file access. Failures are reported as exceptions (FileError) so that callers decide.
//
// Every file the game keeps is written by writeBytes (or writeNew): a fresh temporary made beside
// the target (never through a name someone else left there), pushed to the disk, then renamed over
// the target. A target that is not a regular file (a link, a FIFO, a device, a folder) is refused,
// never followed or replaced. Reads take regular files only and at most a given number of bytes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::files {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The most any file the game reads may hold unless the reader says otherwise: far beyond a saved
// game, a settings file or a text table, far below what would hurt.
inline constexpr std::size_t kReadLimit = std::size_t{16} << 20;

// True for a regular file (through links, as a reader opening it would see it).
bool exists(const std::string& path);
// The whole file. Throws for anything but a regular file, and for one of more than `limit` bytes.
std::vector<std::uint8_t> readBytes(const std::string& path, std::size_t limit = kReadLimit);
std::string readText(const std::string& path, std::size_t limit = kReadLimit);
// Writes a temporary file in the same folder, pushes it to the disk, then renames it over the old one,
// so a crash leaves the old file or the new one, never half a file. Refuses a target that is there
// and is not a regular file.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);
// Writes straight to `path`, which may also be a device or a pipe (standard output's /dev/stdout),
// checking every write and the close: a full disk is an error, never a silently empty file.
void writeChecked(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Writes only when nothing exists at `path` yet (not even a link to nothing), the same way as
// writeBytes; returns whether it wrote.
bool writeNew(const std::string& path, const std::vector<std::uint8_t>& bytes);

// While a WriteBehind lives (the window's session), writeSoon hands its finished bytes to one writer
// thread, which writes them exactly as writeBytes does (temporary, pushed to the disk, renamed, the
// folder pushed), one file after another in the order given: the caller never waits for the disk.
// A second writeSoon to a name whose bytes are still waiting replaces them (only the newest reaches
// the disk). Until its bytes are on the disk, reads of that name (readBytes, readText, exists) give
// the newest bytes handed over; every other operation here waits for the writer first, so nothing
// overtakes a write. The destructor waits until everything handed over is written. One at a time.
class WriteBehind {
 public:
  WriteBehind();
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;
};
// writeBytes, or with a WriteBehind, the same write on the writer thread. A target that is refused
// (not a regular file) or a folder that cannot be made throws at once either way; a write that fails
// later on the writer thread is logged (as `failure` and the reason) by the next writeSoon or flush,
// or by the WriteBehind's end, on the caller's thread.
void writeSoon(const std::string& path, std::vector<std::uint8_t> bytes, std::string failure);
// Waits until every write handed to the writer thread is done (at once without a WriteBehind).
void flush();
void makeDirectories(const std::string& path);
void remove(const std::string& path);
// Moves a damaged file out of the way, whole, to PATH.bad (replacing an older one there); does
// nothing to anything but a regular file. False when it could not.
bool setAside(const std::string& path);
// What is at `path` when it is there and is not a regular file ("a link", "a FIFO", "a device", "a
// folder", "not a regular file"); empty for a regular file or nothing at all. Looks at the name
// itself, not through a link.
std::string notAFile(const std::string& path);

}  // namespace engine::files
