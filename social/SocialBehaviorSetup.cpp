// The social-behaviour window's set-up: the "Video Configuration" page, the
// default routine, the crop and resize of the camera image with the scale it
// gives, and the zone grid drawn over the resized view.

#include "social/SocialBehaviorUnit.h"
#include "social/SocialSpinner.h"

#include "social/core/ArenaGeometry.h"
#include "social/core/RecordingNotes.h"
#include "ui/AdvStringGrid.h"
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/DialogService.h"
#include "ui/Image.h"
#include "ui/NumIO.h"
#include "ui/UpDown.h"
#include "ui/VLDSImageDisplay.h"
#include "ui/WindowKit.h"
#include "video/VLCrop.h"
#include "video/VLResize.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// The capture component names the audio device it records with; the window
// selects none, so the component's default name shows.
const char *const CaptureAudioDeviceName = "Default";

QPushButton *Button(QWidget *parent, const char *name, const char *caption) {
  auto *button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}
} // namespace

void TSocialBehaviorForm::CreateSetupPages(QVBoxLayout *Left) {
  OriginalVideoCaption = new QLabel(OriginalVideoPanel);
  OriginalVideoCaption->setAlignment(Qt::AlignCenter);
  static_cast<QVBoxLayout *>(OriginalVideoPanel->layout())->insertWidget(0, OriginalVideoCaption);

  PageControl = new QTabWidget(LeftPanel);
  PageControl->setObjectName("PageControl");
  Left->addWidget(PageControl);
  Left->addStretch();

  VideoConfigTabSheet = new QWidget;
  auto *video = new QVBoxLayout(VideoConfigTabSheet);

  auto *crop = new QGroupBox("Crop and Resize", VideoConfigTabSheet);
  auto *cropGrid = new QGridLayout(crop);
  cropGrid->addWidget(new QLabel("Original Size (W, H)", crop), 0, 0);
  cropGrid->addWidget(new QLabel("320", crop), 0, 1);
  cropGrid->addWidget(new QLabel("240", crop), 0, 2);
  cropGrid->addWidget(new QLabel("Crop from (Left, Top) ", crop), 1, 0);
  CropLeftUpDown = Spinner(crop, "CropLeftUpDown", "CropLeftdit", 0, 100, 45);
  CropTopUpDown = Spinner(crop, "CropTopUpDown", "CropTopEdit", 0, 100, 72);
  cropGrid->addWidget(CropLeftUpDown, 1, 1);
  cropGrid->addWidget(CropTopUpDown, 1, 2);
  cropGrid->addWidget(new QLabel("Size after Crop (W, H)", crop), 2, 0);
  FieldWUpDown = Spinner(crop, "FieldWUpDown", "FieldWEdit", 80, 320, 240);
  FieldHUpDown = Spinner(crop, "FieldHUpDown", "FieldHEdit", 60, 240, 120);
  cropGrid->addWidget(FieldWUpDown, 2, 1);
  cropGrid->addWidget(FieldHUpDown, 2, 2);
  cropGrid->addWidget(new QLabel("Resize (% of Original)", crop), 3, 0);
  ResizeUpDown = Spinner(crop, "ResizeUpDown", "ResizeNumIO3", 100, 200, 150);
  ResizeUpDown->SetIncrement(25);
  cropGrid->addWidget(ResizeUpDown, 3, 1);
  cropGrid->addWidget(new QLabel("Fieldl Dmension (W, H)              cm               cm", crop),
                      4, 0, 1, 3);
  pWidthNumIO = new TNumIO(crop, 180);
  pWidthNumIO->setObjectName("pWidthNumIO");
  pHeightNumIO = new TNumIO(crop, 130);
  pHeightNumIO->setObjectName("pHeightNumIO");
  cropGrid->addWidget(pWidthNumIO, 5, 1);
  cropGrid->addWidget(pHeightNumIO, 5, 2);
  CropResizeOKButton = Button(crop, "CropResizeOKButton", "OK");
  cropGrid->addWidget(CropResizeOKButton, 6, 2);
  video->addWidget(crop);

  auto *zones = new QGroupBox("Zone Configuration", VideoConfigTabSheet);
  auto *zoneGrid = new QGridLayout(zones);
  zoneGrid->addWidget(new QLabel("Colums", zones), 0, 0);
  zoneGrid->addWidget(new QLabel("Rows", zones), 0, 1);
  ZoneColUpDown = Spinner(zones, "ZoneColUpDown", "ZoneColEdit", 1, 16, 3);
  ZoneRowUpDown = Spinner(zones, "ZoneRowUpDown", "ZoneRowEdit", 1, 8, 1);
  zoneGrid->addWidget(ZoneColUpDown, 1, 0);
  zoneGrid->addWidget(ZoneRowUpDown, 1, 1);
  zoneGrid->addWidget(new QLabel("Space", zones), 2, 0);
  ColSpaceUpDown = Spinner(zones, "ColSpaceUpDown", "ColSpaceEdit", 0, 100, 0);
  RowSpaceUpDown = Spinner(zones, "RowSpaceUpDown", "RowSpaceEdit", 0, 100, 0);
  zoneGrid->addWidget(ColSpaceUpDown, 3, 0);
  zoneGrid->addWidget(RowSpaceUpDown, 3, 1);
  SetZoneButton = Button(zones, "SetZoneButton", "Set Zones");
  zoneGrid->addWidget(SetZoneButton, 3, 2);
  video->addWidget(zones);

  auto *motion = new QGroupBox("Motion Grid Configuration", VideoConfigTabSheet);
  auto *motionGrid = new QGridLayout(motion);
  motionGrid->addWidget(new QLabel("Colums", motion), 0, 0);
  motionGrid->addWidget(new QLabel("Rows", motion), 0, 1);
  MotionGridColUpDown = Spinner(motion, "MotionGridColUpDown", "MotionGridColEdit", 4, 40, 20);
  MotionGridRowUpDown = Spinner(motion, "MotionGridRowUpDown", "MotionGridRowEdit", 3, 30, 10);
  motionGrid->addWidget(MotionGridColUpDown, 1, 0);
  motionGrid->addWidget(MotionGridRowUpDown, 1, 1);
  SetGridButton = Button(motion, "SetGridButton", "Set Grids");
  motionGrid->addWidget(SetGridButton, 1, 2);
  video->addWidget(motion);
  video->addStretch();

  PageControl->addTab(VideoConfigTabSheet, "Video Configuration");
  CreateObjectPage();
  PageControl->addTab(ObjectConfigTabSheet, "Object Configuration");
  PageControl->setCurrentWidget(ObjectConfigTabSheet);

  // The tool bar's block size and cage count are shown for the user's notes
  // only: blocks are always 300 s and the window measures one arena.
  auto *toolBar = static_cast<QHBoxLayout *>(ToolBarPanel->layout());
  auto *block = new QGroupBox("   Block Size (hh:mm:ss)", ToolBarPanel);
  auto *blockRow = new QHBoxLayout(block);
  BlockSizeTimeEdit = new QTimeEdit(QTime(0, 5, 0), block);
  BlockSizeTimeEdit->setDisplayFormat("H:mm:ss");
  blockRow->addWidget(BlockSizeTimeEdit);
  auto *cages = new QGroupBox("    No. of Cage", ToolBarPanel);
  auto *cageRow = new QHBoxLayout(cages);
  CageCountUpDown = Spinner(cages, "CageCountUpDown", "CageCountEdit", 1, 8, 1);
  cageRow->addWidget(CageCountUpDown);
  const int end = toolBar->count() - 1; // before the closing stretch
  toolBar->insertWidget(end, cages);
  toolBar->insertWidget(end, block);
}

