#pragma once
// What a WebM (Matroska) file's container says about the film inside: its duration, the picture
// size, how many pictures it holds and whether it carries sound. Read by walking the file's elements
// only, without decoding anything, so that a run without a window knows when a film ends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct VideoInfo {
  double duration = 0;  // seconds, from the segment information
  int width = 0;        // of the first picture track
  int height = 0;
  int frames = 0;          // blocks of the picture track in the clusters
  std::string videoCodec;  // "V_VP9", "V_AV1", ...
  std::string audioCodec;  // empty without a sound track
  double audioRate = 0;    // samples per second
  int audioChannels = 0;
};

// Reads the file's container. Nothing (and the reason in `error`) for a file that is missing, is no
// WebM/Matroska file, is cut short, or has no picture track or no positive duration.
std::optional<VideoInfo> probeVideo(const std::string& path, std::string* error = nullptr);
std::optional<VideoInfo> probeVideo(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

}  // namespace engine
