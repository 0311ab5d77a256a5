/*
 * Reads the bytes of a WebM or Matroska file far enough to tell what film it holds: codecs,
 * picture size, sound format, number of pictures and duration. Nothing is decoded; the walk goes
 * from element header to element header and steps over contents it has no use for. Reader turns
 * bytes into elements and values with bounds checks, probe makes one pass over the segment and
 * then judges what it gathered. Damage at any depth is thrown as Damaged and becomes an empty
 * result with a reason in probeVideo.
 */
#include "platform/facilities/webm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/files.h"

namespace engine {

namespace {
// Element identifiers, marker bits included, as the format writes them.
constexpr std::uint32_t kEbml = 0x1A45DFA3;
constexpr std::uint32_t kDocType = 0x4282;
constexpr std::uint32_t kSegment = 0x18538067;
constexpr std::uint32_t kInfo = 0x1549A966;
constexpr std::uint32_t kTimecodeScale = 0x2AD7B1;
constexpr std::uint32_t kDuration = 0x4489;
constexpr std::uint32_t kTracks = 0x1654AE6B;
constexpr std::uint32_t kTrackEntry = 0xAE;
constexpr std::uint32_t kTrackNumber = 0xD7;
constexpr std::uint32_t kTrackType = 0x83;
constexpr std::uint32_t kCodecId = 0x86;
constexpr std::uint32_t kVideo = 0xE0;
constexpr std::uint32_t kPixelWidth = 0xB0;
constexpr std::uint32_t kPixelHeight = 0xBA;
constexpr std::uint32_t kAudio = 0xE1;
constexpr std::uint32_t kSamplingFrequency = 0xB5;
constexpr std::uint32_t kChannels = 0x9F;
constexpr std::uint32_t kCluster = 0x1F43B675;
constexpr std::uint32_t kBlockGroup = 0xA0;
constexpr std::uint32_t kBlock = 0xA1;
constexpr std::uint32_t kSimpleBlock = 0xA3;
// Values of the kTrackType element; probe passes over tracks of any other type.
constexpr int kTrackVideo = 1;
constexpr int kTrackAudio = 2;

// Not derived from std::exception, so only a handler that names it catches it; the one in
// probeVideo does, and it must enclose every use of Reader.
struct Damaged {
  std::string why;
};

// Offsets count from the start of the whole file, not from the parent, so an element can be handed
// to any Reader call as it is.
struct Element {
  std::uint32_t id = 0;
  std::size_t data = 0;  // where its content starts
  std::size_t end = 0;   // one past its content (the limit it lies in when its size is unknown)
  bool unknownSize = false;
};

// Keeps a reference to the bytes, not a copy: they must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : b_(bytes) {}

  // The element header at `pos`, inside a parent ending at `limit`.
  Element element(std::size_t pos, std::size_t limit) const {
    // The bytes 42 82 84 at position 0 give id 0x4282 (two bytes, marker kept), size 4 (0x84
    // without its marker bit), data 3 and end 7.
    Element e;
    std::size_t p = pos;
    const int idLength = vintLength(p, limit, 4);
    for (int i = 0; i < idLength; ++i) e.id = (e.id << 8) | b_[p++];
    const int sizeLength = vintLength(p, limit, 8);
    std::uint64_t size = b_[p++] & (0xFFu >> sizeLength);
    // A size whose value bits are all ones means "unknown": FF in one byte, or 01 followed by
    // seven FF in eight.
    bool allOnes = size == (0xFFu >> sizeLength);
    for (int i = 1; i < sizeLength; ++i) {
      allOnes = allOnes && b_[p] == 0xFF;
      size = (size << 8) | b_[p++];
    }
    e.data = p;
    if (allOnes) {
      e.unknownSize = true;
      e.end = limit;
    } else {
      // Compared with the room left rather than as p + size, which could wrap around for a huge
      // 64-bit size and pass the check.
      if (size > limit - p) throw Damaged{"the file is cut short"};
      e.end = p + static_cast<std::size_t>(size);
    }
    return e;
  }

  std::uint64_t unsignedValue(const Element& e) const {
    // Big-endian, with leading zero bytes allowed to be missing; an element without content reads
    // as 0.
    if (e.end - e.data > 8) throw Damaged{"an integer longer than 8 bytes"};
    std::uint64_t v = 0;
    for (std::size_t p = e.data; p < e.end; ++p) v = (v << 8) | b_[p];
    return v;
  }

