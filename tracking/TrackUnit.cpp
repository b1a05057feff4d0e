#include "tracking/TrackUnit.h"

#include "tracking/TrackFrame.h"
#include "tracking/TrackGrids.h"
#include "tracking/TrackLocate.h"
#include "ui/AdvStringGrid.h"
#include "ui/Application.h"
#include "ui/DialogService.h"
#include "ui/Image.h"
#include "ui/UpDown.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

TTrackForm *TrackForm = nullptr;

namespace {

// Column widths of the two result grids; they differ only in the parameter
// column.
constexpr int ResultCols = 13;
constexpr int ResultRows = 200;
constexpr int DataColWidths[ResultCols] = {64, 120, 48, 48, 48, 100, 80, 56, 56, 56, 56, 64, 64};
constexpr int SumColWidths[ResultCols] = {64, 120, 48, 48, 48, 100, 92, 56, 56, 56, 56, 64, 64};

// The drawing space of the cage shown enlarged, as the four-cage layout
// gives it; the cage layout resizes it.
constexpr int TrackingImageWidth = 360;
constexpr int TrackingImageHeight = 175;

QFrame *LoweredPanel(QWidget *parent) {
  auto *panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return panel;
}

QToolButton *GlyphButton(QWidget *parent, const char *hint, QStyle::StandardPixmap glyph) {
  auto *button = new QToolButton(parent);
  button->setToolTip(hint);
  button->setIcon(parent->style()->standardIcon(glyph));
  button->setAutoRaise(true);
  return button;
}

void FillColour(QWidget *widget, Qt::GlobalColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

TAdvStringGrid *ResultGrid(QWidget *parent, const int (&widths)[ResultCols]) {
  auto *grid = new TAdvStringGrid(parent, ResultCols, ResultRows);
  grid->SetDefaultRowHeight(21);
  for (int c = 0; c < ResultCols; ++c)
    grid->SetColWidth(c, widths[c]);
  return grid;
}

} // namespace

bool TTrackSaveDialog::Execute() {
  TFileDialogOptions options;
  options.FileName = FileName;
  options.Filter = Filter;
  options.DefaultExt = DefaultExt;
  const auto chosen = Dialogs().SaveFile(options);
  if (!chosen)
    return false;
  FileName = *chosen;
  return true;
}

TTrackForm::TTrackForm(QWidget *parent) : TForm(parent) {
  setWindowTitle("Mouse Social Behavior");
  resize(1280, 752);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  ClientPanel = LoweredPanel(this);
  outer->addWidget(ClientPanel);
  auto *client = new QVBoxLayout(ClientPanel);
  client->setContentsMargins(1, 1, 1, 1);
  client->setSpacing(0);

  BuildToolPanel();
  client->addWidget(ToolPanel);
  PageControl = new QTabWidget(ClientPanel);
  client->addWidget(PageControl, 1);
  BuildTrackingTab();
  BuildDataTab();
  PageControl->setCurrentWidget(TrackingTabSheet);

  // Workbooks, not videos: a workbook saved under ".avi" would be lost to
  // every program that looks for it.
  SaveDialog.Filter = "Excel Workbook|*.xlsx";
  SaveDialog.DefaultExt = ".xlsx";

  PopupMenu1 = new QMenu(this);
  CopyDatatoClipboard1 = PopupMenu1->addAction("Copy Data  to Clipboard");
  CopyListtoClipboard1 = PopupMenu1->addAction("Copy List to Clipboard");
  connect(CopyDatatoClipboard1, &QAction::triggered, this,
          Guarded([this](bool) { CopyDatatoClipboard1Click(); }));
  connect(CopyListtoClipboard1, &QAction::triggered, this,
          Guarded([this](bool) { CopyListtoClipboard1Click(); }));
  connect(FileSaveBitBtn, &QToolButton::clicked, this,
          Guarded([this](bool) { FileSaveBitBtnClick(); }));
  connect(CopyBitBtn, &QToolButton::clicked, this, Guarded([this](bool) { CopyBitBtnClick(); }));
  connect(TimerResetButton, &QPushButton::clicked, this,
          Guarded([this](bool) { TimerResetButtonClick(); }));

  BuildPipeline();
}

void TTrackForm::BuildPipeline() {
  GrayScaleComponent = std::make_unique<TVLGrayScale>();
  VLGrayScale = GrayScaleComponent.get();

  using TProcessData =
      void (TTrackForm::*)(TLPComponent *, const TVLImageBuffer &, TVLImageBuffer &, bool &);
  const TProcessData processData[CageSlots] = {
      &TTrackForm::VLGenericFilter0ProcessData, &TTrackForm::VLGenericFilter1ProcessData,
      &TTrackForm::VLGenericFilter2ProcessData, &TTrackForm::VLGenericFilter3ProcessData,
      &TTrackForm::VLGenericFilter4ProcessData, &TTrackForm::VLGenericFilter5ProcessData,
      &TTrackForm::VLGenericFilter6ProcessData, &TTrackForm::VLGenericFilter7ProcessData};
  using TProgress = void (TTrackForm::*)(TVLDSVideoLogger *, int64_t);
  const TProgress progress[CageSlots] = {
      &TTrackForm::VLDSVideoLogger0Progress, &TTrackForm::VLDSVideoLogger1Progress,
      &TTrackForm::VLDSVideoLogger2Progress, &TTrackForm::VLDSVideoLogger3Progress,
      &TTrackForm::VLDSVideoLogger4Progress, &TTrackForm::VLDSVideoLogger5Progress,
      &TTrackForm::VLDSVideoLogger6Progress, &TTrackForm::VLDSVideoLogger7Progress};

  for (int c = 0; c < CageSlots; ++c) {
    CropComponents[c] = std::make_unique<TVLCrop>();
    Crops[c] = CropComponents[c].get();
    Crops[c]->SetRegion(0, 40, 200, 160);
    VLGrayScale->OutputPin.Connect(Crops[c]->InputPin);

    auto detector = std::make_unique<TVLMotionDetect>();
    detector->MotionGrid().SetCols(16);
    detector->MotionGrid().SetRows(12);
    TVLNoiseReduction noise;
    TVLPoint anchor;
    anchor.SetX(2);
    anchor.SetY(2);
    noise.SetAnchor(anchor);
    noise.SetNoiseLevels(TVLWienerNoiseLevels{});
    detector->SetNoiseReduction(noise);
    detector->SetCountMode(cmProportional);
    detector->SetSynchronizeType(stQueue);
    detector->OnMotionDetect = [this](TVLMotionDetect *sender, int32_t maxValue,
                                      TVLCellPoint &cell) {
      VLMotionDetect0MotionDetect(sender, maxValue, cell);
    };
    Detectors[c] = detector.get();
    DetectorCells[c] = std::make_unique<TMotionDetectCells>(*detector);
    CageCells[c] = DetectorCells[c].get();
    DetectorComponents[c] = std::move(detector);
    Crops[c]->OutputPin.Connect(Detectors[c]->InputPin());

    // Cage 0's callback goes to the main thread once more, one frame at a
    // time; the others run within their detector's main-thread work.
    FilterComponents[c] = std::make_unique<TVLGenericFilter>();
    GenericFilters[c] = FilterComponents[c].get();
    GenericFilters[c]->SetSynchronizeType(c == 0 ? stSingleBuffer : stNone);
    GenericFilters[c]->OnProcessData =
        [this, handler = processData[c]](TLPComponent *sender, const TVLImageBuffer &in,
                                         TVLImageBuffer &out,
                                         bool &send) { (this->*handler)(sender, in, out, send); };
    Detectors[c]->OutputPin().Connect(GenericFilters[c]->InputPin);

    LoggerComponents[c] = std::make_unique<TVLDSVideoLogger>();
    Loggers[c] = LoggerComponents[c].get();
    Loggers[c]->OnProgress = [this, handler = progress[c]](TVLDSVideoLogger *sender,
                                                           int64_t frame) {
      (this->*handler)(sender, frame);
    };
    Crops[c]->OutputPin.Connect(Loggers[c]->InputPin);
  }
}

TTrackForm::~TTrackForm() {
  if (TrackForm == this)
    TrackForm = nullptr;
  // From the camera side down: a frame still on its way must not reach a
  // half-destroyed window, and a logger finishing its file must not report
  // progress to it.
  GrayScaleComponent.reset();
  for (int c = 0; c < CageSlots; ++c) {
    CropComponents[c].reset();
    DetectorComponents[c].reset();
    FilterComponents[c].reset();
    LoggerComponents[c]->OnProgress = nullptr;
    LoggerComponents[c].reset();
  }
}

void TTrackForm::BuildToolPanel() {
  ToolPanel = LoweredPanel(ClientPanel);
  ToolPanel->setFixedHeight(33);
  auto *row = new QHBoxLayout(ToolPanel);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);

