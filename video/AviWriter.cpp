#include "video/AviWriter.h"

#include "video/AviCutFinish.h"
#include "video/AviFileOutput.h"
#include "video/AviGrayPlanes.h"
#include "video/FFmpegError.h"

#include <stdexcept>
#include <vector>

#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// One picture handed to the encoder. The encoder may keep a reference to a
// picture after it was sent, so pictures are reused only once it let go;
// NeutralChroma tells that its colour planes already hold neutral gray.
struct TPicture {
  AVFrame *Frame = nullptr;
  bool NeutralChroma = false;
};

} // namespace

struct TAviWriter::TState {
  AVFormatContext *Format = nullptr;
  AVCodecContext *Codec = nullptr;
  AVStream *Stream = nullptr;
  std::vector<TPicture> Pictures;
  AVPacket *Packet = nullptr;
  SwsContext *Scaler = nullptr;
  std::unique_ptr<TAviFileOutput> Output;
  bool HeaderWritten = false;
  // Every frame whole in the file, and where the last one ends: a failed
  // write is cut back to there.
  std::vector<TAviFrameChunk> Chunks;
  int64_t WholeEnd = 0;
};

TAviWriter::TAviWriter() = default;

TAviWriter::~TAviWriter() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; callers that care call Close themselves.
  }
  Release();
}

bool TAviWriter::IsOpen() const {
  return State != nullptr;
}

void TAviWriter::Fail(const std::string &What, int Code) {
  const std::string Message = FFmpegFileErrorMessage(What, Name, Code);
  throw std::runtime_error(Message);
}

void TAviWriter::FailWriting(const std::string &What, int Code) {
  std::string Message = FFmpegFileErrorMessage(What, Name, Code);
  // A file given up on is left exactly as it is.
  const bool GivenUp = Watch && Watch->Cancelled.load();
  if (State && State->Output && !GivenUp) {
    if (!State->HeaderWritten && State->Chunks.empty()) {
      // Not even the header is whole: no player could read what is there.
      if (::ftruncate(State->Output->Descriptor(), 0) != 0) {
        // The error above is what the user needs to hear.
      }
    } else {
      const TAviCutFinish Finished =
          FinishCutAvi(State->Output->Descriptor(), State->WholeEnd, State->Chunks);
      if (!Finished.Error.empty())
        Message += "; the file could not be finished: " + Finished.Error;
    }
  }
  Release();
  throw std::runtime_error(Message);
}

void TAviWriter::Release() {
  if (!State)
    return;
  sws_freeContext(State->Scaler);
  av_packet_free(&State->Packet);
  for (TPicture &Picture : State->Pictures)
    av_frame_free(&Picture.Frame);
  avcodec_free_context(&State->Codec);
  if (State->Format) {
    State->Format->pb = nullptr; // the file's own, freed with it
    avformat_free_context(State->Format);
  }
  State.reset();
}

void TAviWriter::Abandon() {
  Release();
}

std::string TAviWriter::GoneReason() const {
  return State && State->Output ? State->Output->GoneReason() : std::string();
}

void TAviWriter::Open(const std::string &FileName, int Width, int Height, int FrameRate) {
  Close();
  Name = FileName;
  FFmpegQuietLog();
  Written = 0;
  Sent = 0;
  if (Width <= 0 || Height <= 0)
    throw std::runtime_error("Cannot record video file \"" + FileName + "\": empty picture size");
  if (FrameRate <= 0)
    FrameRate = DefaultFrameRate;
  // The codec works on 2 x 2 colour blocks: odd sizes lose their last column or row.
  FrameWidth = Width >= 2 ? Width & ~1 : 2;
  FrameHeight = Height >= 2 ? Height & ~1 : 2;

  State = std::make_unique<TState>();
  try {
    // The format is named, never guessed from the name, and the name never
    // reaches FFmpeg: the file is opened below as the program's own.
    int Result = avformat_alloc_output_context2(&State->Format, nullptr, "avi", nullptr);
    if (Result < 0 || !State->Format)
      Fail("Cannot create video file", Result);
    const AVCodec *Encoder = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    if (!Encoder)
      Fail("No Windows Media Video 8 encoder available for", 0);
    State->Stream = avformat_new_stream(State->Format, nullptr);
    State->Codec = avcodec_alloc_context3(Encoder);
    State->Packet = av_packet_alloc();
    if (!State->Stream || !State->Codec || !State->Packet)
      Fail("Out of memory while creating video file", AVERROR(ENOMEM));

    AVCodecContext *C = State->Codec;
    C->width = FrameWidth;
    C->height = FrameHeight;
    C->pix_fmt = AV_PIX_FMT_YUV420P;
    C->time_base = AVRational{1, FrameRate};
    C->framerate = AVRational{FrameRate, 1};
    C->gop_size = KeyFrameInterval;
    C->max_b_frames = 0;
    // A fixed, fine quantiser: recordings are measured again later, so the
    // picture matters more than the file size.
    C->flags |= AV_CODEC_FLAG_QSCALE;
    C->global_quality = FF_QP2LAMBDA * 3;
    if (State->Format->oformat->flags & AVFMT_GLOBALHEADER)
      C->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((Result = avcodec_open2(C, Encoder, nullptr)) < 0)
      Fail("Cannot start the video encoder for", Result);
    if ((Result = avcodec_parameters_from_context(State->Stream->codecpar, C)) < 0)
      Fail("Cannot set up video file", Result);
    State->Stream->time_base = C->time_base;
    State->Stream->avg_frame_rate = C->framerate;
    State->Stream->r_frame_rate = C->framerate;

    NextPicture();

    State->Output = std::make_unique<TAviFileOutput>(FileName);
    State->Output->SetWatch(Watch);
    State->Format->pb = State->Output->Context();
    State->Format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if ((Result = avformat_write_header(State->Format, nullptr)) < 0)
      FailWriting("Cannot write video file", Result);
    avio_flush(State->Format->pb);
    if (State->Format->pb->error < 0)
      FailWriting("Cannot write video file", State->Format->pb->error);
    State->HeaderWritten = true;
    State->WholeEnd = avio_tell(State->Format->pb);
  } catch (...) {
    Release();
    throw;
  }
}