  double floatValue(const Element& e) const {
    const std::uint64_t raw = unsignedValue(e);
    // The length picks the format: 4 bytes are a float, 8 a double, none means 0.
    if (e.end - e.data == 4)
      return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
    if (e.end - e.data == 8) return std::bit_cast<double>(raw);
    if (e.end == e.data) return 0;
    throw Damaged{"a number of " + std::to_string(e.end - e.data) + " bytes"};
  }

  std::string text(const Element& e) const {
    std::string s(reinterpret_cast<const char*>(b_.data() + e.data), e.end - e.data);
    // Text may be padded with zero bytes, so it ends at the first one; otherwise "webm" with
    // padding would not compare equal.
    s.erase(std::find(s.begin(), s.end(), '\0'), s.end());
    return s;
  }

  // The track number at the start of a block.
  std::uint64_t blockTrack(const Element& e) const {
    // The marker bit is dropped here, unlike in an id, so the byte 81 gives track 1 and matches
    // the plain number stored in Track.
    std::size_t p = e.data;
    const int length = vintLength(p, e.end, 8);
    std::uint64_t v = b_[p++] & (0xFFu >> length);
    for (int i = 1; i < length; ++i) v = (v << 8) | b_[p++];
    return v;
  }

 private:
  // The length of the variable-size integer at `p`, checked against the limit.
  int vintLength(std::size_t p, std::size_t limit, int most) const {
    if (p >= limit) throw Damaged{"the file is cut short"};
    // The leading zero bits of the first byte tell the length: 1A (00011010) has three, so 4
    // bytes. A zero byte gives 9, above either maximum callers pass, and is refused.
    const int length = std::countl_zero(b_[p]) + 1;
    if (length > most) throw Damaged{"a malformed element at byte " + std::to_string(p)};
    if (static_cast<std::size_t>(length) > limit - p) throw Damaged{"the file is cut short"};
    return length;
  }

