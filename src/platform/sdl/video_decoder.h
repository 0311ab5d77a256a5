#pragma once
// Internal to the backend: a film file decoded with FFmpeg's libraries. Pictures come one after the
// other, converted to ARGB; the sound track comes whole, resampled for the mixer. FFmpeg itself stays
// behind this header.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {

class VideoDecoder {
 public:
  // Opens the file and its first picture stream. Throws std::runtime_error with the reason when the
  // file is missing, damaged or holds no picture stream that can be decoded.
  explicit VideoDecoder(const std::string& path);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int width() const;
  int height() const;
  // Seconds, as the container gives it.
  double duration() const;
  bool hasAudio() const;

  // Decodes the next picture; false once the stream is over. Throws std::runtime_error for a
  // damaged stream.
  bool nextFrame();
  // Decodes on until the picture shown at `seconds` (never back); false when the stream ended
  // before it (the last picture stays).
  bool advanceTo(double seconds);
  // The current picture: its time in seconds and its pixels, 0xAARRGGBB, rows top down.
  double frameTime() const;
  const std::vector<std::uint32_t>& pixels() const;
  int framesDecoded() const;

  // The whole sound track as interleaved signed 16-bit samples at `rate` with `channels` channels;
  // empty without one. Throws std::runtime_error when the track cannot be decoded.
  std::vector<std::int16_t> decodeAudio(int rate, int channels) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