  FilePanel = LoweredPanel(ToolPanel);
  FilePanel->setFixedWidth(472);
  auto *files = new QHBoxLayout(FilePanel);
  files->setContentsMargins(2, 0, 2, 0);
  files->setSpacing(2);
  FileOpenBitBtn = GlyphButton(FilePanel, "Open file", QStyle::SP_DialogOpenButton);
  CloseBitBtn = GlyphButton(FilePanel, "Close File", QStyle::SP_DialogCloseButton);
  FileSaveBitBtn = GlyphButton(FilePanel, "Save Data", QStyle::SP_DialogSaveButton);
  CopyBitBtn = GlyphButton(FilePanel, "Copy", QStyle::SP_FileDialogDetailedView);
  ConfigButton = new QPushButton("Config", FilePanel);
  PreviewButton = new QPushButton("Preview", FilePanel);
  RecButton = new QPushButton("Record", FilePanel);
  StartButton = new QPushButton("Play", FilePanel);
  StartButton->setEnabled(false);
  StopButton = new QPushButton("Stop", FilePanel);
  DataButton = new QPushButton("Data", FilePanel);
  for (QWidget *w : {static_cast<QWidget *>(FileOpenBitBtn), static_cast<QWidget *>(CloseBitBtn),
                     static_cast<QWidget *>(FileSaveBitBtn), static_cast<QWidget *>(CopyBitBtn),
                     static_cast<QWidget *>(ConfigButton), static_cast<QWidget *>(PreviewButton),
                     static_cast<QWidget *>(RecButton), static_cast<QWidget *>(StartButton),
                     static_cast<QWidget *>(StopButton), static_cast<QWidget *>(DataButton)})
    files->addWidget(w);
  row->addWidget(FilePanel);

