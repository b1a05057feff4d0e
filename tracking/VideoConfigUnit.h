#pragma once

#include "tracking/ConfigToTrack.h"
#include "tracking/core/CageLayout.h"
#include "ui/Form.h"
#include "video/LPComponent.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class TAdvStringGrid;
class TColorBox;
class TUpDown;
class TVLCrop;
class TVLDSCapture;
class TVLDSImageDisplay;
class TVLResize;
class TVLRotate;

// The configuration window of the multi-cage tracking: the head of the video
// chain (camera, first resize, rotation to portrait, preview), the number and
// places of the cages, the zone, object and motion-grid settings the tracking
// window reads, and the subject table from which each cage's video file is
// named. A separate top-level window that stays on top of the others.
class TVideoConfigForm : public TForm {
  Q_OBJECT
public:
  using CageSlot = CageLayout::TCageSlot;
  static constexpr int CageSlots = CageLayout::CageSlots;

  // Drives the tracking window opened last by "Mouse" (with none, the
  // window works on its own controls and camera chain).
  explicit TVideoConfigForm(QWidget *owner = nullptr);
  // Drives the given tracking-window side (null: as above).
  explicit TVideoConfigForm(std::unique_ptr<TConfigToTrack> trackSide, QWidget *owner = nullptr);
  ~TVideoConfigForm() override;

  void ComputeScales();
  void LayoutCages(int mode);
  void FillSubjectGrid();
  void BuildFileNames();
  void FillCageGridHeader();
  void ReadCagePositions();
  void ApplyDefaults(int mode);
  void ApplyChamberGrid();
  void SelectZoneCrop();
  void BeginPreview();
  void BeginRecording();

  void FormResize();
  void FormCloseQuery(bool &CanClose);
  void PreviewButtonClick();
  void RecordButtonClick();
  void StopButtonClick();
  void OKButtonClick();
  void Default1ButtonClick();
  void Default2ButtonClick();
  void ShowCageRadioButtonClick();
  void HideCageRadioButtonClick();
  void SetZoneButtonClick();
  void SetGridButtonClick();
  void CageListComboBoxSelect();
  void SubjectSGSetEditText(int ACol, int ARow, const std::string &Value);

  // Whether the main window has its tracking window open; while it has,
  // closing this window only hides it. Unset: the window closes.
  std::function<bool()> IsTrackingWindowOpen;

  // The cage size in cm that the cage's crop was cut for, by "OK" or a
  // default layout; sizes typed since wait for the next "OK".
  CageLayout::TCageSize AppliedCageSize(int cage) const;

  // The tracking window as this window drives it.
  TConfigToTrack &TrackSide() { return *Track; }

  // Own members.
  std::array<QLabel *, CageSlots> CagePanels{};
  int CageCount = 0;
  float FieldWidth = 0, FieldHeight = 0;
  float VideoWidth = 0, VideoHeight = 0;
  float CmPerPixelX = 0, CmPerPixelY = 0;
  float VideoPerDisplayX = 0, VideoPerDisplayY = 0;
  std::array<CageSlot, CageSlots> Cages{};
  float CageWidth = 0, CageHeight = 0;
  float CageVideoWidth = 0, CageVideoHeight = 0;
  float CageDisplayWidth = 0, CageDisplayHeight = 0;

  // Video chain.
  TVLDSCapture *VLDSCapture = nullptr;
  TVLResize *FirstVLResize = nullptr;
  TVLRotate *VLRotate = nullptr;
  TVLCrop *ZoneCrop = nullptr;
  TVLResize *ZoneVLResize = nullptr;
  TVLResize *VLResize = nullptr;
  TVLDSImageDisplay *VLDSImageDisplay = nullptr;

  // Top bar.
  QPushButton *PreviewButton = nullptr;
  QPushButton *RecordButton = nullptr;
  QPushButton *StopButton = nullptr;
  QTabWidget *PageControl = nullptr;

  // "Video Configuration".
  QWidget *VideoTabSheet = nullptr;
  TUpDown *CageNumUpDown = nullptr;
  QPushButton *OKButton = nullptr;
  QPushButton *Default1Button = nullptr;
  QPushButton *Default2Button = nullptr;
  QRadioButton *ShowCageRadioButton = nullptr;
  QRadioButton *HideCageRadioButton = nullptr;
  QFrame *VideoPanel = nullptr;
  TUpDown *OVideoWidthUpDown = nullptr;
  TUpDown *OVideoHeightUpDown = nullptr;
  TUpDown *RVideoWidthUpDown = nullptr;
  TUpDown *RVideoHeightUpDown = nullptr;
  TUpDown *FieldWidthUpDown = nullptr;
  TUpDown *FieldHeightUpDown = nullptr;
  TUpDown *CageWidthUpDown = nullptr;
  TUpDown *CageHeightUpDown = nullptr;
  TAdvStringGrid *CageSG = nullptr;