void TSocialBehaviorForm::SetDefaultConfiguration() {
  OriginalVideoCaption->setText(QString("Original Video: ") + CaptureAudioDeviceName);
  RunState = 0;
  Data.ZoneCols = 3;
  Data.ZoneRows = 1;
  // The drawing surface fills the chart panel: both have the view's size.
  Image->move(0, 0);
  SetCropControls(45, 72, 240, 120);
  ApplyCropResize();
  UpdateZoneGrid(Data.ZoneCols, Data.ZoneRows);
  Data.SetObjectCount(2);
  MotionCols = 20;
  MotionRows = 10;
  SizeMotionGrid(20, 10);
  SetRecordingTimer(603);
  Data.FrameRate = 10;
  Data.SetBlocks(2, 300);
  UpdateObjectShapes();
}

void TSocialBehaviorForm::SetCropControls(int Left, int Top, int Width, int Height) {
  CropLeftUpDown->SetPosition(Left);
  CropTopUpDown->SetPosition(Top);
  FieldWUpDown->SetPosition(Width);
  FieldHUpDown->SetPosition(Height);
}

void TSocialBehaviorForm::SetCropAndResize() {
  VLCrop->SetRegion(CropLeftUpDown->Position(), CropTopUpDown->Position(), FieldWUpDown->Position(),
                    FieldHUpDown->Position());
  const float factor = SocialResizeFactor(ResizeUpDown->Position());
  VLResize->SetSize(SocialResizedLength(VLCrop->GetWidth(), factor),
                    SocialResizedLength(VLCrop->GetHeight(), factor));
}

