/*
 * Reads a film through FFmpeg twice over: one reading turns packets into scaled 32-bit pictures, a
 * separate one turns them into resampled 16-bit sound, so neither moves the other's place in the
 * file. Both pull the same way: ask the codec for a frame, and when it wants input, feed it the
 * next packet of the chosen stream until the file ends and the codec is drained. For pictures, a
 * frame may be received and held before it is converted, which lets advanceTo() look one ahead.
 * For sound, the resampler is drained after the codec, and only then is the track over.
 */
#include "platform/sdl/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <stdexcept>

namespace engine::sdl {

namespace {
std::string errorText(int code) {
  char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buffer, sizeof buffer);
  return buffer;
}

// The FFmpeg call takes the pointer's address and nulls it; here that touches only the deleter's
// own copy, which unique_ptr has already given up.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

Format openFormat(const std::string& path) {
  AVFormatContext* raw = nullptr;
  // On failure FFmpeg frees the context itself and leaves raw null, so this throw has nothing to
  // close. From the next step on, the unique_ptr closes the file if reading the stream information
  // throws.
  if (const int r = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); r < 0)
    throw std::runtime_error("cannot open " + path + ": " + errorText(r));
  Format f(raw);
  if (const int r = avformat_find_stream_info(f.get(), nullptr); r < 0)
    throw std::runtime_error("cannot read " + path + ": " + errorText(r));
  return f;
}

// The best stream of `type` and an opened decoder for it; a negative index when there is none.
std::pair<int, Codec> openStream(AVFormatContext* f, AVMediaType type, const std::string& path) {
  const int index = av_find_best_stream(f, type, -1, -1, nullptr, 0);
  // A missing stream is reported by index, not thrown, so that each constructor can word its own
  // error. A stream that exists but cannot be decoded does throw.
  if (index < 0) return {index, nullptr};
  const AVStream* stream = f->streams[index];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) throw std::runtime_error("no decoder for a stream of " + path);
  Codec c(avcodec_alloc_context3(codec));
  if (!c) throw std::runtime_error("out of memory decoding " + path);
  // The parameters carry the size, sample format and codec setup data read from the container, so
  // they must be in the context before avcodec_open2().
  if (const int r = avcodec_parameters_to_context(c.get(), stream->codecpar); r < 0)
    throw std::runtime_error("cannot decode " + path + ": " + errorText(r));
  c->pkt_timebase = stream->time_base;
  if (const int r = avcodec_open2(c.get(), codec, nullptr); r < 0)
    throw std::runtime_error("cannot decode " + path + ": " + errorText(r));
  return {index, std::move(c)};
}
// Sends the decoder the next packet of `stream`, skipping the file's other streams. False at the end
// of the file, where the decoder is told to give out what it still holds.
bool feedPacket(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream,
                const char* what, const std::string& path) {
  while (true) {
    const int read = av_read_frame(format, packet);
    if (read == AVERROR_EOF) {
      // A null packet puts the codec into draining: it accepts no more input and hands out the
      // frames it was holding back for reordering or delay.
      avcodec_send_packet(codec, nullptr);
      return false;
    }
    if (read < 0) throw std::runtime_error("cannot read " + path + ": " + errorText(read));
    const bool ours = packet->stream_index == stream;
    int sent = 0;
    // Callers come here only after the codec answered EAGAIN to a receive, so it has room for this
    // packet.
    if (ours) sent = avcodec_send_packet(codec, packet);
    // The codec keeps its own reference to what it needs. Releasing ours before the error check
    // means a throw leaves no packet data held.
    av_packet_unref(packet);
    if (sent < 0)
      throw std::runtime_error(std::string("damaged ") + what + " in " + path + ": " + errorText(sent));
    if (ours) return true;
  }
}
}  // namespace

// Everything one picture reading owns. The codec is declared after the format, so it is destroyed
// first. The frame belongs to receive() until convert() has copied it into pixels.
struct VideoDecoder::Impl {
  std::string path;
  Format format;
  Codec codec;
  int stream = -1;
  bool audio = false;
  Frame frame{av_frame_alloc()};
  Packet packet{av_packet_alloc()};
  std::unique_ptr<SwsContext, ScaleFree> scale;
  std::vector<std::uint32_t> pixels;
  int outWidth = 0, outHeight = 0;          // asked for; 0: the film's own size
  int pictureWidth = 0, pictureHeight = 0;  // of `pixels`

  int nextWidth() const { return outWidth > 0 ? outWidth : codec->width; }
  int nextHeight() const { return outHeight > 0 ? outHeight : codec->height; }
  // Time of the picture in pixels, -1 until the first one is converted.
  double time = -1;
  int decoded = 0;
  bool draining = false;
  bool over = false;
  bool pending = false;  // `frame` holds a received picture not yet converted

  double timeOf(const AVFrame& f) const {
    const std::int64_t pts = f.best_effort_timestamp;
    // A picture without a timestamp is placed a thirtieth of a second after the last converted
    // one: after 2.0 comes about 2.033. Since time changes only in convert(), asking again about a
    // pending frame gives the same answer.
    if (pts == AV_NOPTS_VALUE) return time + 1.0 / 30;
    // Timestamps count in the stream's time base: 9000 at 1/90000 is 0.1 seconds.
    return static_cast<double>(pts) * av_q2d(format->streams[stream]->time_base);
  }

