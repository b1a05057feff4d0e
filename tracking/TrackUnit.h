#pragma once

#include "tracking/MotionDetectCells.h"
#include "tracking/TrackToConfig.h"
#include "tracking/core/RunControl.h"
#include "tracking/core/TrackGrids.h"
#include "tracking/core/TrackRecords.h"
#include "tracking/core/TrackShared.h"
#include "ui/Form.h"
#include "ui/WindowKit.h"
#include "video/VLCrop.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"
#include "video/VLGenericFilter.h"
#include "video/VLGrayScale.h"
#include "video/VLResize.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TAdvStringGrid;
class TImage;
class TShape;
class TTimer;
class TVLDSImageDisplay;
class TUpDown;

// The multi-cage tracking window. Its plain members shared by all cages
// (MotionMatrix, Position, FrameText ...) come from TTrackShared; the
// arithmetic behind it lives in TrackLocate, TrackFrame and TrackGrids.
class TTrackForm : public TForm, public TTrackShared {
  Q_OBJECT
public:
  using TBlock = TTrackBlock;
  using TZone = TTrackZone;
  using TData = TTrackData;

  static constexpr int CageSlots = 8;

  explicit TTrackForm(QWidget *parent = nullptr);
  ~TTrackForm() override;

  // The configuration window (or a test) that tells the cage count and the
  // subject grid; null restores the default. The caller keeps ownership.
  void SetConfigLink(const TTrackToConfig *link);
  int CageCount() const;

  // Per-cage bookkeeping, driven by each cage's detector callback and
  // logger progress. LocateSubject reads the cage's detector unless a test
  // (or a replay) has put other cells in its place.
  void LocateSubject(int cage);
  void SetCageCells(int cage, const TMotionCells *cells);
  void ProcessFrame(int cage, int64_t frame);

  void BuildResultGrids();
  void WriteCageTotals(int cage);
  void SetRecordingTimer(int seconds);

  // Cage panels, zones, objects and drawing.
  void LayoutCagePanels();
  // A cage's caption; the label takes the caption's size.
  void SetCageCaption(int cage, const std::string &caption);
  void InitCage(int cage);
  void ShowShapes();
  void SizeMotionGrid(int cols, int rows);
  void RefreshCageGrid(int cage);
  void UpdateZoneGrid(int cage, int cols, int rows);
  void BuildZoneGrid(int cage);
  void DrawZones(int cage);
  void DrawTrack(int cage);
  void SetCageScale(int cage);
  void LoadObjectShapes();
  void SetObjectZones(int cage);
  void CageComboBoxSelect();
  void SelectCageView();
  void CropResizeOKButtonClick();
  void SetZoneButtonClick();

  // Preview, recording and playback.
  void StartPreview();
  // Asked by "Record" before anything starts, with the video files the
  // recording would write: a timer of 0:00:00 is refused, results never
  // saved and existing files are asked about; false leaves every file, the
  // records and the grids as they were.
  bool ConfirmRecording(const std::vector<std::string> &fileNames);
  void StartRecording();
  // The cages of the recording under way (those in use when it started),
  // 0 when none is.
  int RecordingCageCount() const;
  // Ends preview, recording or playback; the window is idle after it.
  void EndRun();
  void StartPlayer();
  void FileOpenBitBtnClick();
  void CloseBitBtnClick();
  void StartButtonClick();
  void StopButtonClick();
  void PlayBitBtnClick();
  void PauseBitBtnClick();
  void StopBitBtnClick();
  void FastForwardBitBtnClick();
  void BitBtn3Click();
  void VLDSVideoPlayerStop(TVLDSVideoPlayer *Sender);
  void VLDSVideoPlayerProgress(TVLDSVideoPlayer *Sender, int64_t StartFrame, int64_t EndFrame,
                               int64_t CurrentFrame);
  void SumSGMouseUp();
  void ConfigButtonClick();
  void PreviewButtonClick();
  void RecButtonClick();
  void FormClose(TCloseAction &Action);
  // Closing the window asks, then acts. FormCloseAsk asks the questions of
  // what runs and of the results closing would throw away, and changes
  // nothing; FormCloseAct carries out what its last answers agreed to
  // (ends the recording, stops the player, gives the results up).
  // FormCloseQuery is both at once, for the window closed on its own.
  void FormCloseAsk(bool &CanClose);
  void FormCloseAct();
  void FormCloseQuery(bool &CanClose);