  Panel3 = LoweredPanel(ToolPanel);
  Panel3->setFixedWidth(257);
  auto *block = new QHBoxLayout(Panel3);
  block->setContentsMargins(2, 0, 2, 0);
  block->addWidget(new QLabel("   Block Size (hh:mm:ss)", Panel3));
  BlockHourUpDown = new TUpDown(Panel3, 0, 24, 0);
  BlockMinUpDown = new TUpDown(Panel3, 0, 59, 5);
  BlockSecUpDown = new TUpDown(Panel3, 0, 59, 0);
  for (TUpDown *u : {BlockHourUpDown, BlockMinUpDown, BlockSecUpDown})
    block->addWidget(u);
  row->addWidget(Panel3);

  Panel1 = LoweredPanel(ToolPanel);
  Panel1->setFixedWidth(344);
  auto *timer = new QHBoxLayout(Panel1);
  timer->setContentsMargins(2, 0, 2, 0);
  timer->addWidget(new QLabel("    Recording Timer (hh:mm:ss)", Panel1));
  RHourUpDown = new TUpDown(Panel1, 0, 24, 0);
  RMinUpDown = new TUpDown(Panel1, 0, 59, 10);
  RSecUpDown = new TUpDown(Panel1, 0, 59, 0);
  for (TUpDown *u : {RHourUpDown, RMinUpDown, RSecUpDown})
    timer->addWidget(u);
  TimerResetButton = new QPushButton("Reset", Panel1);
  timer->addWidget(TimerResetButton);
  row->addWidget(Panel1);
  row->addStretch(1);
}

