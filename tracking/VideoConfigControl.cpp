// The configuration window's preview and recording, and its buttons.

#include "tracking/VideoConfigUnit.h"

#include "tracking/core/ConfigCells.h"
#include "tracking/core/VideoFileNames.h"
#include "ui/AdvStringGrid.h"
#include "ui/DialogService.h"
#include "ui/UpDown.h"
#include "ui/core/RecordingTexts.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"

#include <QComboBox>
#include <QLabel>

namespace {

const char *const CountAtNextRecordText =
    "Recording is running. The new number of cages takes effect at the next Record";
const char *const SettingsAtNextRecordText =
    "Recording is running. The new settings take effect at the next Record";

} // namespace

bool TVideoConfigForm::RecordingRunning() const {
  return Track->RecordingCageCount() > 0;
}

void TVideoConfigForm::TellChangesWait(const char *text) {
  if (ToldChangesWait)
    return;
  ToldChangesWait = true;
  Dialogs().MessageBox(text, "Message");
}

void TVideoConfigForm::TellTypedSizesWait() {
  // Positions applied by an "OK" during the last recording are cut now, with
  // the dimensions the up-downs hold.
  if (PositionsWaiting)
    return;
  const std::array<int, 4> typed{FieldWidthUpDown->Position(), FieldHeightUpDown->Position(),
                                 CageWidthUpDown->Position(), CageHeightUpDown->Position()};
  const std::array<float, 4> applied{FieldWidth, FieldHeight, CageWidth, CageHeight};
  bool same = true;
  for (size_t k = 0; k < typed.size(); ++k)
    same = same && static_cast<float>(typed[k]) == applied[k];
  if (same || ToldTypedSizes == typed)
    return;
  ToldTypedSizes = typed;
  Dialogs().MessageBox(CageLayout::TypedSizesWaitText(AppliedScales()), "Message");
}

bool TVideoConfigForm::FileNamesWritable(const std::vector<std::string> &names) {
  const std::string problems = VideoFileNames::NameProblemsText(names);
  if (!problems.empty()) {
    Dialogs().MessageBox(problems, "Message");
    return false;
  }
  // A folder, a pipe or a device under a cage's name (or a link to one) would
  // hold the recording up in its first write or send the frames elsewhere.
  std::vector<std::string> targets;
  for (const std::string &name : names)
    if (std::string problem = TVLDSVideoLogger::TargetProblem(name); !problem.empty())
      targets.push_back(std::move(problem));
  if (!targets.empty()) {
    Dialogs().MessageBox(VideoFileNames::NotStartedText(targets), "Message");
    return false;
  }
  std::vector<std::string> taken;
  for (const std::string &name : names)
    if (TVLDSVideoLogger::IsWriting(name))
      taken.push_back(name);
  if (!taken.empty()) {
    Dialogs().MessageBox(BeingRecordedText(taken), "Message");
    return false;
  }
  return true;
}

void TVideoConfigForm::CheckCagePositions() const {
  for (int i = 0; i < CageCount; ++i) {
    ConfigCells::TextToFloat(CageSG->Cell(1, i + 1));
    ConfigCells::TextToFloat(CageSG->Cell(2, i + 1));
  }
}

void TVideoConfigForm::ApplyWaitingChanges() {
  if (PositionsWaiting) {
    ReadCagePositions();
    PositionsWaiting = false;
  }
  if (MotionGridWaiting)
    ApplyMotionGrid();
}

void TVideoConfigForm::ApplyMotionGrid() {
  MotionGridWaiting = false;
  const int cols = MotionGridColUpDown->Position();
  const int rows = MotionGridRowUpDown->Position();
  Track->SetMotionGrid(cols, rows);
  for (int c = 0; c < CageSlots; ++c)
    Track->UpdateZoneGrid(c, cols, rows);
}

void TVideoConfigForm::BeginPreview() {
  // The camera first: one that cannot be opened says so and leaves both
  // windows as they were.
  VLDSCapture->SetEnabled(true);
  SelectZoneCrop();
  Track->StartPreview();
}

