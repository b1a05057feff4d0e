// The social-behaviour window's components and their links: the camera chain,
// the played file's chain and the detectors, and the links each kind of run
// makes.

#include "social/SocialBehaviorUnit.h"

#include "motion/VLMotionDetect.h"
#include "ui/VLDSImageDisplay.h"
#include "video/VLCanny.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"
#include "video/VLFindContours.h"
#include "video/VLGenericFilter.h"
#include "video/VLGrayScale.h"
#include "video/VLResize.h"
#include "video/VLTrackTargets.h"

namespace {
// The camera image as the window takes it: 320 x 240 at the nominal rate.
constexpr int CameraWidth = 320;
constexpr int CameraHeight = 240;
constexpr double CameraRate = 10;
} // namespace

void TSocialBehaviorForm::CreateVideoComponents() {
  VLDSCapture = LPMake<TVLDSCapture>();
  VLDSCapture->SetFrameSize(CameraWidth, CameraHeight);
  VLDSCapture->SetVideoFormat(vfRGB24);
  VLDSCapture->SetFrameRate(CameraRate);
  VLDSCapture->OnEnded = [this](TVLDSCapture *Sender, const std::string &Reason) {
    VLDSCaptureEnded(Sender, Reason);
  };

  VLGrayScale = LPMake<TVLGrayScale>();
  VLDSVideoLogger = LPMake<TVLDSVideoLogger>();
  VLDSVideoLogger->SetEnabled(true);
  VLDSVideoLogger->OnError = [this](TVLDSVideoLogger *Sender, const std::string &Message) {
    VLDSVideoLoggerError(Sender, Message);
  };

  VLDSVideoPlayer = LPMake<TVLDSVideoPlayer>();
  // Played frames reach the detection in the main thread, every one in order
  // and each before the progress event of its time; a busy main thread makes
  // playback wait instead of losing frames, so one file gives one answer.
  VLDSVideoPlayer->SetSynchronizeType(stQueue);
  VLDSVideoPlayer->OnProgress = [this](TVLDSVideoPlayer *Sender, int64_t StartFrame,
                                       int64_t EndFrame, int64_t) {
    // The measurement counts frames at the window's nominal rate, so the
    // event's place on the file's timeline is given in those frames: a file
    // of any rate is then scored, and its seconds shown, by its own time.
    VLDSVideoPlayerProgress(Sender, StartFrame, EndFrame,
                            Sender->GetProgressTime() * Data.FrameRate / 1000);
  };
  VLDSVideoPlayer->OnStop = [this](TVLDSVideoPlayer *Sender) { VLDSVideoPlayerStop(Sender); };
  VLPlayerResize = LPMake<TVLResize>();

  VLMotionDetect = LPMake<TVLMotionDetect>();
  VLMotionDetect->MotionGrid().SetCols(20);
  VLMotionDetect->MotionGrid().SetRows(10);
  for (uint32_t c = 0; c < 20; ++c)
    for (uint32_t r = 0; r < 10; ++r)
      VLMotionDetect->MotionGrid().SetItem(c, r, 9);
  TVLNoiseReduction noise;
  noise.Anchor().SetX(2);
  noise.Anchor().SetY(2);
  noise.NoiseLevels().SetRed(0);
  noise.NoiseLevels().SetGreen(0);
  noise.NoiseLevels().SetBlue(0);
  noise.NoiseLevels().SetAlpha(0);
  VLMotionDetect->SetNoiseReduction(noise);
  VLMotionDetect->SetCountMode(cmProportional);
  // The player already hands each frame to the main thread; the detection
  // behind it works every frame there at once, so no further hand-over can
  // drop one or let a progress event overtake it. Only played frames ever
  // reach the detector.
  VLMotionDetect->SetSynchronizeType(stNone);
  VLMotionDetect->OnMotionDetect = [this](TVLMotionDetect *Sender, int32_t AMaxValue,
                                          TVLCellPoint &ACell) {
    VLMotionDetectMotionDetect(Sender, AMaxValue, ACell);
  };

  VLGenericFilter1 = LPMake<TVLGenericFilter>();
  VLGenericFilter1->SetSynchronizeType(stNone);
  VLGenericFilter1->OnProcessData = [this](TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                           TVLImageBuffer &OutBuffer, bool &SendOutputData) {
    VLGenericFilter1ProcessData(Sender, InBuffer, OutBuffer, SendOutputData);
  };

  VLCanny = LPMake<TVLCanny>();
  VLCanny->SetThresholds(50, 90);
  VLCanny->SetWorkArea(true, 480, 320);

  VLFindContours = LPMake<TVLFindContours>();
  VLFindContours->SetMode(cmExternal);
  VLFindContours->SetApproximate(false);
  VLFindContours->SetSynchronizeType(stNone);
  VLFindContours->OnContours = [this](TLPComponent *Sender, const TVLContours &Contours) {
    VLFindContoursContours(Sender, Contours);
  };

  VLTrackTargets1 = LPMake<TVLTrackTargets>();
  VLTrackTargets1->SetLevel(2);
  VLTrackTargets1->SetWindowSize(50, 50);
  VLTrackTargets1->SetTermination(20, 0.03);
  VLTrackTargets1->SetSynchronizeType(stNone);
  VLTrackTargets1->OnTargetsTracked = [this](TLPComponent *Sender,
                                             const TVLTrackTargetList &Targets) {
    VLTrackTargets1TargetsTracked(Sender, Targets);
  };

  // The camera chain as designed; the crop already feeds the resize and its
  // display.
  VLDSCapture->OutputPin.Connect(VLGrayScale->InputPin);
  VLDSCapture->OutputPin.Connect(OriginalVLDSImageDisplay->InputPin);
  VLGrayScale->OutputPin.Connect(VLCrop->InputPin);
  VLCrop->OutputPin.Connect(VLDSVideoLogger->InputPin);
  // Behind the detector: the grid method, the edges and contours of its
  // difference image, and the tracker that follows the contours.
  VLMotionDetect->OutputPin().Connect(VLGenericFilter1->InputPin);
  VLMotionDetect->OutputPin().Connect(VLTrackTargets1->InputPin);
  VLMotionDetect->MotionImageOutputPin().Connect(VLCanny->InputPin);
  VLCanny->OutputPin.Connect(VLFindContours->InputPin);
  VLFindContours->OutputPin.Connect(VLTrackTargets1->TargetsInputPin);
}

