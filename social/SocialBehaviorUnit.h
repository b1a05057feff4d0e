#pragma once

#include "social/core/SocialRecords.h"
#include "social/core/SocialStep.h"
#include "ui/DialogService.h"
#include "ui/Form.h"
#include "ui/WindowKit.h"
#include "video/LPComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class TLPComponent;
class TTimer;
class TUpDown;
class TVLCanny;
class TVLContours;
class TVLDSCapture;
class TVLDSVideoLogger;
class TVLFindContours;
class TVLGenericFilter;
class TVLGrayScale;
class TVLImageBuffer;
class TVLMotionDetect;
class TVLTrackTargetList;
class TVLTrackTargets;
struct TVLCellPoint;
class QLineEdit;
class QTabWidget;
class QTimeEdit;
class TColorBox;
class TNumIO;
class TShape;
struct TSocialObjectSettings;
class QLabel;
class QPushButton;
class QRadioButton;
class TAdvStringGrid;
class TImage;
class TVLCrop;
class TVLDSImageDisplay;
class TVLDSVideoPlayer;
class TVLResize;

// The social-behaviour window: one animal in one arena with two novel
// objects, measured from a video file step by step. Its records are the
// nested types of TSocialBehaviorRecords (TSocialBehaviorForm::TData and the
// others) and its measurement state the members of TSocialStepState; the
// arithmetic lives beside it in plain C++, and the window applies it to its
// controls.
class TSocialBehaviorForm : public TForm, public TSocialBehaviorRecords, public TSocialStepState {
  Q_OBJECT
public:
  explicit TSocialBehaviorForm(QWidget *Owner = nullptr);
  ~TSocialBehaviorForm() override;

  TData Data;

  // Tool bar.
  QWidget *ToolBarPanel;
  QPushButton *CopyBitBtn;
  // Left column: the camera image and the configuration pages.
  QWidget *LeftPanel;
  QFrame *OriginalVideoPanel;
  TVLDSImageDisplay *OriginalVLDSImageDisplay;
  // Middle column: the method, the resized video with its marker, the drawing
  // surface, the frame and seconds labels.
  QFrame *ResizedDisplayPanel;
  QGroupBox *MethodGroupBox;
  QRadioButton *ActiveGridsRadioButton;
  QRadioButton *MovingContourRadioButton;
  QRadioButton *TargetTrackingRadioButton;
  QFrame *ResizedVideoPanel;
  TVLDSImageDisplay *ResizedVLDSImageDisplay;
  QFrame *SubjectPanel;
  QFrame *ChartPanel;
  TImage *Image;
  QLabel *FrameLabel;
  QLabel *SecondsLabel;
  // Right column: the results.
  QWidget *DataSummaryPanel;
  QLabel *DataSummaryLabel;
  TAdvStringGrid *DataSG;

  // The crop of the camera image and its resize to the view in which
  // positions, zones and objects are measured.
  TLPHolder<TVLCrop> VLCrop;
  TLPHolder<TVLResize> VLResize;

  // Set-up of the arena. The left column's pages: "Video Configuration" (crop
  // and resize, zone grid, motion grid) and "Object Configuration".
  QLabel *OriginalVideoCaption; // the caption of OriginalVideoPanel
  QTabWidget *PageControl;
  QWidget *VideoConfigTabSheet;
  QWidget *ObjectConfigTabSheet;
  TUpDown *CropLeftUpDown;
  TUpDown *CropTopUpDown;
  TUpDown *FieldWUpDown;
  TUpDown *FieldHUpDown;
  TUpDown *ResizeUpDown;
  TNumIO *pWidthNumIO;
  TNumIO *pHeightNumIO;
  QPushButton *CropResizeOKButton;
  TUpDown *ZoneColUpDown;
  TUpDown *ZoneRowUpDown;
  TUpDown *ColSpaceUpDown; // never read
  TUpDown *RowSpaceUpDown; // never read
  QPushButton *SetZoneButton;
  TUpDown *MotionGridColUpDown;
  TUpDown *MotionGridRowUpDown;
  QPushButton *SetGridButton;
  // Tool-bar groups that the window never reads.
  QTimeEdit *BlockSizeTimeEdit;
  TUpDown *CageCountUpDown;