  void FileSaveBitBtnClick();
  void CopyBitBtnClick();
  void CopyDatatoClipboard1Click();
  void CopyListtoClipboard1Click();
  void TimerResetButtonClick();
  // The shared motion event of all detectors: nothing to do, the per-cage
  // callbacks read the cells.
  void VLGenericFilter0ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLGenericFilter1ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLGenericFilter2ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLGenericFilter3ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLGenericFilter4ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLGenericFilter5ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLGenericFilter6ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLGenericFilter7ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLDSVideoLogger0Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  void VLDSVideoLogger1Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  void VLDSVideoLogger2Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  void VLDSVideoLogger3Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  void VLDSVideoLogger4Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  void VLDSVideoLogger5Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  void VLDSVideoLogger6Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  void VLDSVideoLogger7Progress(TVLDSVideoLogger *Sender, int64_t CurrentFrame);
  // A logger that cannot write ends the recording as "Stop" does and says
  // which file failed and why; files that fail together (a full disk) are
  // told in one message.
  void VLDSVideoLoggerError(TVLDSVideoLogger *Sender, const std::string &Message);
  // The configuration window's camera stopped on its own (its stream ended,
  // it failed or it delivered nothing for a while): a recording ends as
  // "Stop" ends it and a preview ends; the user is told why and when.
  void VLDSCaptureEnded(const std::string &Reason);
  void VLMotionDetect0MotionDetect(TVLMotionDetect *Sender, int32_t AMaxValue, TVLCellPoint &ACell);

  std::array<TData, CageSlots> Cages;
  // The motion detector of each cage: 16 x 12 cells, counted in percent,
  // handed to the main thread in order.
  std::array<TVLMotionDetect *, CageSlots> Detectors{};
  // The camera picture in gray, cut into one crop per cage; each crop feeds
  // the cage's detector and logger, each detector the cage's callback.
  TVLGrayScale *VLGrayScale = nullptr;
  std::array<TVLCrop *, CageSlots> Crops{};
  std::array<TVLGenericFilter *, CageSlots> GenericFilters{};
  // The video logger of each cage; its progress advances the cage by a frame.
  std::array<TVLDSVideoLogger *, CageSlots> Loggers{};
  int RunState = 0;
  int CurrentCage = 0;
  int CagesShown = 0;
  int SelectedCage = 0;
  int LayoutMode = 2;
  // The cages of the recording started last (0 before any). A count changed
  // in the configuration window during a recording waits for the next one,
  // and frames of a recording still on their way after it ended are counted
  // for these cages.
  int RecordingCages = 0;
  // From the start of a recording until its loggers are closed.
  bool Recording = false;
  // The results of the last recording have not been saved since it ended.
  bool ResultsUnsaved = false;

  std::array<QFrame *, CageSlots> CagePanels{};
  std::array<QLabel *, CageSlots> CageLabels{};
  std::array<QLabel *, CageSlots> StateLabels{};
  std::array<TVLDSImageDisplay *, CageSlots> CageDisplays{};
  std::array<TVLResize *, CageSlots> Resizes{};
  // The enlarged view of the selected cage and the played file's chain; the
  // played file is only shown, its detector measures nothing.
  TVLResize *DetectVLResize = nullptr;
  TVLDSVideoPlayer *VLDSVideoPlayer = nullptr;
  TVLResize *PlayVLResize = nullptr;
  TVLMotionDetect *VLMotionDetect = nullptr;

