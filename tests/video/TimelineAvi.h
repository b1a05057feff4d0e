#pragma once

// Test material for played files: AVI files written straight through FFmpeg
// with a chosen codec, size, rate and dropped-frame chunks, and a reference
// decode of such files that shares nothing with the program's reader.

#include <opencv2/core.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

struct TTimelineAvi {
  std::string Codec = "wmv2"; // "ffv1" takes any size, odd ones too
  int Width = 96;
  int Height = 64;
  AVRational Rate{10, 1};
  int Frames = 10; // frames of the timeline
  // Timeline frames without a picture (written as dropped-frame chunks);
  // the first and the last frame always have one.
  std::function<bool(int)> Dropped = [](int) { return false; };
  // The picture of timeline frame n (24-bit blue, green, red).
  std::function<cv::Mat(int)> Draw;
  // The container FFmpeg writes ("matroska" keeps any timestamp, where an
  // AVI fills a gap with dropped-frame chunks); the file's name need not say.
  std::string Container = "avi";
  // The timestamp of frame n, in units of TimeBase; n when not set.
  std::function<int64_t(int)> Timestamp;
  // The unit of Timestamp: one frame of Rate when not set. A finer one lets
  // pictures come at another pace than the rate the file declares.
  AVRational TimeBase{0, 1};
};

// A timeline of `Frames` frames of the given codec and picture size.
inline TTimelineAvi SizedTimeline(const std::string &Codec, int Width, int Height, int Frames) {
  TTimelineAvi Spec;
  Spec.Codec = Codec;
  Spec.Width = Width;
  Spec.Height = Height;
  Spec.Frames = Frames;
  return Spec;
}

// A variable frame rate: 291 pictures in the 10.0 s of a file that declares
// 28.6 frames per second (a timeline of 286 frames), each a little sooner than
// that rate, so that more and more pictures crowd into one frame.
inline TTimelineAvi DriftingTimeline(int Width, int Height) {
  TTimelineAvi Spec = SizedTimeline("ffv1", Width, Height, 291);
  Spec.Container = "matroska";
  Spec.Rate = AVRational{286, 10};
  Spec.TimeBase = AVRational{1, 1000};
  Spec.Timestamp = [](int N) { return N * 10000LL / 291; };
  return Spec;
}

// The frame of DriftingTimeline's 286 that picture N falls on (the nearest).
inline int64_t DriftingFrame(int N) {
  return (N * 10000LL / 291 * 286 + 5000) / 10000;
}

namespace TimelineAviDetail {
inline void Check(int Code, const char *What) {
  if (Code < 0)
    throw std::runtime_error(std::string(What) + " failed: " + std::to_string(Code));
}

inline void Drain(AVCodecContext *Codec, AVFormatContext *Format, AVStream *Stream) {
  AVPacket *Packet = av_packet_alloc();
  while (avcodec_receive_packet(Codec, Packet) == 0) {
    av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
    Packet->stream_index = Stream->index;
    Check(av_interleaved_write_frame(Format, Packet), "writing a packet");
  }
  av_packet_free(&Packet);
}
} // namespace TimelineAviDetail