  // The two objects: their page controls (sizes and positions in cm) and
  // their overlay, the object and zone shapes over the drawing surface and
  // the centre markers over the resized video.
  QLineEdit *Object1Edit;
  QLineEdit *Object2Edit;
  QComboBox *Object1ShapeComboBox;
  QComboBox *Object2ShapeComboBox;
  TUpDown *Object1WUpDown;
  TUpDown *Object1HUpDown;
  TUpDown *Object1XUpDown;
  TUpDown *Object1YUpDown;
  TUpDown *Object2WUpDown;
  TUpDown *Object2HUpDown;
  TUpDown *Object2XUpDown;
  TUpDown *Object2YUpDown;
  TColorBox *Object1ColorBox;
  TColorBox *Object2ColorBox;
  QCheckBox *O1CheckBox;
  QCheckBox *O2CheckBox;
  TUpDown *Zone1WUpDown;
  TUpDown *Zone1HUpDown;
  TUpDown *Zone2WUpDown;
  TUpDown *Zone2HUpDown;
  TUpDown *O1ZoneXUpDown;
  TUpDown *O1ZoneYUpDown;
  TUpDown *O2ZoneXUpDown;
  TUpDown *O2ZoneYUpDown;
  TShape *Object1Shape;
  TShape *Object2Shape;
  TShape *Zone1Shape;
  TShape *Zone2Shape;
  QFrame *Object1Panel;
  QFrame *Object2Panel;

  // The default routine, run once right after the window is created.
  void SetDefaultConfiguration();
  // Crop and resize from the spinners, the display area laid out for the
  // resized image, the scale recomputed, the zone grid rebuilt and the motion
  // grid sized.
  void ApplyCropResize();
  void SetCropControls(int Left, int Top, int Width, int Height);
  // Zone grid from the zone spinners: rectangles, drawing and result grid.
  void BuildZoneGrid();
  void UpdateZoneGrid(int Cols, int Rows);
  void SizeMotionGrid(int Cols, int Rows);
  // The overlay of objects and zones from the object page.
  void UpdateObjectShapes();
  // The measured object zones from the object page (at the start of an
  // analysis).
  void SetObjectZones();

  void CropResizeOKButtonClick(QObject *Sender);
  void SetZoneButtonClick(QObject *Sender);
  void SetGridButtonClick(QObject *Sender);
  void Object1WUpDownMouseUp(QObject *Sender);
  void Object1HUpDownMouseUp(QObject *Sender);
  void Object1XUpDownMouseUp(QObject *Sender);
  void Object1YUpDownMouseUp(QObject *Sender);
  void Zone1WUpDownMouseUp(QObject *Sender);
  void Zone1HUpDownMouseUp(QObject *Sender);
  void O1ZoneXUpDownMouseUp(QObject *Sender);
  void O1ZoneYUpDownMouseUp(QObject *Sender);
  void O1CheckBoxMouseUp(QObject *Sender);
  void Object1ShapeComboBoxSelect(QObject *Sender);
  void Object1ColorBoxSelect(QObject *Sender);
  void Object2WUpDownMouseUp(QObject *Sender);
  void Object2HUpDownMouseUp(QObject *Sender);
  void Object2XUpDownMouseUp(QObject *Sender);
  void Object2YUpDownMouseUp(QObject *Sender);
  void Zone2WUpDownMouseUp(QObject *Sender);
  void Zone2HUpDownMouseUp(QObject *Sender);
  void O2ZoneXUpDownMouseUp(QObject *Sender);
  void O2ZoneYUpDownMouseUp(QObject *Sender);
  void O2CheckBoxMouseUp(QObject *Sender);
  void Object2ShapeComboBoxSelect(QObject *Sender);
  void Object2ColorBoxSelect(QObject *Sender);