  // One decoded picture into `frame`; false at the end of the stream.
  bool receive() {
    // One packet need not yield a picture, so this keeps feeding until one comes out or the codec
    // has been drained.
    while (true) {
      const int r = avcodec_receive_frame(codec.get(), frame.get());
      if (r == 0) return true;
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN)) throw std::runtime_error("damaged picture in " + path + ": " + errorText(r));
      if (draining) return false;
      // Feed the decoder the next packet of our stream.
      if (!feedPacket(format.get(), codec.get(), packet.get(), stream, "picture", path)) draining = true;
    }
  }

  void convert() {
    const int w = nextWidth(), h = nextHeight();
    // The old context is released into the call, which either returns it unchanged or frees it and
    // builds another when a size or format differs. Keeping ownership here as well would free it
    // twice. The source size comes from the frame, so a change in mid-stream is followed.
    scale.reset(sws_getCachedContext(scale.release(), frame->width, frame->height,
                                     static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_BGRA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale) throw std::runtime_error("cannot convert the pictures of " + path);
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // BGRA bytes read as one little-endian 0xAARRGGBB value per pixel.
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
    // Bytes per row, four for each pixel with no padding: 640 pixels make 2560.
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    pictureWidth = w;
    pictureHeight = h;
    time = timeOf(*frame);
    ++decoded;
  }
};