inline void WriteTimelineAvi(const std::string &Path, const TTimelineAvi &Spec) {
  using namespace TimelineAviDetail;
  AVFormatContext *Format = nullptr;
  Check(avformat_alloc_output_context2(&Format, nullptr, Spec.Container.c_str(), Path.c_str()),
        "output");
  const AVCodec *Encoder = avcodec_find_encoder_by_name(Spec.Codec.c_str());
  if (!Encoder)
    throw std::runtime_error("no encoder " + Spec.Codec);
  AVStream *Stream = avformat_new_stream(Format, nullptr);
  AVCodecContext *Codec = avcodec_alloc_context3(Encoder);
  Codec->width = Spec.Width;
  Codec->height = Spec.Height;
  Codec->time_base = Spec.TimeBase.num > 0 ? Spec.TimeBase : av_inv_q(Spec.Rate);
  Codec->framerate = Spec.Rate;
  Codec->pix_fmt = AV_PIX_FMT_YUV420P;
  Codec->gop_size = 10;
  Codec->max_b_frames = 0;
  Codec->bit_rate = 4000000;
  Check(avcodec_open2(Codec, Encoder, nullptr), "encoder");
  Check(avcodec_parameters_from_context(Stream->codecpar, Codec), "parameters");
  Stream->time_base = Codec->time_base;
  if (Spec.Container != "avi")
    Stream->avg_frame_rate = Spec.Rate; // the rate a reader takes, whatever the timestamps say
  Check(avio_open(&Format->pb, Path.c_str(), AVIO_FLAG_WRITE), "file");
  Check(avformat_write_header(Format, nullptr), "header");

  AVFrame *Colour = av_frame_alloc();
  Colour->format = AV_PIX_FMT_BGR24;
  Colour->width = Spec.Width;
  Colour->height = Spec.Height;
  Check(av_frame_get_buffer(Colour, 0), "colour frame");
  AVFrame *Picture = av_frame_alloc();
  Picture->format = AV_PIX_FMT_YUV420P;
  Picture->width = Spec.Width;
  Picture->height = Spec.Height;
  Check(av_frame_get_buffer(Picture, 0), "picture");
  SwsContext *Scaler =
      sws_getContext(Spec.Width, Spec.Height, AV_PIX_FMT_BGR24, Spec.Width, Spec.Height,
                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  for (int N = 0; N < Spec.Frames; ++N) {
    if (N > 0 && N + 1 < Spec.Frames && Spec.Dropped(N))
      continue;
    const cv::Mat Drawn = Spec.Draw(N);
    for (int Y = 0; Y < Spec.Height; ++Y)
      std::memcpy(Colour->data[0] + static_cast<std::ptrdiff_t>(Y) * Colour->linesize[0],
                  Drawn.ptr(Y), static_cast<std::size_t>(Spec.Width) * 3);
    Check(av_frame_make_writable(Picture), "writable");
    sws_scale(Scaler, Colour->data, Colour->linesize, 0, Spec.Height, Picture->data,
              Picture->linesize);
    Picture->pts = Spec.Timestamp ? Spec.Timestamp(N) : N;
    Check(avcodec_send_frame(Codec, Picture), "encoding");
    Drain(Codec, Format, Stream);
  }
  Check(avcodec_send_frame(Codec, nullptr), "flushing");
  Drain(Codec, Format, Stream);
  Check(av_write_trailer(Format), "trailer");
  sws_freeContext(Scaler);
  av_frame_free(&Picture);
  av_frame_free(&Colour);
  avcodec_free_context(&Codec);
  avio_closep(&Format->pb);
  avformat_free_context(Format);
}

struct TReferencePicture {
  int64_t Frame; // place on the timeline
  cv::Mat Picture;
};

// Every picture of the file, converted into FFmpeg's own aligned planes.
inline std::vector<TReferencePicture> ReferenceDecode(const std::string &Path) {
  using namespace TimelineAviDetail;
  AVFormatContext *Format = nullptr;
  Check(avformat_open_input(&Format, Path.c_str(), nullptr, nullptr), "open");
  Check(avformat_find_stream_info(Format, nullptr), "stream info");
  const int Index = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  Check(Index, "video stream");
  AVStream *Stream = Format->streams[Index];
  const AVCodec *Decoder = avcodec_find_decoder(Stream->codecpar->codec_id);
  AVCodecContext *Codec = avcodec_alloc_context3(Decoder);
  Check(avcodec_parameters_to_context(Codec, Stream->codecpar), "parameters");
  Check(avcodec_open2(Codec, Decoder, nullptr), "decoder");
  const AVRational FrameTime = av_inv_q(Stream->avg_frame_rate);
  std::vector<TReferencePicture> Pictures;
  AVPacket *Packet = av_packet_alloc();
  AVFrame *Decoded = av_frame_alloc();
  AVFrame *Colour = av_frame_alloc();
  SwsContext *Scaler = nullptr;
  auto Receive = [&] {
    while (avcodec_receive_frame(Codec, Decoded) == 0) {
      av_frame_unref(Colour);
      Colour->format = AV_PIX_FMT_BGR24;
      Colour->width = Decoded->width;
      Colour->height = Decoded->height;
      Check(av_frame_get_buffer(Colour, 0), "colour frame");
      Scaler = sws_getCachedContext(Scaler, Decoded->width, Decoded->height,
                                    static_cast<AVPixelFormat>(Decoded->format), Decoded->width,
                                    Decoded->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr);
      sws_scale(Scaler, Decoded->data, Decoded->linesize, 0, Decoded->height, Colour->data,
                Colour->linesize);
      const cv::Mat View(Decoded->height, Decoded->width, CV_8UC3, Colour->data[0],
                         static_cast<std::size_t>(Colour->linesize[0]));
      Pictures.push_back(
          {av_rescale_q(Decoded->best_effort_timestamp, Stream->time_base, FrameTime),
           View.clone()});
      av_frame_unref(Decoded);
    }
  };
  while (av_read_frame(Format, Packet) >= 0) {
    if (Packet->stream_index == Index && Packet->size > 0) {
      Check(avcodec_send_packet(Codec, Packet), "decoding");
      Receive();
    }
    av_packet_unref(Packet);
  }
  avcodec_send_packet(Codec, nullptr);
  Receive();
  sws_freeContext(Scaler);
  av_frame_free(&Colour);
  av_frame_free(&Decoded);
  av_packet_free(&Packet);
  avcodec_free_context(&Codec);
  avformat_close_input(&Format);
  return Pictures;
}

// A picture whose every pixel differs, so a misplaced row or pixel shows.
inline cv::Mat NoisePicture(int Width, int Height, int Seed) {
  cv::Mat Picture(Height, Width, CV_8UC3);
  cv::RNG Random(static_cast<uint64_t>(Seed) + 1);
  Random.fill(Picture, cv::RNG::UNIFORM, 0, 256);
  return Picture;
}

// Timeline frame n in flat gray 4 * n under a grain that no coding squeezes
// away (lossless ffv1): frames large enough that a player has not read far
// ahead in the file while its first frames show.
inline TTimelineAvi GrainyTimeline(int Width, int Height, int Frames) {
  TTimelineAvi Spec = SizedTimeline("ffv1", Width, Height, Frames);
  Spec.Draw = [Width, Height](int N) {
    cv::Mat Grain;
    cv::bitwise_and(NoisePicture(Width, Height, N), cv::Scalar::all(31), Grain);
    return cv::Mat(Grain + cv::Scalar::all(4 * N % 200));
  };
  return Spec;
}

// A flat picture of one gray value, which survives lossy coding closely.
inline cv::Mat FlatPicture(int Width, int Height, int Value) {
  return cv::Mat(Height, Width, CV_8UC3, cv::Scalar::all(Value));
}

// Where a played file of five seconds at 10 frames a second, cut short,
// is said to end once `Shown` of its pictures were read.
inline std::string EndsEarlyAt(int64_t Shown) {
  char Where[64];
  std::snprintf(Where, sizeof Where, "ends early, at 0:00:%02d.%d of its 0:00:05.0",
                static_cast<int>(Shown / 10), static_cast<int>(Shown % 10));
  return Where;
}

// Cuts an AVI file short within its frames, as a copy that broke off: it
// keeps the headers and Fraction of the bytes of its frames, and loses the
// index at its end.
inline void CutAviShort(const std::string &Path, double Fraction) {
  std::string Bytes;
  {
    std::FILE *File = std::fopen(Path.c_str(), "rb");
    if (!File)
      throw std::runtime_error("cannot read " + Path);
    char Block[65536];
    std::size_t Got;
    while ((Got = std::fread(Block, 1, sizeof Block, File)) > 0)
      Bytes.append(Block, Got);
    std::fclose(File);
  }
  const std::size_t Movi = Bytes.find("movi");
  std::size_t Index = Bytes.rfind("idx1");
  if (Movi == std::string::npos)
    throw std::runtime_error("no frames in " + Path);
  if (Index == std::string::npos || Index < Movi)
    Index = Bytes.size();
  const auto Keep = Movi + static_cast<std::size_t>(static_cast<double>(Index - Movi) * Fraction);
  if (truncate(Path.c_str(), static_cast<off_t>(Keep)) != 0)
    throw std::runtime_error("cannot cut " + Path);
}
