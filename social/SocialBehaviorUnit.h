#pragma once

#include "social/SocialRecords.h"
#include "social/SocialStep.h"
#include "ui/Form.h"

#include <cstdint>
#include <memory>

class QFrame;
class QGroupBox;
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
  std::unique_ptr<TVLCrop> VLCrop;
  std::unique_ptr<TVLResize> VLResize;

  // The player's progress: one measurement step. Only the low 32 bits of the
  // current frame count; the start and end frames are not used.
  void VLDSVideoPlayerProgress(TVLDSVideoPlayer *Sender, std::int64_t StartFrame,
                               std::int64_t EndFrame, std::int64_t CurrentFrame);
  // Clears DataSG and lays out its headers and labels for the zone, object and
  // block counts that Data holds now.
  void BuildResultGrids();
  void CopyBitBtnClick(QObject *Sender);

private:
  // Sizes the resized video, the drawing surface and the column around them
  // to a view of width x height display pixels.
  void SetViewSize(int width, int height);
};

// The most recently created social-behaviour window.
extern TSocialBehaviorForm *SocialBehaviorForm;
