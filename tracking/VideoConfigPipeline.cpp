// The configuration window's components and their links: the camera, turned
// upright and resized, feeding the tracking window's gray converter, the
// zone crop and the preview.

#include "tracking/VideoConfigUnit.h"

#include "ui/Application.h"
#include "ui/VLDSImageDisplay.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLResize.h"
#include "video/VLRotate.h"

namespace {

// A camera that sends no picture for this long has stopped: long enough for
// a camera's own pauses (exposure changes at low light, a busy USB bus),
// short against any recording.
constexpr double CameraStallSeconds = 3;

} // namespace

void TVideoConfigForm::BuildVideoChain() {
  CaptureComponent = LPMake<TVLDSCapture>();
  VLDSCapture = CaptureComponent.get();
  VLDSCapture->SetFrameSize(1280, 720);
  VLDSCapture->SetFrameRate(30);
  VLDSCapture->SetVideoFormat(vfRGB24);
  VLDSCapture->SetStallSeconds(CameraStallSeconds);
  // A camera that stops on its own (its stream ends, it fails, it stalls)
  // ends the tracking window's run, which tells the user.
  VLDSCapture->OnEnded = [this](TVLDSCapture *, const std::string &reason) {
    RunGuarded([&] { Track->CaptureEnded(reason); });
  };

  FirstResizeComponent = LPMake<TVLResize>();
  FirstVLResize = FirstResizeComponent.get();
  FirstVLResize->SetSize(768, 576);
  RotateComponent = LPMake<TVLRotate>();
  VLRotate = RotateComponent.get();
  VLRotate->SetAngle(90);
  ZoneCropComponent = LPMake<TVLCrop>();
  ZoneCrop = ZoneCropComponent.get();
  ZoneCrop->SetRegion(0, 0, 320, 240);
  ZoneResizeComponent = LPMake<TVLResize>();
  ZoneVLResize = ZoneResizeComponent.get();
  ZoneVLResize->SetSize(320, 240);
  ResizeComponent = LPMake<TVLResize>();
  VLResize = ResizeComponent.get();
  VLResize->SetSize(360, 480);

  VLDSCapture->OutputPin.Connect(FirstVLResize->InputPin);
  FirstVLResize->OutputPin.Connect(VLRotate->InputPin);
  LinkRotatedPicture();
  ZoneCrop->OutputPin.Connect(ZoneVLResize->InputPin);
  VLResize->OutputPin.Connect(VLDSImageDisplay->InputPin);
}

void TVideoConfigForm::LinkRotatedPicture() {
  // The tracking window's gray converter comes first, so the cages see each
  // frame before the preview does.
  if (TOWSinkPin *gray = Track->GrayScaleInput())
    VLRotate->OutputPin.Connect(*gray);
  VLRotate->OutputPin.Connect(ZoneCrop->InputPin);
  VLRotate->OutputPin.Connect(VLResize->InputPin);
}

void TVideoConfigForm::EnableLoggersTogether() {
  // The camera may be running: while the cages' chain is unhooked from it,
  // no picture is on its way to a logger, so every cage's file starts with
  // the same picture. The links are then made again in their order.
  TOWSinkPin *gray = Track->GrayScaleInput();
  if (gray) {
    gray->DisconnectAndWait();
    VLRotate->OutputPin.Disconnect();
  }
  for (int i = 0; i < CageCount; ++i)
    if (TVLDSVideoLogger *logger = Track->Logger(i))
      logger->SetEnabled(true);
  if (gray)
    LinkRotatedPicture();
}
