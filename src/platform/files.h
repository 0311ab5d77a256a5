#pragma once
// Whole-file access. Failures are reported as exceptions (FileError) so that callers decide.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::files {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool exists(const std::string& path);
std::vector<std::uint8_t> readBytes(const std::string& path);
std::string readText(const std::string& path);
// Writes a temporary file in the same folder, pushes it to the disk, then renames it over the old one,
// so a crash leaves the old file or the new one, never half a file.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);
// Writes straight to `path`, which may also be a device or a pipe (standard output's /dev/stdout),
// checking every write and the close: a full disk is an error, never a silently empty file.
void writeChecked(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Writes only when no file exists yet; returns whether it wrote.
bool writeNew(const std::string& path, const std::vector<std::uint8_t>& bytes);
void makeDirectories(const std::string& path);
void remove(const std::string& path);

}  // namespace engine::files
