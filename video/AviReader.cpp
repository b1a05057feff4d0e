#include "video/AviReader.h"

#include "video/AviFileInput.h"
#include "video/AviReaderConverter.h"
#include "video/FFmpegError.h"

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct TAviReader::TState {
  AVIOContext *Input = nullptr; // over the reader's File, for Format
  AVFormatContext *Format = nullptr;
  AVCodecContext *Codec = nullptr;
  AVFrame *Picture = nullptr;
  AVPacket *Packet = nullptr;
  TAviPictureConverter Converter;
  int StreamIndex = -1;
  AVRational TimeBase{0, 1};
  AVRational FrameDuration{1, 10}; // one frame of the timeline, in seconds
  int64_t FirstTimestamp = AV_NOPTS_VALUE;
  bool InputEnded = false;
  bool DecoderDrained = false;
  // Packets of the video read since the last rewind, and the last place on
  // the timeline they reached: how far the file could be read.
  int64_t PacketsRead = 0;
  int64_t LastIndexRead = -1;
};

namespace {
// A file names no other file or address that FFmpeg would open for it (a
// playlist, a reference to another file): what is played is only what the
// file itself holds.
int RefuseNestedOpen(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **) {
  return AVERROR(EPERM);
}

// A packet of the video that arrived complete: the last one of a recording
// cut short may be torn, and would show as a damaged picture.
bool IsWholeFrame(const AVPacket *Packet, int StreamIndex) {
  return Packet->stream_index == StreamIndex && Packet->size > 0 &&
         !(Packet->flags & AV_PKT_FLAG_CORRUPT);
}

int64_t TimestampOf(const AVPacket *Packet) {
  return Packet->pts != AV_NOPTS_VALUE ? Packet->pts : Packet->dts;
}

// Pictures the reader plays: within the sides and the pixel count it takes.
bool PictureFits(int Width, int Height) {
  return Width <= TAviReader::MaxPictureSide && Height <= TAviReader::MaxPictureSide &&
         static_cast<long long>(Width) * Height <= TAviReader::MaxPicturePixels;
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
  av_packet_free(&State->Packet);
  av_frame_free(&State->Picture);
  avcodec_free_context(&State->Codec);
  avformat_close_input(&State->Format);
  TAviFileInput::FreeContext(State->Input);
  State.reset();
}

void TAviReader::Close() {
  Release();
  File.Close();
  FrameWidth = FrameHeight = 0;
  Rate = 0;
  Count = 0;
  Current = -1;
}

void TAviReader::CheckTimeline() {
  std::ostringstream Text;
  Text.setf(std::ios::fixed);
  Text.precision(1);
  const double Hours = static_cast<double>(Count) / Rate / 3600;
  if (Count == 0)
    Text << "Video file \"" << Name << "\" holds no frames";
  else if (Hours > MaxTimelineHours)
    Text << "Video file \"" << Name << "\" claims a length of " << Hours << " hours; files up to "
         << MaxTimelineHours << " hours can be played";
  else if (Count > MaxTimelineFrames)
    Text << "Video file \"" << Name << "\" claims " << Count << " frames; files up to "
         << MaxTimelineFrames << " frames can be played";
  else
    return;
  Release();
  throw std::runtime_error(Text.str());
}

void TAviReader::OpenDemuxer() {
  // FFmpeg reads the file the reader opened, from its start, and is given no
  // name it could take for an address.
  State->Format = avformat_alloc_context();
  State->Input = File.NewContext();
  if (!State->Format || !State->Input)
    Fail("Out of memory while opening video file", AVERROR(ENOMEM));
  State->Format->pb = State->Input;
  State->Format->flags |= AVFMT_FLAG_CUSTOM_IO;
  State->Format->io_open = RefuseNestedOpen;
  int Result = avformat_open_input(&State->Format, nullptr, nullptr, nullptr);
  if (Result < 0)
    Fail("Cannot open video file", Result);
  // Checked from the header alone, before any picture is decoded: a huge
  // picture would otherwise hold the caller for as long as decoding takes.
  for (unsigned I = 0; I < State->Format->nb_streams; ++I) {
    const AVCodecParameters *Parameters = State->Format->streams[I]->codecpar;
    if (Parameters->codec_type == AVMEDIA_TYPE_VIDEO)
      CheckPictureSize(Parameters->width, Parameters->height);
  }
  if ((Result = avformat_find_stream_info(State->Format, nullptr)) < 0)
    Fail("Cannot read video file", Result);
  State->StreamIndex = av_find_best_stream(State->Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (State->StreamIndex < 0)
    Fail("No video found in file", 0);
}

void TAviReader::CheckPictureSize(int Width, int Height) {
  if (PictureFits(Width, Height))
    return;
  std::ostringstream Text;
  Text << "The pictures of video file \"" << Name << "\" are " << Width << " x " << Height
       << " pixels; pictures up to " << MaxPictureSide << " pixels wide and high, "
       << MaxPicturePixels << " pixels in all, can be played";
  Release();
  throw std::runtime_error(Text.str());
}

void TAviReader::CheckFrameRate() {
  if (Rate >= MinFrameRate && Rate <= MaxFrameRate)
    return;
  std::ostringstream Text;
  Text << "Video file \"" << Name << "\" declares " << Rate << " frames per second; files of "
       << MinFrameRate << " to " << MaxFrameRate << " frames per second can be played";
  Release();
  throw std::runtime_error(Text.str());
}

int64_t TAviReader::TimelineIndex(int64_t Timestamp) const {
  return av_rescale_q_rnd(Timestamp - State->FirstTimestamp, State->TimeBase, State->FrameDuration,
                          static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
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
  // so the timeline is measured from the packets, which also works for files
  // cut short. Empty packets (dropped-frame chunks) lengthen it too.
  // Where the packets have timestamps, the timeline ends at the last one:
  // pictures that come faster than the declared rate (a variable frame
  // rate) crowd into its frames and do not lengthen it.
  int64_t Packets = 0;
  int64_t Last = -1;
  while (av_read_frame(State->Format, State->Packet) >= 0) {
    const AVPacket *P = State->Packet;
    if (P->stream_index == State->StreamIndex && !(P->flags & AV_PKT_FLAG_CORRUPT)) {
      const int64_t Timestamp = TimestampOf(P);
      if (Timestamp != AV_NOPTS_VALUE && State->FirstTimestamp == AV_NOPTS_VALUE)
        State->FirstTimestamp = Timestamp;
      ++Packets; // whole pictures and empty packets (dropped-frame chunks) alike
      if (Timestamp != AV_NOPTS_VALUE && State->FirstTimestamp != AV_NOPTS_VALUE)
        Last = std::max(Last, TimelineIndex(Timestamp));
    }
    av_packet_unref(State->Packet);
  }
  if (State->FirstTimestamp == AV_NOPTS_VALUE)
    State->FirstTimestamp = 0;
  // Without timestamps each packet is one frame.
  return Last >= 0 ? Last + 1 : Packets;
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
  try {
    File.Open(Name);
    OpenStreams();
  } catch (const std::runtime_error &) {
    Close(); // nothing of a file refused stays open
    throw;
  }
}

void TAviReader::OpenStreams() {
  OpenDemuxer();
  const AVStream *Stream = State->Format->streams[State->StreamIndex];
  FrameWidth = Stream->codecpar->width;
  FrameHeight = Stream->codecpar->height;
  if (FrameWidth <= 0 || FrameHeight <= 0)
    Fail("No picture size in video file", 0);
  CheckPictureSize(FrameWidth, FrameHeight);
  AVRational R = Stream->avg_frame_rate.num > 0 ? Stream->avg_frame_rate : Stream->r_frame_rate;
  // A file without a rate plays at the nominal 10 frames per second.
  if (R.num <= 0 || R.den <= 0)
    R = AVRational{10, 1};
  Rate = av_q2d(R);
  CheckFrameRate();
  State->TimeBase = Stream->time_base;
  State->FrameDuration = av_inv_q(R);
  OpenDecoder();
  Count = CountPackets();
  CheckTimeline();
  // Packets are not yet pictures: a file whose packets are all empty or
  // undecodable has nothing to show.
  Rewind();
  cv::Mat First;
  if (!Read(First)) {
    Count = 0;
    CheckTimeline();
  }
  Rewind();
}

std::string TAviReader::ChangeSinceOpen() const {
  return File.ChangeSinceOpen();
}

bool TAviReader::EndedEarly() const {
  if (!State || !State->InputEnded)
    return false;
  // Measured as the timeline was at Open.
  const int64_t Reached = State->LastIndexRead >= 0 ? State->LastIndexRead + 1 : State->PacketsRead;
  return Reached < Count;
}

void TAviReader::Rewind() {
  if (!State)
    return;
  // Reading anew from the first byte is the one way back to the start that
  // also works for files without an index; it reads the file opened, not
  // whatever its name holds now.
  avformat_close_input(&State->Format);
  TAviFileInput::FreeContext(State->Input);
  OpenDemuxer();
  OpenDecoder();
  State->PacketsRead = 0;
  State->LastIndexRead = -1;
  Current = -1;
}

bool TAviReader::Receive(cv::Mat &Frame) {
  int Result = avcodec_receive_frame(State->Codec, State->Picture);
  if (Result < 0)
    return false;
  const AVFrame *Picture = State->Picture;
  if (!PictureFits(Picture->width, Picture->height)) {
    // A stream whose pictures grow beyond what can be played mid-way ends
    // there, as a damaged tail does.
    av_frame_unref(State->Picture);
    State->DecoderDrained = State->InputEnded = true;
    return false;
  }
  try {
    State->Converter.Convert(Picture, Frame);
  } catch (const std::runtime_error &) {
    av_frame_unref(State->Picture);
    Fail("Cannot convert a frame of video file", 0);
  }
  const int64_t Timestamp = Picture->best_effort_timestamp;
  av_frame_unref(State->Picture);
  // A picture is placed on the timeline by its own timestamp, so pictures
  // crowded into one frame share its number, and none is ever placed beyond
  // the timeline's end (a picture without a timestamp follows the one before).
  const int64_t Index = Timestamp == AV_NOPTS_VALUE ? Current + 1 : TimelineIndex(Timestamp);
  Current = std::clamp<int64_t>(Index, 0, std::max<int64_t>(Count - 1, 0));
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
    const AVPacket *P = State->Packet;
    if (P->stream_index == State->StreamIndex && !(P->flags & AV_PKT_FLAG_CORRUPT)) {
      // Counted as the timeline was at Open, so that a file read to its end
      // has reached it.
      ++State->PacketsRead;
      const int64_t Timestamp = TimestampOf(P);
      if (Timestamp != AV_NOPTS_VALUE)
        State->LastIndexRead = std::max(State->LastIndexRead, TimelineIndex(Timestamp));
    }
    if (IsWholeFrame(P, State->StreamIndex))
      avcodec_send_packet(State->Codec, P); // a damaged packet is skipped
    av_packet_unref(State->Packet);
  }
}