  const std::vector<std::uint8_t>& b_;
};

template <class F>
void forEachChild(const Reader& r, const Element& parent, F&& f) {
  // Ends exactly at the parent's end, since element() refuses a child that reaches past it. Each
  // header takes at least two bytes, so even empty children move the walk on.
  for (std::size_t p = parent.data; p < parent.end;) {
    const Element e = r.element(p, parent.end);
    if (e.unknownSize) throw Damaged{"an element of unknown size where none may be"};
    f(e);
    p = e.end;
  }
}

struct Track {
  std::uint64_t number = 0;
  int type = 0;
  std::string codec;
  int width = 0, height = 0;
  double rate = 0;
  int channels = 0;
};

Track readTrack(const Reader& r, const Element& entry) {
  Track t;
  forEachChild(r, entry, [&](const Element& e) {
    switch (e.id) {
      case kTrackNumber: t.number = r.unsignedValue(e); break;
      case kTrackType: t.type = static_cast<int>(r.unsignedValue(e)); break;
      case kCodecId: t.codec = r.text(e); break;
      case kVideo:
        forEachChild(r, e, [&](const Element& v) {
          if (v.id == kPixelWidth) t.width = static_cast<int>(r.unsignedValue(v));
          if (v.id == kPixelHeight) t.height = static_cast<int>(r.unsignedValue(v));
        });
        break;
      case kAudio:
        // Set before the children are read, so that values present in the file replace them. A
        // track without a kAudio element keeps 0 for both.
        t.rate = 8000;  // the format's default
        t.channels = 1;
        forEachChild(r, e, [&](const Element& a) {
          if (a.id == kSamplingFrequency) t.rate = r.floatValue(a);
          if (a.id == kChannels) t.channels = static_cast<int>(r.unsignedValue(a));
        });
        break;
      default: break;
    }
  });
  return t;
}

VideoInfo probe(const std::vector<std::uint8_t>& bytes) {
  const Reader r(bytes);
  const std::size_t size = bytes.size();
  const Element header = r.element(0, size);
  if (header.id != kEbml) throw Damaged{"not a WebM or Matroska file"};
  // Stands when the header names no type.
  std::string docType = "matroska";
  forEachChild(r, header, [&](const Element& e) {
    if (e.id == kDocType) docType = r.text(e);
  });
  if (docType != "webm" && docType != "matroska") throw Damaged{"a file of type \"" + docType + "\""};

  std::size_t p = header.end;
  Element segment;
  // Steps over whatever lies between the header and the segment. A segment of unknown size is
  // accepted and runs to the end of the file.
  do {
    segment = r.element(p, size);
    p = segment.end;
  } while (segment.id != kSegment && p < size);
  if (segment.id != kSegment) throw Damaged{"no segment"};

  std::uint64_t timecodeScale = 1000000;  // nanoseconds per tick, the format's default
  // Negative means no duration was found, which the check at the end then refuses.
  double ticks = -1;
  std::vector<Track> tracks;
  int videoBlocks = 0;
  std::uint64_t videoTrack = 0;
  // Blocks are counted for every track, because which one carries the pictures is settled only
  // after the walk.
  std::vector<std::pair<std::uint64_t, int>> blocks;  // track number, count

  auto countBlock = [&](const Element& block) {
    const std::uint64_t track = r.blockTrack(block);
    for (auto& [number, count] : blocks)
      if (number == track) {
        ++count;
        return;
      }
    blocks.emplace_back(track, 1);
  };

  // Clusters and block groups are entered rather than skipped: a cluster's size may be unknown (a
  // stream written without seeking), and then it simply runs on until the next cluster starts.
  for (p = segment.data; p < segment.end;) {
    const Element e = r.element(p, segment.end);
    if (e.unknownSize && e.id != kCluster) throw Damaged{"an element of unknown size where none may be"};
    switch (e.id) {
      case kInfo:
        forEachChild(r, e, [&](const Element& i) {
          if (i.id == kTimecodeScale) timecodeScale = r.unsignedValue(i);
          if (i.id == kDuration) ticks = r.floatValue(i);
        });
        p = e.end;
        break;
      case kTracks:
        forEachChild(r, e, [&](const Element& t) {
          if (t.id == kTrackEntry) tracks.push_back(readTrack(r, t));
        });
        p = e.end;
        break;
      case kCluster:
      // Going on at the content's start makes the children siblings in this same loop; the end of
      // the cluster or group is not used.
      case kBlockGroup: p = e.data; break;
      case kSimpleBlock:
      case kBlock:
        countBlock(e);
        p = e.end;
        break;
      default: p = e.end; break;
    }
  }

  VideoInfo info;
  for (const Track& t : tracks) {
    // The first track of each kind that names a codec wins; an empty codec counts as not found
    // yet.
    if (t.type == kTrackVideo && info.videoCodec.empty()) {
      info.videoCodec = t.codec;
      info.width = t.width;
      info.height = t.height;
      videoTrack = t.number;
    } else if (t.type == kTrackAudio && info.audioCodec.empty()) {
      info.audioCodec = t.codec;
      info.audioRate = t.rate;
      info.audioChannels = t.channels;
    }
  }
  if (info.videoCodec.empty()) throw Damaged{"no picture track"};
  if (info.width <= 0 || info.height <= 0) throw Damaged{"no picture size"};
  for (const auto& [number, count] : blocks)
    if (number == videoTrack) videoBlocks = count;
  if (videoBlocks == 0) throw Damaged{"no pictures"};
  info.frames = videoBlocks;
  // Worked out after the walk, since the scale may be stored after the duration. With the default
  // scale, 5000 ticks * 1000000 / 1e9 is 5 seconds.
  info.duration = ticks * static_cast<double>(timecodeScale) / 1e9;
  // Written as a negated comparison so that NaN is refused too.
  if (!(info.duration > 0) || !std::isfinite(info.duration)) throw Damaged{"no duration"};
  return info;
}
}  // namespace

// `error` may be null and is written only on failure.
std::optional<VideoInfo> probeVideo(const std::vector<std::uint8_t>& bytes, std::string* error) {
  try {
    return probe(bytes);
  } catch (const Damaged& d) {
    if (error) *error = d.why;
  }
  return std::nullopt;
}

// Loads the whole file into memory first; a failed read is reported the same way as a damaged
// file.
std::optional<VideoInfo> probeVideo(const std::string& path, std::string* error) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = files::readBytes(path);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  return probeVideo(bytes, error);
}

}  // namespace engine