size_t TAviWriter::NextPicture() {
  for (size_t i = 0; i < State->Pictures.size(); ++i)
    if (av_frame_is_writable(State->Pictures[i].Frame))
      return i;
  TPicture Picture;
  Picture.Frame = av_frame_alloc();
  if (!Picture.Frame)
    Fail("Out of memory while writing video file", AVERROR(ENOMEM));
  Picture.Frame->format = State->Codec->pix_fmt;
  Picture.Frame->width = State->Codec->width;
  Picture.Frame->height = State->Codec->height;
  const int Result = av_frame_get_buffer(Picture.Frame, 0);
  if (Result < 0) {
    av_frame_free(&Picture.Frame);
    Fail("Out of memory while writing video file", Result);
  }
  State->Pictures.push_back(Picture);
  return State->Pictures.size() - 1;
}

void TAviWriter::Write(const cv::Mat &Frame) {
  if (!State)
    throw std::runtime_error("Video file \"" + Name + "\" is not open for writing");
  if (Frame.empty() || Frame.depth() != CV_8U || (Frame.channels() != 1 && Frame.channels() != 3))
    throw std::runtime_error("Cannot record into \"" + Name +
                             "\": only 8-bit gray or 24-bit colour frames can be written");
  TPicture &Slot = State->Pictures[NextPicture()];
  AVFrame *Picture = Slot.Frame;
  if (Frame.channels() == 1 && Frame.cols == FrameWidth && Frame.rows == FrameHeight &&
      AviGrayPlanesAvailable()) {
    // Gray pictures of the file's size become the codec's planes directly,
    // the colour planes neutral once per picture.
    AviGrayToPlanes(Frame, Picture->data, Picture->linesize, !Slot.NeutralChroma);
    Slot.NeutralChroma = true;
  } else {
    const AVPixelFormat Source = Frame.channels() == 1 ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_BGR24;
    State->Scaler =
        sws_getCachedContext(State->Scaler, Frame.cols, Frame.rows, Source, FrameWidth, FrameHeight,
                             AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!State->Scaler)
      Fail("Cannot convert a frame for video file", 0);
    const uint8_t *SourceData[1] = {Frame.data};
    const int SourceStride[1] = {static_cast<int>(Frame.step[0])};
    sws_scale(State->Scaler, SourceData, SourceStride, 0, Frame.rows, Picture->data,
              Picture->linesize);
    Slot.NeutralChroma = false;
  }
  Picture->pts = Sent++;
  int Result = avcodec_send_frame(State->Codec, Picture);
  if (Result < 0)
    Fail("Cannot encode a frame for video file", Result);
  Encode();
}

void TAviWriter::Encode() {
  for (;;) {
    int Result = avcodec_receive_packet(State->Codec, State->Packet);
    if (Result == AVERROR(EAGAIN) || Result == AVERROR_EOF)
      break;
    if (Result < 0)
      Fail("Cannot encode a frame for video file", Result);
    av_packet_rescale_ts(State->Packet, State->Codec->time_base, State->Stream->time_base);
    State->Packet->stream_index = State->Stream->index;
    const uint32_t Size = static_cast<uint32_t>(State->Packet->size);
    const bool Key = (State->Packet->flags & AV_PKT_FLAG_KEY) != 0;
    Result = av_write_frame(State->Format, State->Packet);
    av_packet_unref(State->Packet);
    if (Result < 0)
      FailWriting("Cannot write video file", Result);
    // Handed to the operating system now, so a crash keeps it, and known
    // to be whole once that succeeded.
    avio_flush(State->Format->pb);
    if (State->Format->pb->error < 0)
      FailWriting("Cannot write video file", State->Format->pb->error);
    const int64_t End = avio_tell(State->Format->pb);
    State->Chunks.push_back({End - 8 - Size - (Size & 1), Size, Key});
    State->WholeEnd = End;
    Written = static_cast<int64_t>(State->Chunks.size());
  }
}

void TAviWriter::Close() {
  if (!State)
    return;
  try {
    if (State->HeaderWritten) {
      int Result = avcodec_send_frame(State->Codec, nullptr);
      if (Result < 0 && Result != AVERROR_EOF)
        Fail("Cannot finish video file", Result);
      Encode();
      if ((Result = av_write_trailer(State->Format)) < 0)
        FailWriting("Cannot finish video file", Result);
      State->HeaderWritten = false;
      avio_flush(State->Format->pb);
      if (State->Format->pb->error < 0)
        FailWriting("Cannot finish video file", State->Format->pb->error);
    }
  } catch (...) {
    Release();
    throw;
  }
  const int Result = State->Output ? State->Output->Close() : 0;
  Release();
  if (Result < 0)
    Fail("Cannot finish video file", Result);
}
