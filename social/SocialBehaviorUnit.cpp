// The social-behaviour window: the form as a whole, its columns and views,
// the result grid and the measurement step of a played file. The rest of the
// window lives in SocialBehaviorSetup (the set-up page), SocialBehaviorObjects
// (the objects), SocialBehaviorPipeline (components and links),
// SocialBehaviorDetection (finding the animal) and SocialBehaviorControl
// (recording and analysis).

#include "social/SocialBehaviorUnit.h"

// The components the window owns, complete for their construction and release.
#include "motion/VLMotionDetect.h"
#include "video/VLCanny.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"
#include "video/VLFindContours.h"
#include "video/VLGenericFilter.h"
#include "video/VLGrayScale.h"
#include "video/VLTrackTargets.h"

#include "social/core/SocialResultGrid.h"
#include "ui/AdvStringGrid.h"
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/Captions.h"
#include "ui/FlowLayout.h"
#include "ui/GridCaptions.h"
#include "ui/Image.h"
#include "ui/ScrollClient.h"
#include "ui/VLDSImageDisplay.h"
#include "ui/WindowKit.h"
#include "video/VLCrop.h"
#include "video/VLResize.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSocialBehaviorForm *SocialBehaviorForm = nullptr;

namespace {
// The resized view of the default crop (240 x 120 camera pixels at 150 %).
constexpr int DefaultViewWidth = 360;
constexpr int DefaultViewHeight = 180;
} // namespace

TSocialBehaviorForm::TSocialBehaviorForm(QWidget *Owner) : TForm(Owner) {
  setWindowTitle("Social Behavior");

  // On a small screen the window scrolls; the views keep their sizes.
  QWidget *client = ScrollingClient(this);
  auto *formLayout = new QVBoxLayout(client);

  ToolBarPanel = new QWidget(client);
  auto *toolBar = new QHBoxLayout(ToolBarPanel);
  toolBar->setContentsMargins(0, 0, 0, 0);
  CopyBitBtn = ThemeGlyphButton(ToolBarPanel, "Copy", "edit-copy");
  toolBar->addWidget(CopyBitBtn);
  toolBar->addStretch();
  formLayout->addWidget(ToolBarPanel);

  auto *columns = new QHBoxLayout;
  formLayout->addLayout(columns, 1);

  LeftPanel = new QWidget(client);
  auto *left = new QVBoxLayout(LeftPanel);
  left->setContentsMargins(0, 0, 0, 0);
  OriginalVideoPanel = RaisedPanel(LeftPanel);
  auto *original = new QVBoxLayout(OriginalVideoPanel);
  original->setContentsMargins(1, 1, 1, 1);
  OriginalVLDSImageDisplay = new TLPMade<TVLDSImageDisplay>(OriginalVideoPanel);
  OriginalVLDSImageDisplay->setFixedSize(320, 241);
  original->addWidget(OriginalVLDSImageDisplay);
  left->addWidget(OriginalVideoPanel);
  CreateSetupPages(left);
  columns->addWidget(LeftPanel);

  ResizedDisplayPanel = RaisedPanel(client);
  auto *middle = new QVBoxLayout(ResizedDisplayPanel);
  middle->setContentsMargins(1, 1, 1, 1);
  MethodGroupBox = new QGroupBox("    Animal Tracing Method :", ResizedDisplayPanel);
  // The panel is as wide as the view; the methods take more rows where
  // their captions do not fit beside each other.
  auto *methods = new TFlowLayout(MethodGroupBox);
  methods->setSpacing(6);
  ActiveGridsRadioButton = new QRadioButton("Active Grids", MethodGroupBox);
  MovingContourRadioButton = new QRadioButton("Moving Contour", MethodGroupBox);
  TargetTrackingRadioButton = new QRadioButton("Target Tracking", MethodGroupBox);
  ActiveGridsRadioButton->setChecked(true);
  methods->addWidget(ActiveGridsRadioButton);
  methods->addWidget(MovingContourRadioButton);
  methods->addWidget(TargetTrackingRadioButton);
  middle->addWidget(MethodGroupBox);

  // Positions, zones and the marker share the pixel frame of the resized
  // video, so the marker sits directly on the video panel and the drawing
  // surface fills its own panel from the top left corner.
  ResizedVideoPanel = new QFrame(ResizedDisplayPanel);
  middle->addWidget(ResizedVideoPanel);
  ResizedVLDSImageDisplay = new TLPMade<TVLDSImageDisplay>(ResizedVideoPanel);
  ResizedVLDSImageDisplay->move(0, 0);
  SubjectPanel = new QFrame(ResizedVideoPanel);
  SubjectPanel->setFixedSize(4, 4);
  SubjectPanel->setStyleSheet("background-color: red;");
  SubjectPanel->raise();

  ChartPanel = new QFrame(ResizedDisplayPanel);
  middle->addWidget(ChartPanel);
  Image = new TImage(ChartPanel);
  Image->move(0, 0);
  CreateChartControls();
  ConnectSetupHandlers();

  auto *labels = new QHBoxLayout;
  FrameLabel = new QLabel("Frame:", ResizedDisplayPanel);
  SecondsLabel = new QLabel("Seconds:", ResizedDisplayPanel);
  labels->addWidget(FrameLabel);
  labels->addWidget(SecondsLabel);
  labels->addStretch();
  middle->addLayout(labels);
  CreateRunControls(toolBar, middle);
  // The tool bar's buttons give up the style's spare width before any
  // caption is cut.
  for (QPushButton *button : ToolBarPanel->findChildren<QPushButton *>())
    LetButtonNarrowToCaption(button);
  middle->addStretch();
  columns->addWidget(ResizedDisplayPanel);

  DataSummaryPanel = new QWidget(client);
  auto *right = new QVBoxLayout(DataSummaryPanel);
  right->setContentsMargins(0, 0, 0, 0);
  DataSummaryLabel = new QLabel("    Data Summary", DataSummaryPanel);
  right->addWidget(DataSummaryLabel);
  DataSG = new TAdvStringGrid(DataSummaryPanel, SocialGridDesignCols, SocialGridDesignRows);
  SetSocialGridDesign(DataSG->Cells());
  DataSG->SetDefaultRowHeight(21);
  DataSG->setFont(NamedFont("Tahoma"));
  SetFixedCellsBold(DataSG);
  right->addWidget(DataSG, 1);
  columns->addWidget(DataSummaryPanel, 1);

  VLCrop = LPMake<TVLCrop>();
  VLResize = LPMake<TVLResize>();
  VLCrop->OutputPin.Connect(VLResize->InputPin);
  VLResize->OutputPin.Connect(ResizedVLDSImageDisplay->InputPin);

  SetViewSize(DefaultViewWidth, DefaultViewHeight);

  BindClick(CopyBitBtn, this, &TSocialBehaviorForm::CopyBitBtnClick);

  CreateVideoComponents();
}