void TSocialBehaviorForm::LinkCaptureChain() {
  VLDSCapture->OutputPin.Connect(OriginalVLDSImageDisplay->InputPin);
  VLDSCapture->OutputPin.Connect(VLGrayScale->InputPin);
  VLGrayScale->OutputPin.Connect(VLCrop->InputPin);
  VLCrop->OutputPin.Connect(VLResize->InputPin);
  VLCrop->OutputPin.Connect(VLDSVideoLogger->InputPin);
  VLResize->OutputPin.Connect(ResizedVLDSImageDisplay->InputPin);
}

// The played video never passes the crop: the window's own recordings
// already hold the cropped image, and the crop's output feeds the logger,
// which would write the played frames into the last recording's file. The
// player has its own resize to the display instead.
void TSocialBehaviorForm::LinkPlayerAtOpen() {
  VLDSVideoPlayer->OutputPin.Connect(OriginalVLDSImageDisplay->InputPin);
  VLDSVideoPlayer->OutputPin.Connect(VLPlayerResize->InputPin);
}

void TSocialBehaviorForm::LinkPlayerAtPlay() {
  // The detection methods report positions in the pixel frame the zones were
  // built in, so the detector sees exactly that frame.
  int width = Data.DisplayWidth;
  int height = Data.DisplayHeight;
  if (width <= 0 || height <= 0) {
    width = ResizedVLDSImageDisplay->width();
    height = ResizedVLDSImageDisplay->height();
  }
  VLPlayerResize->SetSize(width, height);
  // A new run compares its first frame with nothing, not with the last frame
  // of the run before (the detector works in the main thread, as this does).
  VLMotionDetect->ForgetPreviousFrame();
  VLDSVideoPlayer->OutputPin.Connect(VLPlayerResize->InputPin);
  VLPlayerResize->OutputPin.Connect(ResizedVLDSImageDisplay->InputPin);
  VLPlayerResize->OutputPin.Connect(VLMotionDetect->InputPin());
}