VideoDecoder::VideoDecoder(const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->path = path;
  if (!impl_->frame || !impl_->packet) throw std::runtime_error("out of memory decoding " + path);
  impl_->format = openFormat(path);
  auto [index, codec] = openStream(impl_->format.get(), AVMEDIA_TYPE_VIDEO, path);
  if (index < 0) throw std::runtime_error(path + " holds no pictures");
  if (codec->width <= 0 || codec->height <= 0) throw std::runtime_error(path + " has no picture size");
  impl_->stream = index;
  impl_->codec = std::move(codec);
  impl_->audio = av_find_best_stream(impl_->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
}

VideoDecoder::~VideoDecoder() = default;

// Once a picture exists this describes pixels, not the size last asked for. After a change from
// 1280 to 640 it still says 1280 until the next conversion, so size and pixels can be used
// together.
int VideoDecoder::width() const { return impl_->decoded > 0 ? impl_->pictureWidth : impl_->nextWidth(); }
int VideoDecoder::height() const { return impl_->decoded > 0 ? impl_->pictureHeight : impl_->nextHeight(); }
void VideoDecoder::setPictureSize(int width, int height) {
  // One bad dimension resets both: 640 by 0 means the film's own size.
  const bool own = width <= 0 || height <= 0;
  impl_->outWidth = own ? 0 : width;
  impl_->outHeight = own ? 0 : height;
}
int VideoDecoder::filmWidth() const { return impl_->codec->width; }
int VideoDecoder::filmHeight() const { return impl_->codec->height; }
bool VideoDecoder::hasAudio() const { return impl_->audio; }
double VideoDecoder::frameTime() const { return impl_->time; }
double VideoDecoder::frameInterval() const {
  const AVRational r = impl_->format->streams[impl_->stream]->avg_frame_rate;
  // The interval is the rate inverted, so 24/1 gives about 0.0417 seconds. An unknown rate has a
  // zero in it and must not be divided by.
  return r.num > 0 && r.den > 0 ? av_q2d(av_inv_q(r)) : 1.0 / 30;
}
const std::vector<std::uint32_t>& VideoDecoder::pixels() const { return impl_->pixels; }
int VideoDecoder::framesDecoded() const { return impl_->decoded; }

double VideoDecoder::duration() const {
  const std::int64_t d = impl_->format->duration;
  // The container counts in millionths of a second: 12500000 is 12.5. A result of 0 means the
  // length is unknown.
  return d == AV_NOPTS_VALUE ? 0 : static_cast<double>(d) / AV_TIME_BASE;
}

bool VideoDecoder::nextFrame() {
  Impl& d = *impl_;
  // A picture that advanceTo() has already received is used first; receiving another would
  // overwrite it and lose it.
  if (!d.pending) {
    if (d.over || !d.receive()) {
      d.over = true;
      return false;
    }
  }
  d.pending = false;
  d.convert();
  // The pixels are a copy by now, so the codec can have its buffer back.
  av_frame_unref(d.frame.get());
  return true;
}

bool VideoDecoder::advanceTo(double seconds) {
  Impl& d = *impl_;
  // The first picture is taken whatever its time, so there is something to show even when the film
  // starts later than asked.
  if (d.decoded == 0 && !nextFrame()) return false;
  // A picture is shown from its own time until the next one's: look one picture ahead and take it
  // once its time has come.
  while (true) {
    if (!d.pending) {
      if (d.over || !d.receive()) {
        d.over = true;
        return false;
      }
      d.pending = true;
    }
    // With pictures at 0, 0.04 and 0.08, asking for 0.05 converts the first two and leaves the
    // third pending. Asking next for 0.06 decodes nothing. An earlier time also returns here,
    // keeping the current picture.
    if (d.timeOf(*d.frame) > seconds) return true;
    // The frame is pending, so this converts it without reading on. Pictures passed over on the
    // way are converted too, which makes a long jump costly.
    nextFrame();
  }
}

std::vector<std::int16_t> VideoDecoder::decodeAudio(int rate, int channels) const {
  std::vector<std::int16_t> out;
  if (!impl_->audio || rate <= 0 || channels <= 0) return out;
  // A second reading of the file, which leaves the place among the pictures alone and lets this
  // method be const.
  SoundDecoder sound(impl_->path, rate, channels);
  while (!sound.over()) sound.decode(out, static_cast<std::size_t>(rate));
  return out;
}

struct SoundDecoder::Impl {
  std::string path;
  int channels = 0;
  Format format;
  Codec codec;
  int stream = -1;
  std::unique_ptr<SwrContext, ResampleFree> swr;
  Frame frame{av_frame_alloc()};
  Packet packet{av_packet_alloc()};
  bool draining = false;  // the file is read to its end; the decoder gives what it still holds
  bool over = false;

  // Resamples `frame` (or, with none, what the resampler still holds) onto `out`; the frames added.
  std::size_t convert(std::vector<std::int16_t>& out, const AVFrame* f) {
    const int in = f ? f->nb_samples : 0;
    // An upper estimate in frames that includes what the resampler has buffered, with some to
    // spare. The vector is grown to fit and cut back to what really came: 940 stereo frames leave
    // 1880 new values.
    const int room = swr_get_out_samples(swr.get(), in) + 32;
    const std::size_t at = out.size();
    const auto ch = static_cast<std::size_t>(channels);
    out.resize(at + static_cast<std::size_t>(room) * ch);
    // Taken after the resize, which may have moved the samples.
    std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(out.data() + at);
    const int got = swr_convert(swr.get(), &dst, room,
                                f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr, in);
    if (got < 0) throw std::runtime_error("cannot resample the sound of " + path + ": " + errorText(got));
    out.resize(at + static_cast<std::size_t>(got) * ch);
    return static_cast<std::size_t>(got);
  }

  // Decoded frames of sound onto `out`, one decoded packet's worth (or the tail at the end).
  std::size_t step(std::vector<std::int16_t>& out) {
    while (true) {
      const int r = avcodec_receive_frame(codec.get(), frame.get());
      if (r == 0) {
        const std::size_t got = convert(out, frame.get());
        av_frame_unref(frame.get());
        // This can be 0 while the resampler fills its buffer; it does not mean the end, which only
        // over tells.
        return got;
      }
      if (r == AVERROR_EOF) {
        // What the resampler still holds, then the end.
        const std::size_t got = convert(out, nullptr);
        // A drained codec repeats its end-of-file answer, so later steps come back here until the
        // resampler yields nothing more.
        if (got == 0) over = true;
        return got;
      }
      if (r != AVERROR(EAGAIN)) throw std::runtime_error("damaged sound in " + path + ": " + errorText(r));
      if (!feedPacket(format.get(), codec.get(), packet.get(), stream, "sound", path)) draining = true;
    }
  }
};

SoundDecoder::SoundDecoder(const std::string& path, int rate, int channels)
    : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.path = path;
  d.channels = channels;
  if (rate <= 0 || channels <= 0) throw std::runtime_error("no sound wanted of " + path);
  if (!d.frame || !d.packet) throw std::runtime_error("out of memory decoding " + path);
  d.format = openFormat(path);
  auto opened = openStream(d.format.get(), AVMEDIA_TYPE_AUDIO, path);
  if (opened.first < 0) throw std::runtime_error(path + " has no sound");
  d.stream = opened.first;
  d.codec = std::move(opened.second);
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, channels);
  SwrContext* raw = nullptr;
  if (const int r = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, rate, &d.codec->ch_layout,
                                        d.codec->sample_fmt, d.codec->sample_rate, 0, nullptr);
      r < 0)
    throw std::runtime_error("cannot resample the sound of " + path + ": " + errorText(r));
  // Owned from here, so a failing swr_init() does not leak the resampler.
  d.swr.reset(raw);
  if (const int r = swr_init(d.swr.get()); r < 0)
    throw std::runtime_error("cannot resample the sound of " + path + ": " + errorText(r));
  // Only the sound's packets are wanted from this reading of the file.
  for (unsigned i = 0; i < d.format->nb_streams; ++i)
    if (static_cast<int>(i) != d.stream) d.format->streams[i]->discard = AVDISCARD_ALL;
}

SoundDecoder::~SoundDecoder() = default;

std::size_t SoundDecoder::decode(std::vector<std::int16_t>& out, std::size_t frames) {
  std::size_t got = 0;
  while (got < frames && !impl_->over) got += impl_->step(out);
  return got;
}

bool SoundDecoder::over() const { return impl_->over; }

}  // namespace engine::sdl
