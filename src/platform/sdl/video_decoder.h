#pragma once
// Internal to the backend: a film file decoded with FFmpeg's libraries. Pictures come one after the
// other, converted to ARGB (VideoDecoder); the sound track comes a little at a time as it is played,
// resampled for the mixer (SoundDecoder). FFmpeg itself stays behind this header.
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

  // The size of the current picture (before the first, of the first): the film's own, or the one set.
  int width() const;
  int height() const;
  // The pictures from the next one decoded on are scaled to this size as they are converted (no
  // dearer than converting them alone, and the window then copies them without scaling); 0 by 0
  // goes back to the film's own size.
  void setPictureSize(int width, int height);
  // The film's own picture size.
  int filmWidth() const;
  int filmHeight() const;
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
  // Seconds between pictures, from the stream's frame rate (1/30 when it does not say).
  double frameInterval() const;
  const std::vector<std::uint32_t>& pixels() const;
  int framesDecoded() const;

  // The whole sound track as interleaved signed 16-bit samples at `rate` with `channels` channels;
  // empty without one. Throws std::runtime_error when the track cannot be decoded. (A film plays its
  // sound through SoundDecoder, as it goes; this is for checks.)
  std::vector<std::int16_t> decodeAudio(int rate, int channels) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A film's sound track, decoded on demand: each call decodes just enough packets for the frames
// asked for, so playing it costs a little each frame instead of a long wait at the start.
class SoundDecoder {
 public:
  // Opens the file's sound track, resampled to `rate` frames a second of `channels` interleaved
  // signed 16-bit samples. Throws std::runtime_error for a file without one or one that cannot be
  // decoded.
  SoundDecoder(const std::string& path, int rate, int channels);
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  // Appends at least `frames` frames to `out` (fewer at the end of the track); returns how many.
  // Throws std::runtime_error for a damaged track.
  std::size_t decode(std::vector<std::int16_t>& out, std::size_t frames);
  // The track has been decoded to its end.
  bool over() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