  // Controls.
  QWidget *ClientPanel;
  QWidget *ToolPanel;
  QWidget *FilePanel;
  QToolButton *FileOpenBitBtn;
  QToolButton *CloseBitBtn;
  QToolButton *FileSaveBitBtn;
  QToolButton *CopyBitBtn;
  QPushButton *ConfigButton;
  QPushButton *PreviewButton;
  QPushButton *RecButton;
  QPushButton *StartButton;
  QPushButton *StopButton;
  QPushButton *DataButton;
  QFrame *Panel3;
  TUpDown *BlockHourUpDown;
  TUpDown *BlockMinUpDown;
  TUpDown *BlockSecUpDown;
  QFrame *Panel1;
  TUpDown *RHourUpDown;
  TUpDown *RMinUpDown;
  TUpDown *RSecUpDown;
  QPushButton *TimerResetButton;
  QTabWidget *PageControl;
  QWidget *TrackingTabSheet;
  QFrame *ResizedDisplayPanel;
  QFrame *Panel5;
  QComboBox *CageComboBox;
  QFrame *ResizedVideoPanel;
  TVLDSImageDisplay *ResizedVLDSImageDisplay;
  QFrame *SubjectPanel;
  QFrame *Object1Panel;
  QFrame *Object2Panel;
  QFrame *ChartPanel;
  TImage *TrackingImage;
  TShape *Zone1Shape;
  TShape *Zone2Shape;
  TShape *Object1Shape;
  TShape *Object2Shape;
  TAdvStringGrid *MotionSG;
  QFrame *Panel4;
  QLabel *FrameLabel;
  QLabel *SecondsLabel;
  QToolButton *PlayBitBtn;
  QToolButton *FastForwardBitBtn;
  QToolButton *PauseBitBtn;
  QToolButton *StopBitBtn;
  QToolButton *BitBtn3;
  QWidget *RecordVideoPanel;
  QFrame *TrackingPanel;
  QLabel *Panel7;
  TAdvStringGrid *SumSG;
  QWidget *DataTabSheet;
  QFrame *ConfigPanel;
  QLabel *OriginalVideoPanel;
  TVLDSImageDisplay *PlayImage;
  TImage *PlayTrackingImage;
  QWidget *DataPanel;
  QLabel *Panel10;
  TAdvStringGrid *DataSG;
  QMenu *PopupMenu1;
  QAction *CopyDatatoClipboard1;
  QAction *CopyListtoClipboard1;
  TSaveDialog SaveDialog;
  // The file chosen by "Open file".
  std::string OpenDialogFileName;

private:
  void BuildToolPanel();
  void BuildTrackingTab();
  void BuildDataTab();

  void BuildPipeline();

  // The message of a run's failures waits until the run has ended and every
  // file is finished, so that all that failed together is told at once.
  void PostRunEndMessage();
  void ShowRunEndMessage();
  std::vector<RunControl::TFileError> PendingFileErrors;
  std::optional<std::string> PendingCameraReason;
  bool PendingCameraDuringRecording = false;
  bool RunEndMessagePosted = false;

  // What the last FormCloseAsk agreed to.
  struct TCloseAnswers {
    bool StopRecording = false;
    bool StopPlayer = false;
    bool DiscardResults = false;
  };
  TCloseAnswers CloseAnswers;

  // Owned here; each stops and is unlinked when it goes, in any order.
  TLPHolder<TVLGrayScale> GrayScaleComponent;
  std::array<TLPHolder<TVLCrop>, CageSlots> CropComponents;
  std::array<TLPHolder<TVLGenericFilter>, CageSlots> FilterComponents;
  std::array<TLPHolder<TVLMotionDetect>, CageSlots> DetectorComponents;
  std::array<TLPHolder<TVLDSVideoLogger>, CageSlots> LoggerComponents;
  std::array<TLPHolder<TVLResize>, CageSlots> ResizeComponents;
  TLPHolder<TVLResize> DetectResizeComponent;
  TLPHolder<TVLDSVideoPlayer> PlayerComponent;
  TLPHolder<TVLResize> PlayResizeComponent;
  TLPHolder<TVLMotionDetect> PlayDetectorComponent;
  std::array<std::unique_ptr<TMotionDetectCells>, CageSlots> DetectorCells;
  std::array<const TMotionCells *, CageSlots> CageCells{};
  // How the result grids were last laid out; totals are written there.
  std::optional<TrackGrids::TResultLayout> GridLayout;
  TDefaultTrackConfig DefaultConfig;
  const TTrackToConfig *Config = &DefaultConfig;
};

// The window opened last by "Mouse".
extern TTrackForm *TrackForm;

// The timer form's Timer, switched on while the window records and off when
// it stops. The application frame, which owns the timer form, sets it.
extern TTimer *TrackingTimer;
