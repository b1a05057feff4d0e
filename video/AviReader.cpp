#include "video/AviReader.h"

#include "video/FFmpegError.h"

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

struct TAviReader::TState {
  AVFormatContext *Format = nullptr;
  AVCodecContext *Codec = nullptr;
  AVFrame *Picture = nullptr;
  AVPacket *Packet = nullptr;
  SwsContext *Scaler = nullptr;
  int StreamIndex = -1;
  bool InputEnded = false;
  bool DecoderDrained = false;
};

namespace {
// A packet of the video that arrived complete: the last one of a recording
// cut short may be torn, and would show as a damaged picture.
bool IsWholeFrame(const AVPacket *Packet, int StreamIndex) {
  return Packet->stream_index == StreamIndex && Packet->size > 0 &&
         !(Packet->flags & AV_PKT_FLAG_CORRUPT);
}
} // namespace

TAviReader::TAviReader() = default;
TAviReader::~TAviReader() {
  Release();
}

bool TAviReader::IsOpen() const {
  return State != nullptr;
}

void TAviReader::Fail(const std::string &What, int Code) {
  const std::string Message = FFmpegFileErrorMessage(What, Name, Code);
  Release();
  throw std::runtime_error(Message);
}

void TAviReader::Release() {
  if (!State)
    return;
  sws_freeContext(State->Scaler);
  av_packet_free(&State->Packet);
  av_frame_free(&State->Picture);
  avcodec_free_context(&State->Codec);
  avformat_close_input(&State->Format);
  State.reset();
}

void TAviReader::Close() {
  Release();
  FrameWidth = FrameHeight = 0;
  Rate = 0;
  Count = 0;
  Current = -1;
}

void TAviReader::OpenDemuxer() {
  int Result = avformat_open_input(&State->Format, Name.c_str(), nullptr, nullptr);
  if (Result < 0)
    Fail("Cannot open video file", Result);
  if ((Result = avformat_find_stream_info(State->Format, nullptr)) < 0)
    Fail("Cannot read video file", Result);
  State->StreamIndex = av_find_best_stream(State->Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (State->StreamIndex < 0)
    Fail("No video found in file", 0);
}

void TAviReader::OpenDecoder() {
  const AVStream *Stream = State->Format->streams[State->StreamIndex];
  const AVCodec *Decoder = avcodec_find_decoder(Stream->codecpar->codec_id);
  if (!Decoder)
    Fail("No decoder for the video in file", 0);
  avcodec_free_context(&State->Codec);
  State->Codec = avcodec_alloc_context3(Decoder);
  if (!State->Codec)
    Fail("Out of memory while opening video file", AVERROR(ENOMEM));
  int Result = avcodec_parameters_to_context(State->Codec, Stream->codecpar);
  if (Result < 0)
    Fail("Cannot read video file", Result);
  if ((Result = avcodec_open2(State->Codec, Decoder, nullptr)) < 0)
    Fail("Cannot decode video file", Result);
  State->InputEnded = false;
  State->DecoderDrained = false;
}

int64_t TAviReader::CountPackets() {
  // The header's frame count is only written when a recording is finished,
  // so the frames are counted from the packets, which also works for files
  // cut short.
  int64_t Packets = 0;
  while (av_read_frame(State->Format, State->Packet) >= 0) {
    if (IsWholeFrame(State->Packet, State->StreamIndex))
      ++Packets;
    av_packet_unref(State->Packet);
  }
  return Packets;
}

void TAviReader::Open(const std::string &FileName) {
  Close();
  Name = FileName;
  FFmpegQuietLog();
  State = std::make_unique<TState>();
  State->Picture = av_frame_alloc();
  State->Packet = av_packet_alloc();
  if (!State->Picture || !State->Packet)
    Fail("Out of memory while opening video file", AVERROR(ENOMEM));
  OpenDemuxer();
  const AVStream *Stream = State->Format->streams[State->StreamIndex];
  FrameWidth = Stream->codecpar->width;
  FrameHeight = Stream->codecpar->height;
  if (FrameWidth <= 0 || FrameHeight <= 0)
    Fail("No picture size in video file", 0);
  AVRational R = Stream->avg_frame_rate.num > 0 ? Stream->avg_frame_rate : Stream->r_frame_rate;
  Rate = R.num > 0 && R.den > 0 ? av_q2d(R) : 0;
  OpenDecoder();
  Count = CountPackets();
  Rewind();
}

void TAviReader::Rewind() {
  if (!State)
    return;
  // Reopening is the one way back to the start that also works for files
  // without an index.
  avformat_close_input(&State->Format);
  OpenDemuxer();
  OpenDecoder();
  Current = -1;
}

bool TAviReader::Receive(cv::Mat &Frame) {
  int Result = avcodec_receive_frame(State->Codec, State->Picture);
  if (Result < 0)
    return false;
  const int W = State->Picture->width, H = State->Picture->height;
  State->Scaler =
      sws_getCachedContext(State->Scaler, W, H, static_cast<AVPixelFormat>(State->Picture->format),
                           W, H, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!State->Scaler) {
    av_frame_unref(State->Picture);
    Fail("Cannot convert a frame of video file", 0);
  }
  Frame.create(H, W, CV_8UC3);
  uint8_t *Target[1] = {Frame.data};
  const int TargetStride[1] = {static_cast<int>(Frame.step[0])};
  sws_scale(State->Scaler, State->Picture->data, State->Picture->linesize, 0, H, Target,
            TargetStride);
  av_frame_unref(State->Picture);
  ++Current;
  return true;
}

bool TAviReader::Read(cv::Mat &Frame) {
  if (!State)
    return false;
  for (;;) {
    if (Receive(Frame))
      return true;
    if (State->DecoderDrained)
      return false;
    if (State->InputEnded) {
      avcodec_send_packet(State->Codec, nullptr);
      State->DecoderDrained = true;
      continue;
    }
    int Result = av_read_frame(State->Format, State->Packet);
    if (Result < 0) {
      // The end of the file, or the torn tail of a recording cut short.
      State->InputEnded = true;
      continue;
    }
    if (IsWholeFrame(State->Packet, State->StreamIndex))
      avcodec_send_packet(State->Codec, State->Packet); // a damaged packet is skipped
    av_packet_unref(State->Packet);
  }
}