void TVideoConfigForm::BeginRecording() {
  // The recording under way keeps its files, names and settings to its end.
  if (RecordingRunning())
    return;
  // Nothing is set up, named or cleared before every name can be written and
  // the tracking window agrees: a refused recording leaves every file and
  // result as it was.
  const std::vector<std::string> names = DerivedFileNames();
  if (!FileNamesWritable(names))
    return;
  if (PositionsWaiting)
    CheckCagePositions();
  if (!Track->ConfirmRecording(names))
    return;
  TellTypedSizesWait();
  // The camera before anything is set up, named or cleared: one that cannot
  // be opened says so and leaves the windows, their files and their results
  // as they were.
  if (!VLDSCapture->GetEnabled())
    VLDSCapture->SetEnabled(true);
  ApplyWaitingChanges();
  // A cage taken into use through "OK" is set up as the default routines set
  // up theirs, so that it measures at the nominal rate like the others.
  InitCagesNotReady();
  BuildFileNames();
  // Each logger writes the name its overwrite question named.
  for (int i = 0; i < CageCount; ++i)
    if (TVLDSVideoLogger *logger = Track->Logger(i))
      logger->SetFileName(names[i]);
  SelectZoneCrop();
  Track->BuildResultGrids();
  Track->StartRecording();
  EnableLoggersTogether();
  ToldChangesWait = false;
}

void TVideoConfigForm::FormCloseQuery(bool &CanClose) {
  if (IsTrackingWindowOpen && IsTrackingWindowOpen()) {
    // The tracking window still relies on this window: keep it, out of
    // sight, with every setting; "Config" shows it again.
    CanClose = false;
    hide();
    return;
  }
  CanClose = true;
}

void TVideoConfigForm::PreviewButtonClick() {
  BeginPreview();
}

void TVideoConfigForm::RecordButtonClick() {
  BeginRecording();
}

void TVideoConfigForm::StopButtonClick() {
  Track->EndRun();
}

void TVideoConfigForm::OKButtonClick() {
  CageCount = CageNumUpDown->Position();
  ShowMarkersInUse();
  FillCageGridHeader();
  FillMissingSubjectRows();
  // The recording under way keeps its cages, crops and scales to its end;
  // the markers show the new places at once, the crops take them at the
  // next "Record".
  const int recording = Track->RecordingCageCount();
  PositionsWaiting = recording > 0;
  ReadCagePositions();
  if (recording > 0)
    TellChangesWait(recording != CageCount ? CountAtNextRecordText : SettingsAtNextRecordText);
}

void TVideoConfigForm::Default1ButtonClick() {
  // The default layouts set up the cages and lay the result grids out anew:
  // never under a running recording, and never over unsaved results unasked.
  if (RecordingRunning() || !Track->MayDiscardResults())
    return;
  Track->LayoutCagePanels(1);
  LayoutCages(1);
  ApplySettingDefaults(false);
  ApplyChamberGrid();
  for (int i = 0; i < CageCount; ++i) {
    Track->InitCage(i);
    CageReady[i] = true;
  }
}

void TVideoConfigForm::Default2ButtonClick() {
  if (RecordingRunning() || !Track->MayDiscardResults())
    return;
  ApplyDefaults(2);
}

void TVideoConfigForm::ShowCageRadioButtonClick() {
  ShowMarkersInUse();
}

void TVideoConfigForm::HideCageRadioButtonClick() {
  for (QLabel *marker : CagePanels)
    marker->setVisible(false);
}

void TVideoConfigForm::SetZoneButtonClick() {
  // The records of a running recording keep their zones; "Record" applies
  // the chamber grid of the controls.
  if (RecordingRunning()) {
    TellChangesWait(SettingsAtNextRecordText);
    return;
  }
  ApplyChamberGrid();
}

void TVideoConfigForm::SetGridButtonClick() {
  if (RecordingRunning()) {
    MotionGridWaiting = true;
    TellChangesWait(SettingsAtNextRecordText);
    return;
  }
  // The new layout empties both result grids.
  if (!Track->MayDiscardResults())
    return;
  ApplyMotionGrid();
}

void TVideoConfigForm::CageListComboBoxSelect() {
  SelectZoneCrop();
}

void TVideoConfigForm::SubjectSGSetEditText(int, int, const std::string &) {
  BuildFileNames();
  // The files of a running recording keep the names they had at "Record".
  if (RecordingRunning())
    TellChangesWait(SettingsAtNextRecordText);
}