  // The player's progress: one measurement step. Only the low 32 bits of the
  // current frame count; the start and end frames are not used.
  void VLDSVideoPlayerProgress(TVLDSVideoPlayer *Sender, std::int64_t StartFrame,
                               std::int64_t EndFrame, std::int64_t CurrentFrame);
  // Clears DataSG and lays out its headers and labels for the zone, object and
  // block counts that Data holds now; the grid then holds nothing unsaved.
  void BuildResultGrids();
  void CopyBitBtnClick(QObject *Sender);

  // The window's mode: 0 idle, 1 a recording prepared or running, 2 a video
  // file open for analysis.
  int RunState = 0;
  // A recording is being written: from its start until Stop, a write error,
  // the camera's end, "Close File" or closing ends it. RunState stays 1 after
  // it, as after Stop, while "Rec" is offered again.
  bool Recording = false;
  // The result grid holds measured results that were not copied since.
  bool ResultsUnsaved = false;
  // An analysis was started and its player has not told its stop yet: its
  // steps may still be on their way into the result grid.
  bool Analysing = false;

  // Tool bar: the file and recording buttons and the recording timer.
  QPushButton *FileOpenBitBtn;
  QPushButton *CloseBitBtn;
  QPushButton *FileSaveBitBtn;
  QPushButton *RecButton;
  QPushButton *StartButton;
  QPushButton *StopButton;
  TUpDown *RHourUpDown;
  TUpDown *RMinUpDown;
  TUpDown *RSecUpDown;
  QPushButton *TimerResetButton;
  // Player buttons under the resized display.
  QPushButton *PlayBitBtn;
  QPushButton *FastForwardBitBtn;
  QPushButton *PauseBitBtn;
  QPushButton *StopBitBtn;
  QPushButton *BitBtn3;
  // The file dialogs; FileName holds the file last chosen.
  TFileDialogOptions OpenDialog;
  TSaveDialog SaveDialog;

  // Video: the camera chain (capture, gray, crop, resize, logger), the file
  // player, and the detector with the three methods behind it.
  TLPHolder<TVLDSCapture> VLDSCapture;
  TLPHolder<TVLGrayScale> VLGrayScale;
  TLPHolder<TVLDSVideoLogger> VLDSVideoLogger;
  TLPHolder<TVLDSVideoPlayer> VLDSVideoPlayer;
  // Scales the played video to the resized display, the pixel frame of the
  // zones and of every detected position, for the display and the detector.
  TLPHolder<TVLResize> VLPlayerResize;
  TLPHolder<TVLMotionDetect> VLMotionDetect;
  TLPHolder<TVLGenericFilter> VLGenericFilter1;
  TLPHolder<TVLCanny> VLCanny;
  TLPHolder<TVLFindContours> VLFindContours;
  TLPHolder<TVLTrackTargets> VLTrackTargets1;

  // The motion values of the last "Active Grids" pass, [column][row], and the
  // detector grid's size as that pass read it.
  static constexpr int MotionMatrixSize = 100;
  int MotionMatrix[MotionMatrixSize][MotionMatrixSize] = {};
  int MotionCols = 0;
  int MotionRows = 0;
  // Hidden: the same values as text.
  TAdvStringGrid *MotionSG;

  // The three detection methods; each works only while its radio button is
  // selected, and hands its position to the next measurement step.
  void VLGenericFilter1ProcessData(TLPComponent *Sender, const TVLImageBuffer &InBuffer,
                                   TVLImageBuffer &OutBuffer, bool &SendOutputData);
  void VLFindContoursContours(TLPComponent *Sender, const TVLContours &Contours);
  void VLTrackTargets1TargetsTracked(TLPComponent *Sender, const TVLTrackTargetList &Targets);
  void VLMotionDetectMotionDetect(TVLMotionDetect *Sender, int32_t AMaxValue, TVLCellPoint &ACell);

  // Starts a live recording into the file last chosen in SaveDialog.
  void StartRecording();
  // Starts the analysis of the open file.
  void StartAnalysis();
  // Shows `Seconds` on the recording timer as hours, minutes and seconds.
  void SetRecordingTimer(int Seconds);

