#include "video/AviWriter.h"

#include "video/AviGrayPlanes.h"
#include "video/FFmpegError.h"

#include <stdexcept>
#include <vector>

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
  bool HeaderWritten = false;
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

void TAviWriter::Release() {
  if (!State)
    return;
  sws_freeContext(State->Scaler);
  av_packet_free(&State->Packet);
  for (TPicture &Picture : State->Pictures)
    av_frame_free(&Picture.Frame);
  avcodec_free_context(&State->Codec);
  if (State->Format) {
    if (State->Format->pb)
      avio_closep(&State->Format->pb);
    avformat_free_context(State->Format);
  }
  State.reset();
}

void TAviWriter::Open(const std::string &FileName, int Width, int Height, int FrameRate) {
  Close();
  Name = FileName;
  FFmpegQuietLog();
  Written = 0;
  if (Width <= 0 || Height <= 0)
    throw std::runtime_error("Cannot record video file \"" + FileName + "\": empty picture size");
  if (FrameRate <= 0)
    FrameRate = DefaultFrameRate;
  // The codec works on 2 x 2 colour blocks: odd sizes lose their last column or row.
  FrameWidth = Width >= 2 ? Width & ~1 : 2;
  FrameHeight = Height >= 2 ? Height & ~1 : 2;

  State = std::make_unique<TState>();
  try {
    int Result = avformat_alloc_output_context2(&State->Format, nullptr, "avi", FileName.c_str());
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

    if ((Result = avio_open(&State->Format->pb, FileName.c_str(), AVIO_FLAG_WRITE)) < 0)
      Fail("Cannot create video file", Result);
    if ((Result = avformat_write_header(State->Format, nullptr)) < 0)
      Fail("Cannot write video file", Result);
    State->HeaderWritten = true;
    avio_flush(State->Format->pb);
    if (State->Format->pb->error < 0)
      Fail("Cannot write video file", State->Format->pb->error);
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
  Picture->pts = Written;
  int Result = avcodec_send_frame(State->Codec, Picture);
  if (Result < 0)
    Fail("Cannot encode a frame for video file", Result);
  Encode(false);
  ++Written;
}

void TAviWriter::Encode(bool Flushing) {
  for (;;) {
    int Result = avcodec_receive_packet(State->Codec, State->Packet);
    if (Result == AVERROR(EAGAIN) || Result == AVERROR_EOF)
      break;
    if (Result < 0)
      Fail("Cannot encode a frame for video file", Result);
    av_packet_rescale_ts(State->Packet, State->Codec->time_base, State->Stream->time_base);
    State->Packet->stream_index = State->Stream->index;
    Result = av_write_frame(State->Format, State->Packet);
    av_packet_unref(State->Packet);
    if (Result < 0)
      Fail("Cannot write video file", Result);
  }
  if (!Flushing) {
    // Hand the frame to the operating system now, so a crash keeps it.
    avio_flush(State->Format->pb);
    if (State->Format->pb->error < 0)
      Fail("Cannot write video file", State->Format->pb->error);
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
      Encode(true);
      State->HeaderWritten = false;
      if ((Result = av_write_trailer(State->Format)) < 0)
        Fail("Cannot finish video file", Result);
      avio_flush(State->Format->pb);
      if (State->Format->pb->error < 0)
        Fail("Cannot finish video file", State->Format->pb->error);
    }
  } catch (...) {
    Release();
    throw;
  }
  int Result = avio_closep(&State->Format->pb);
  Release();
  if (Result < 0)
    Fail("Cannot finish video file", Result);
}