  // "Zone and Target".
  QWidget *ZoneTabSheet = nullptr;
  QComboBox *CageListComboBox = nullptr;
  TUpDown *ZoneColUpDown = nullptr;
  TUpDown *ZoneRowUpDown = nullptr;
  TUpDown *ZoneColSpaceUpDown = nullptr;
  TUpDown *ZoneRowSpaceUpDown = nullptr;
  QPushButton *SetZoneButton = nullptr;
  TUpDown *MotionGridColUpDown = nullptr;
  TUpDown *MotionGridRowUpDown = nullptr;
  QPushButton *SetGridButton = nullptr;
  QLineEdit *Object1NameEdit = nullptr;
  QComboBox *Object1ShapeComboBox = nullptr;
  TColorBox *Object1ColorBox = nullptr;
  QCheckBox *O1CheckBox = nullptr;
  TUpDown *Object1WUpDown = nullptr, *Object1HUpDown = nullptr;
  TUpDown *Object1XUpDown = nullptr, *Object1YUpDown = nullptr;
  TUpDown *Zone1WUpDown = nullptr, *Zone1HUpDown = nullptr;
  TUpDown *O1ZoneXUpDown = nullptr, *O1ZoneYUpDown = nullptr;
  QLineEdit *Object2NameEdit = nullptr;
  QComboBox *Object2ShapeComboBox = nullptr;
  TColorBox *Object2ColorBox = nullptr;
  QCheckBox *O2CheckBox = nullptr;
  TUpDown *Object2WUpDown = nullptr, *Object2HUpDown = nullptr;
  TUpDown *Object2XUpDown = nullptr, *Object2YUpDown = nullptr;
  TUpDown *Zone2WUpDown = nullptr, *Zone2HUpDown = nullptr;
  TUpDown *O2ZoneXUpDown = nullptr, *O2ZoneYUpDown = nullptr;
  QPushButton *SetObjectButton = nullptr;

  // "Experiment".
  QWidget *ExperimentTabSheet = nullptr;
  QDateEdit *StartDatePicker = nullptr;
  TAdvStringGrid *SubjectSG = nullptr;
  QLineEdit *ExperimentNameEdit = nullptr;
  QLineEdit *ExperimenterEdit = nullptr;
  QComboBox *DriveComboBox = nullptr;
  QListWidget *DirectoryListBox = nullptr;
  QLabel *DirectoryLabel = nullptr;
  QGroupBox *TimingGroupBox = nullptr;
  QGroupBox *RecordingLengthGroupBox = nullptr;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void BuildTopBar();
  void BuildVideoTab();
  void BuildZoneTab();
  void BuildExperimentTab();
  void BuildVideoChain();
  // The rotated camera picture to the tracking window's cages, the zone
  // crop and the preview, in that order.
  void LinkRotatedPicture();
  // The loggers of the cages in use switched on so that each file begins
  // with the same camera picture.
  void EnableLoggersTogether();
  // The scale chain as the last "OK" or default layout applied it.
  CageLayout::TCageScales AppliedScales() const;
  void SetMarkerRect(int cage, const CageLayout::TPixelRect &r);
  void SetMarkerSize(int cage, int width, int height);
  // The tracking window's crop of a cage, and its view, for the cage size
  // applied now.
  void CutCageCrop(int cage, const CageLayout::TPixelRect &r);
  void ShowMarkersInUse();
  void ApplySettingDefaults(bool start);
  // The video file of each cage in use as the subject grid and the date
  // name it now.
  std::vector<std::string> DerivedFileNames() const;
  // A cage's subject row as a new cage gets it: number, subject "M<n>",
  // phase 1, novel 0.
  void FillSubjectRow(int cage);
  // Cages taken into use by "OK" beyond those the default routines set up:
  // a subject row now, the tracking window's set-up before they record.
  void FillMissingSubjectRows();
  void InitCagesNotReady();
  // A recording is under way: what its files and measurements depend on
  // stays as it was at "Record"; changes wait in the controls.
  bool RecordingRunning() const;
  // Says once per recording that changes wait for the next "Record".
  void TellChangesWait(const char *text);
  // Field or cage dimensions typed without "OK" wait for it: "Record" says
  // so once for the values typed, and records with the applied ones.
  void TellTypedSizesWait();
  // Whether every cage in use has its file name and no other window is
  // recording one of them; when not, says why and the recording is refused.
  bool FileNamesWritable(const std::vector<std::string> &names);
  // Reads every position cell in use without applying one; a cell that is
  // not a number stops with the conversion message.
  void CheckCagePositions() const;
  // What was changed during the last recording takes effect now.
  void ApplyWaitingChanges();
  // The motion grid of the up-downs on every cage, now.
  void ApplyMotionGrid();

  std::unique_ptr<TConfigToTrack> Track;
  // Positions (and the scales and count behind them) from an "OK" during a
  // recording, and a motion grid from "Set Grids" during one.
  bool PositionsWaiting = false;
  bool MotionGridWaiting = false;
  bool ToldChangesWait = false;
  // The field and cage dimensions last told to wait for "OK".
  std::optional<std::array<int, 4>> ToldTypedSizes;
  std::array<CageLayout::TCageSize, CageSlots> CropSizes{};
  std::array<bool, CageSlots> CageReady{};
  // Owned here; each stops and is unlinked when it goes, in any order.
  TLPHolder<TVLDSCapture> CaptureComponent;
  TLPHolder<TVLResize> FirstResizeComponent;
  TLPHolder<TVLRotate> RotateComponent;
  TLPHolder<TVLCrop> ZoneCropComponent;
  TLPHolder<TVLResize> ZoneResizeComponent;
  TLPHolder<TVLResize> ResizeComponent;
};

// The configuration window opened last by "Mouse".
extern TVideoConfigForm *VideoConfigForm;