void TTrackForm::BuildTrackingTab() {
  TrackingTabSheet = new QWidget;
  PageControl->addTab(TrackingTabSheet, "Online Tracking");
  auto *row = new QHBoxLayout(TrackingTabSheet);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // Left (client): the cage panels, then the data list.
  RecordVideoPanel = new QWidget(TrackingTabSheet);
  auto *left = new QVBoxLayout(RecordVideoPanel);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  TrackingPanel = new QFrame(RecordVideoPanel);
  TrackingPanel->setFixedSize(726, 400);
  left->addWidget(TrackingPanel);
  Panel7 = new QLabel("Data List", RecordVideoPanel);
  Panel7->setFixedHeight(29);
  Panel7->setAlignment(Qt::AlignCenter);
  left->addWidget(Panel7);
  SumSG = ResultGrid(RecordVideoPanel, SumColWidths);
  left->addWidget(SumSG, 1);
  row->addWidget(RecordVideoPanel, 1);

  // Right: the selected cage enlarged, its drawing and the frame labels.
  ResizedDisplayPanel = LoweredPanel(TrackingTabSheet);
  ResizedDisplayPanel->setFixedWidth(364);
  FillColour(ResizedDisplayPanel, Qt::white);
  auto *right = new QVBoxLayout(ResizedDisplayPanel);
  right->setContentsMargins(1, 1, 1, 1);
  right->setSpacing(0);

  Panel5 = new QFrame(ResizedDisplayPanel);
  Panel5->setFixedHeight(25);
  auto *select = new QHBoxLayout(Panel5);
  select->setContentsMargins(0, 0, 0, 0);
  select->addWidget(new QLabel("    Cage Selected", Panel5));
  CageComboBox = new QComboBox(Panel5);
  select->addWidget(CageComboBox);
  right->addWidget(Panel5);

  ResizedVideoPanel = new QFrame(ResizedDisplayPanel);
  ResizedVideoPanel->setFixedHeight(200);
  FillColour(ResizedVideoPanel, Qt::white);
  SubjectPanel = new QFrame(ResizedVideoPanel);
  SubjectPanel->setGeometry(0, 0, 4, 4);
  FillColour(SubjectPanel, Qt::red);
  right->addWidget(ResizedVideoPanel);

  ChartPanel = new QFrame(ResizedDisplayPanel);
  ChartPanel->setFixedHeight(TrackingImageHeight);
  FillColour(ChartPanel, Qt::white);
  TrackingImage = new TImage(ChartPanel);
  TrackingImage->setGeometry(0, 0, TrackingImageWidth, TrackingImageHeight);
  MotionSG = new TAdvStringGrid(ChartPanel, 20, 12);
  MotionSG->SetFixedCols(0);
  MotionSG->SetFixedRows(0);
  MotionSG->SetDefaultRowHeight(20);
  for (int c = 0; c < 20; ++c)
    MotionSG->SetColWidth(c, 20);
  MotionSG->setVisible(false);
  right->addWidget(ChartPanel);

  Panel4 = new QFrame(ResizedDisplayPanel);
  auto *labels = new QVBoxLayout(Panel4);
  FrameLabel = new QLabel("Frame:", Panel4);
  SecondsLabel = new QLabel("Seconds:", Panel4);
  labels->addWidget(FrameLabel);
  labels->addWidget(SecondsLabel);
  labels->addStretch(1);
  right->addWidget(Panel4, 1);
  row->addWidget(ResizedDisplayPanel);
}

void TTrackForm::BuildDataTab() {
  DataTabSheet = new QWidget;
  PageControl->addTab(DataTabSheet, "Data Review");
  auto *row = new QHBoxLayout(DataTabSheet);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  ConfigPanel = LoweredPanel(DataTabSheet);
  ConfigPanel->setFixedWidth(362);
  row->addWidget(ConfigPanel);
  DataPanel = new QWidget(DataTabSheet);
  auto *data = new QVBoxLayout(DataPanel);
  data->setContentsMargins(0, 0, 0, 0);
  data->setSpacing(0);
  Panel10 = new QLabel("    Data Summary", DataPanel);
  Panel10->setFixedHeight(29);
  data->addWidget(Panel10);
  DataSG = ResultGrid(DataPanel, DataColWidths);
  data->addWidget(DataSG, 1);
  row->addWidget(DataPanel, 1);
}

void TTrackForm::SetConfigLink(const TTrackConfigLink *link) {
  Config = link ? link : &DefaultConfig;
}

int TTrackForm::CageCount() const {
  return Config->CageCount();
}

void TTrackForm::SetCageCells(int cage, const TMotionCells *cells) {
  if (cage < 0 || cage >= CageSlots)
    return;
  CageCells[cage] = cells ? cells : DetectorCells[cage].get();
}

void TTrackForm::LocateSubject(int cage) {
  if (cage < 0 || cage >= CageSlots || !CageCells[cage])
    return;
  TrackCore::LocateSubject(Cages[cage], *CageCells[cage], *this, &MotionSG->Cells());
}

// The frames the callbacks receive are neither changed nor looked at; the
// detector's cells hold what locating needs.
void TTrackForm::VLGenericFilter0ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(0);
}
void TTrackForm::VLGenericFilter1ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(1);
}
void TTrackForm::VLGenericFilter2ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(2);
}
void TTrackForm::VLGenericFilter3ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(3);
}
void TTrackForm::VLGenericFilter4ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(4);
}
void TTrackForm::VLGenericFilter5ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(5);
}
void TTrackForm::VLGenericFilter6ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(6);
}
void TTrackForm::VLGenericFilter7ProcessData(TLPComponent *, const TVLImageBuffer &,
                                             TVLImageBuffer &, bool &) {
  LocateSubject(7);
}