  void FileOpenBitBtnClick(QObject *Sender);
  void CloseBitBtnClick(QObject *Sender);
  void FileSaveBitBtnClick(QObject *Sender);
  void RecButtonClick(QObject *Sender);
  void StartButtonClick(QObject *Sender);
  void PlayBitBtnClick(QObject *Sender);
  void StopButtonClick(QObject *Sender);
  void StopBitBtnClick(QObject *Sender);
  void PauseBitBtnClick(QObject *Sender);
  void BitBtn3Click(QObject *Sender);
  void FastForwardBitBtnClick(QObject *Sender);
  void TimerResetButtonClick(QObject *Sender);
  void VLDSVideoPlayerStop(TVLDSVideoPlayer *Sender);
  // A write error of the recording, and the camera stopping on its own: each
  // ends the recording as Stop does and says why.
  void VLDSVideoLoggerError(TVLDSVideoLogger *Sender, const std::string &Message);
  void VLDSCaptureEnded(TVLDSCapture *Sender, const std::string &Reason);
  // Closing asks first (FormCloseAsk changes nothing) and acts only once
  // every window closing with it has agreed (FormCloseAct); FormCloseQuery
  // does both for this window alone.
  void FormCloseQuery(QObject *Sender, bool &CanClose);
  void FormCloseAsk(QObject *Sender, bool &CanClose);
  void FormCloseAct(QObject *Sender);
  void FormClose(QObject *Sender, TCloseAction &Action);
  // An analysis plays, is paused, or has steps still to come.
  bool AnalysisRunning() const;

private:
  // The tool-bar and player buttons and the recording timer.
  void CreateRunControls(QHBoxLayout *ToolBar, QVBoxLayout *Middle);
  // The video components with their design settings, links and events.
  void CreateVideoComponents();
  // The routes of the video, made at each step of the window's use.
  void LinkCaptureChain();
  void LinkPlayerAtOpen();
  void LinkPlayerAtPlay();
  // The zone grid in red on white, without numbers: the start of a recording
  // or an analysis.
  void DrawRunZoneGrid();
  // Switches off the timer form's timer and the camera, and finishes the
  // recording's file.
  void StopRecordingMedia();
  // Switches the camera on into the chosen file through the crop and resize
  // of the spinners. A camera that cannot be opened throws, with the
  // components as they were.
  void StartRecordingCamera();
  // The crop region and the resize of the camera chain from the spinners.
  void SetCropAndResize();
  // Says once per recording that a change waits for the next "Rec".
  void NoteAtNextRec(const char *Text);
  // Ends a recording that is being written: the camera off, the file
  // finished, "Rec" offered again.
  void FinishRecording();
  // Asks about what a recording into `file` would clear or write over; false
  // when the user keeps it, or when another window is recording that file.
  bool ConfirmRecording(const std::string &file);
  // True when the result grid holds nothing unsaved or the user agrees to
  // discard it ("Data is not saved. Discard?"); false keeps it. `analysis`
  // counts the steps a running analysis has still to write as unsaved.
  bool ResultsMayBeCleared(bool analysis = false);

  // What the last FormCloseAsk agreed to stop.
  bool CloseStopsPlayer = false;
  bool CloseStopsRecording = false;
  // This recording has said that a change waits for the next "Rec".
  bool NextRecNoted = false;

  // Sizes the resized video, the drawing surface and the column around them
  // to a view of width x height display pixels.
  void SetViewSize(int width, int height);

  // The left column's pages and the tool-bar groups of the set-up.
  void CreateSetupPages(QVBoxLayout *Left);
  // The hidden motion grid, the object and zone shapes over the drawing
  // surface and the object markers over the resized video.
  void CreateChartControls();
  // Binds the set-up controls to their handlers.
  void ConnectSetupHandlers();
  void CreateObjectPage();
  void ConnectObjectHandlers();
  // The page's settings of object 0 or 1.
  TSocialObjectSettings ObjectSettings(int Object) const;
};

// The most recently created social-behaviour window.
extern TSocialBehaviorForm *SocialBehaviorForm;

// The timer form's Timer, which the window switches off when it stops a
// recording. The application frame, which owns the timer form, sets it.
extern TTimer *SocialBehaviorTimer;
