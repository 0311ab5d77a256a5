#pragma once
// What the fuzz targets share: one scratch folder for the files they write, made once per process and
// removed at exit, with the application's folders pointed into it.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/log.h"

namespace fuzz {

inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "critter-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::filesystem::path made = pattern;
    engine::app::setDataPath((made / "data").string());
    engine::app::setPersistentDataPath((made / "data").string());
    engine::setLogSink([](std::string_view) {});  // a fuzzer's output is its findings
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(), ec);
    });
    return made;
  }();
  return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  engine::files::writeBytes(path.string(), std::vector<std::uint8_t>(data, data + size));
}

}  // namespace fuzz