void TTrackForm::VLDSVideoLogger0Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(0, f);
}
void TTrackForm::VLDSVideoLogger1Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(1, f);
}
void TTrackForm::VLDSVideoLogger2Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(2, f);
}
void TTrackForm::VLDSVideoLogger3Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(3, f);
}
void TTrackForm::VLDSVideoLogger4Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(4, f);
}
void TTrackForm::VLDSVideoLogger5Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(5, f);
}
void TTrackForm::VLDSVideoLogger6Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(6, f);
}
void TTrackForm::VLDSVideoLogger7Progress(TVLDSVideoLogger *, int64_t f) {
  ProcessFrame(7, f);
}

void TTrackForm::VLMotionDetect0MotionDetect(TVLMotionDetect *, int32_t, TVLCellPoint &) {}

void TTrackForm::ProcessFrame(int cage, int64_t frame) {
  if (cage < 0 || cage >= CageSlots)
    return;
  const TrackCore::TFrameOutcome out =
      TrackCore::ProcessFrame(Cages[cage], cage, frame, CageCount(), *this);
  if (out.Draw != TrackCore::TFrameOutcome::DrawNone && CageComboBox->currentIndex() == cage) {
    const int x = static_cast<int>(out.X), y = static_cast<int>(out.Y);
    if (out.Draw == TrackCore::TFrameOutcome::DrawMoveTo)
      TrackingImage->Canvas()->MoveTo(x, y);
    else
      TrackingImage->Canvas()->LineTo(x, y);
    SubjectPanel->move(static_cast<int>(out.X - 2), static_cast<int>(out.Y - 2));
  }
  if (out.Refresh) {
    FrameLabel->setText(QString::fromStdString("Frame: " + FrameText));
    SecondsLabel->setText(QString::fromStdString("Seconds: " + SecondsText));
    WriteCageTotals(cage);
  }
  if (out.SetTimer)
    SetRecordingTimer(RemainingSeconds);
  if (out.EndRun)
    EndRun();
}

void TTrackForm::BuildResultGrids() {
  const int cages = CageCount();
  std::vector<TrackGrids::TCageLabel> labels;
  for (int p = 0; p < cages; ++p)
    labels.push_back({p < CageSlots ? Loggers[p]->GetFileName() : std::string(),
                      Config->SubjectCell(3, p + 1), Config->SubjectCell(4, p + 1)});
  TrackGrids::BuildResultGrids(DataSG->Cells(), SumSG->Cells(),
                               TrackGrids::MakeResultLayout(Cages[0], cages), labels);
}

void TTrackForm::WriteCageTotals(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  TrackGrids::WriteCageTotals(DataSG->Cells(), SumSG->Cells(),
                              TrackGrids::MakeResultLayout(Cages[0], CageCount()), Cages[cage],
                              cage);
}

void TTrackForm::SetRecordingTimer(int seconds) {
  RHourUpDown->SetPosition(seconds / 3600);
  RMinUpDown->SetPosition(seconds % 3600 / 60);
  RSecUpDown->SetPosition(seconds % 60);
}

void TTrackForm::EndRun() {
  RunState = 0;
}

void TTrackForm::FileSaveBitBtnClick() {
  // Each workbook on its own: a refused or failed first one still lets the
  // user save the second.
  auto save = [this](TAdvStringGrid *grid, const char *proposed) {
    SaveDialog.FileName = proposed;
    if (!SaveDialog.Execute())
      return;
    try {
      grid->SaveToXLS(SaveDialog.FileName);
    } catch (const std::exception &e) {
      std::string message = e.what();
      if (message.find(SaveDialog.FileName) == std::string::npos)
        message = "Could not save \"" + SaveDialog.FileName + "\": " + message;
      Dialogs().ErrorBox(message);
    }
  };
  save(DataSG, "Data.xlsx");
  save(SumSG, "Data List.xlsx");
}

void TTrackForm::CopyBitBtnClick() {
  PopupMenu1->popup(QPoint(200, 100));
}

void TTrackForm::CopyDatatoClipboard1Click() {
  DataSG->CopyToClipBoard();
}

void TTrackForm::CopyListtoClipboard1Click() {
  SumSG->CopyToClipBoard();
}

void TTrackForm::TimerResetButtonClick() {
  SetRecordingTimer(0);
}