// Out of line: the components are complete here. They go in reverse member
// order; each stops and is unlinked when it goes, so any order is safe.
TSocialBehaviorForm::~TSocialBehaviorForm() = default;

void TSocialBehaviorForm::SetViewSize(int width, int height) {
  ResizedDisplayPanel->setFixedWidth(width + 2);
  ResizedVideoPanel->setFixedSize(width, height);
  ResizedVLDSImageDisplay->setFixedSize(width, height);
  Image->setFixedSize(width, height);
  ChartPanel->setFixedHeight(height);
}

void TSocialBehaviorForm::VLDSVideoPlayerProgress(TVLDSVideoPlayer *, std::int64_t, std::int64_t,
                                                  std::int64_t CurrentFrame) {
  const TSocialStepEffects fx = SocialMeasurementStep(
      *this, Data, DataSG->Cells(), ActiveGridsRadioButton->isChecked(), CurrentFrame);
  if (fx.Kind == TSocialStepKind::Skipped)
    return;
  ResultsUnsaved = true;
  FrameLabel->setText(QString::fromStdString(fx.FrameCaption));
  SecondsLabel->setText(QString::fromStdString(fx.SecondsCaption));
  if (fx.MovePen)
    Image->Canvas()->MoveTo(fx.PenX, fx.PenY);
  if (fx.DrawLine)
    Image->Canvas()->LineTo(fx.PenX, fx.PenY);
  if (fx.MoveMarker)
    SubjectPanel->move(fx.MarkerLeft, fx.MarkerTop);
}

void TSocialBehaviorForm::BuildResultGrids() {
  BuildSocialResultGrid(DataSG->Cells(), Data);
  FitColumnsToText(DataSG);
  ResultsUnsaved = false;
}

void TSocialBehaviorForm::CopyBitBtnClick(QObject *) {
  DataSG->CopyToClipBoard();
  // Copied results are the lab's: a new Rec may clear them without asking.
  ResultsUnsaved = false;
}