void TSocialBehaviorForm::ApplyCropResize() {
  SetCropAndResize();
  const float factor = SocialResizeFactor(ResizeUpDown->Position());
  SetViewSize(VLResize->GetWidth(), VLResize->GetHeight());

  const double fieldWidth = pWidthNumIO->Value();
  const bool scaled = SetSocialScale(Data, fieldWidth, factor);
  if (!scaled && SocialFieldWidthValid(Data.FieldWidth))
    pWidthNumIO->SetValue(Data.FieldWidth);

  UpdateZoneGrid(Data.ZoneCols, Data.ZoneRows);
  SizeMotionGrid(MotionCols, MotionRows);

  // A field without width gives no scale from centimetres to pixels; the
  // objects and every travelled distance would be meaningless, so the field
  // keeps the width it had and the user is told.
  if (!scaled) {
    std::string text = "The field width must be a number of centimetres greater than 0.";
    if (SocialFieldWidthValid(Data.FieldWidth))
      text += " The previous width of " + NumIOText(Data.FieldWidth) + " cm is kept.";
    Dialogs().MessageBox(text, "Message");
  }
}

void TSocialBehaviorForm::BuildZoneGrid() {
  Data.ZoneCols = ZoneColUpDown->Position();
  Data.ZoneRows = ZoneRowUpDown->Position();
  Data.SetZoneGrid(Data.ZoneCols, Data.ZoneRows);
  Data.DisplayWidth = ResizedVLDSImageDisplay->width();
  Data.DisplayHeight = ResizedVLDSImageDisplay->height();
  LaySocialZoneGrid(Data);

  TCanvas *canvas = Image->Canvas();
  canvas->Pen().SetColor(clGreen);
  canvas->Brush().SetColor(clWhite);
  canvas->Brush().SetStyle(bsSolid);
  canvas->Rectangle(0, 0, Data.DisplayWidth, Data.DisplayHeight);
  for (const TSocialZoneOutline &zone : SocialZoneOutlines(Data)) {
    canvas->Rectangle(zone.X1, zone.Y1, zone.X2, zone.Y2);
    canvas->TextOut(zone.TextX, zone.TextY, zone.Text);
  }

  BuildResultGrids();
}

void TSocialBehaviorForm::UpdateZoneGrid(int Cols, int Rows) {
  ZoneColUpDown->SetPosition(Cols);
  ZoneRowUpDown->SetPosition(Rows);
  BuildZoneGrid();
}

void TSocialBehaviorForm::SizeMotionGrid(int Cols, int Rows) {
  MotionSG->SetColCount(Cols);
  MotionSG->SetRowCount(Rows);
}

void TSocialBehaviorForm::CropResizeOKButtonClick(QObject *) {
  // The file being written keeps the picture it began with; the spinners
  // keep the new settings, which the next Rec applies.
  if (Recording) {
    NoteAtNextRec(SettingsAtNextRecText);
    return;
  }
  // A new view lays the zone grid, and the result grid with it, anew.
  if (!ResultsMayBeCleared())
    return;
  ApplyCropResize();
}

void TSocialBehaviorForm::SetZoneButtonClick(QObject *) {
  // A new zone layout rebuilds the result grid: results not copied are asked
  // about first, and Cancel keeps grid, records and layout as they were.
  if (!ResultsMayBeCleared())
    return;
  BuildZoneGrid();
}

void TSocialBehaviorForm::SetGridButtonClick(QObject *) {
  // Lays the zone grid too, so it asks as "Set Zone" does.
  if (!ResultsMayBeCleared())
    return;
  MotionCols = MotionGridColUpDown->Position();
  MotionRows = MotionGridRowUpDown->Position();
  UpdateZoneGrid(MotionCols, MotionRows);
}

void TSocialBehaviorForm::ConnectSetupHandlers() {
  BindClick(CropResizeOKButton, this, &TSocialBehaviorForm::CropResizeOKButtonClick);
  BindClick(SetZoneButton, this, &TSocialBehaviorForm::SetZoneButtonClick);
  BindClick(SetGridButton, this, &TSocialBehaviorForm::SetGridButtonClick);
  ConnectObjectHandlers();
}
