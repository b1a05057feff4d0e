// The tracking window's cages: the panels and their layout, each cage's zone
// grid, scale and objects, the drawing of zones and tracks, and the cage
// shown enlarged.

#include "tracking/TrackFormParts.h"
#include "tracking/TrackUnit.h"

#include "tracking/core/CageScale.h"
#include "tracking/core/RunControl.h"
#include "ui/AdvStringGrid.h"
#include "ui/Canvas.h"
#include "ui/Captions.h"
#include "ui/Image.h"
#include "ui/Shape.h"
#include "ui/VLDSImageDisplay.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include <algorithm>

void TTrackForm::LayoutCagePanels() {
  const CageScale::TLayoutSizes s = CageScale::LayoutSizes(LayoutMode);
  CagesShown = s.CagesShown;
  TrackingPanel->setFixedSize(s.TrackingPanelWidth, s.TrackingPanelHeight);
  RecordVideoPanel->setMinimumWidth(s.RecordVideoPanelWidth);
  // The panels hold the enlarged view and the drawing whole, also where the
  // view is taller than the panel's design height.
  ChartPanel->setFixedSize(ChartWidth, std::max(s.ChartPanelHeight, s.ResizedDisplayHeight));
  ResizedVideoPanel->setFixedHeight(std::max(s.ResizedVideoPanelHeight, s.ResizedDisplayHeight));
  ResizedVLDSImageDisplay->setGeometry(0, 0, s.ResizedDisplayWidth, s.ResizedDisplayHeight);
  for (int i = 0; i < CageSlots; ++i) {
    if (i >= CagesShown) {
      CagePanels[i]->setVisible(false);
      continue;
    }
    CagePanels[i]->setVisible(true);
    CageLabels[i]->setVisible(true);
    const CageScale::TPanelRect r = CageScale::CagePanelRect(s, i);
    CagePanels[i]->setGeometry(r.Left, r.Top, r.Width, r.Height);
    Resizes[i]->SetSize(s.VideoWidth, s.VideoHeight);
    // Bottom-aligned in its panel.
    CageDisplays[i]->setGeometry(0, r.Height - s.VideoHeight, s.VideoWidth, s.VideoHeight);
    CageLabels[i]->move(10, 6);
    StateLabels[i]->move(200, 6);
    SetCageCaption(i, "Cage " + std::to_string(i + 1));
  }
}

void TTrackForm::SetCageCaption(int cage, const std::string &caption) {
  if (cage < 0 || cage >= CageSlots)
    return;
  // The state keeps its place unless a long caption reaches it; then it
  // moves right, but never out of the panel: a caption longer still is
  // shortened with an ellipsis and shows whole as its tooltip.
  constexpr int StateLeft = 200, Gap = 9, Margin = 4;
  QLabel *label = CageLabels[cage];
  QLabel *state = StateLabels[cage];
  const QString whole = QString::fromStdString(caption);
  SetCaption(label, whole);
  const int lastStateLeft =
      std::max(StateLeft, CagePanels[cage]->contentsRect().right() + 1 - Margin - state->width());
  const int stateLeft = std::clamp(label->x() + label->width() + Gap, StateLeft, lastStateLeft);
  const int room = std::max(0, stateLeft - Gap - label->x());
  if (label->width() > room) {
    // What the label needs beside its text's advance (margins, overhangs).
    const QFontMetrics metrics = label->fontMetrics();
    const int extra = std::max(0, label->width() - metrics.horizontalAdvance(whole));
    SetCaption(label, metrics.elidedText(whole, Qt::ElideRight, room - extra));
    if (label->width() > room)
      label->resize(room, label->height());
  }
  label->setToolTip(whole);
  state->move(stateLeft, state->y());
}

void TTrackForm::InitCage(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  CurrentCage = cage;
  setWindowTitle(QString("Kavolta: Cage %1").arg(cage + 1));
  // The drawing takes the enlarged view's pixel frame, in which the cage's
  // positions, zones and objects are placed and its markers shown over the
  // view; so both grids and every marker fit the picture.
  TrackingImage->setGeometry(QRect(QPoint(0, 0), ResizedVLDSImageDisplay->size()));
  ShowShapes();
  // Setting up a cage leaves the run state and the user's recording timer
  // alone: a cage taken into use at "Record" must not shorten or lengthen
  // the recording.
  Cages[cage].Tracking = false;
  RefreshCageGrid(cage);
  Cages[cage].SetObjectCount(2);
  SetCageScale(cage);
  Cages[cage].FrameRate = 10;
  Cages[cage].SetBlocks(2, 300);
  const TTrackSettings settings = Config->Settings();
  MotionCols = settings.MotionGridCols;
  MotionRows = settings.MotionGridRows;
  SizeMotionGrid(MotionCols, MotionRows);
}

void TTrackForm::ShowShapes() {
  for (QWidget *w : {static_cast<QWidget *>(Object1Panel), static_cast<QWidget *>(Object1Shape),
                     static_cast<QWidget *>(Zone1Shape), static_cast<QWidget *>(Object2Shape),
                     static_cast<QWidget *>(Zone2Shape)})
    w->setVisible(true);
}

void TTrackForm::SizeMotionGrid(int cols, int rows) {
  MotionSG->SetColCount(cols);
  MotionSG->SetRowCount(rows);
}

void TTrackForm::RefreshCageGrid(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  UpdateZoneGrid(cage, Cages[cage].ZoneCols, Cages[cage].ZoneRows);
  SizeMotionGrid(MotionCols, MotionRows);
}

void TTrackForm::UpdateZoneGrid(int cage, int, int) {
  BuildZoneGrid(cage);
}

void TTrackForm::BuildZoneGrid(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  const TTrackSettings settings = Config->Settings();
  CageScale::BuildDisplayZones(Cages[cage], settings.ZoneCols, settings.ZoneRows,
                               ResizedVLDSImageDisplay->width(), ResizedVLDSImageDisplay->height());
  DrawZones(cage);
  BuildResultGrids();
}

void TTrackForm::DrawZones(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  TCanvas *canvas = TrackingImage->Canvas();
  const CageScale::TZoneDrawing d = CageScale::ZoneDrawing(Cages[cage]);
  canvas->Pen().SetColor(clGreen);
  canvas->Brush().SetColor(clWhite);
  canvas->Rectangle(0, 0, d.Width, d.Height);
  for (const CageScale::TZoneDrawing::TBox &b : d.Boxes) {
    canvas->Rectangle(b.X1, b.Y1, b.X2, b.Y2);
    canvas->TextOut(b.TextX, b.TextY, b.Text);
  }
  canvas->Pen().SetColor(clRed);
  canvas->MoveTo(TrackingImage->width() / 2, TrackingImage->height() / 2);
}

void TTrackForm::DrawTrack(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  // A cage that has not recorded yet has no track to draw.
  const auto line = CageScale::TrackPolyline(Cages[cage]);
  if (line.empty())
    return;
  TCanvas *canvas = TrackingImage->Canvas();
  canvas->MoveTo(line[0].first, line[0].second);
  for (size_t i = 1; i < line.size(); ++i)
    canvas->LineTo(line[i].first, line[i].second);
}

void TTrackForm::SetCageScale(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  const TTrackSettings settings = Config->Settings();
  // The size the cage's crop was cut for: the centimetres come from the same
  // cage as the pictures.
  const CageLayout::TCageSize size = Config->CageSize(cage);
  CageScale::SetCageScale(Cages[cage], settings.ZoneCols, settings.ZoneRows, size.Width,
                          size.Height, TrackingImage->width(), TrackingImage->height());
  TrackingImage->Canvas()->MoveTo(TrackingImage->width() / 2, TrackingImage->height() / 2);
  LoadObjectShapes();
}

void TTrackForm::LoadObjectShapes() {
  const TTrackSettings settings = Config->Settings();
  const float px = Cages[0].PixelsPerCmX, py = Cages[0].PixelsPerCmY;
  auto load = [px, py](const TTrackObjectSettings &o, TShape *object, TShape *zone,
                       QFrame *marker) {
    using CageScale::ToPixels;
    object->resize(ToPixels(o.Width, px), ToPixels(o.Height, py));
    zone->resize(ToPixels(o.ZoneWidth, px), ToPixels(o.ZoneHeight, py));
    object->move(ToPixels(o.X, px), ToPixels(o.Y, py));
    marker->move(ToPixels(o.X, px), ToPixels(o.Y, py));
    if (o.ShapeIndex == 0) {
      object->SetShape(stCircle);
      zone->SetShape(stCircle);
    } else if (o.ShapeIndex == 1) {
      object->SetShape(stRectangle);
      zone->SetShape(stRectangle);
    }
    zone->move(ToPixels(o.ZoneX, px), ToPixels(o.ZoneY, py));
    object->Pen().SetColor(o.Colour);
    object->Brush().SetColor(o.Colour);
    zone->Pen().SetColor(o.Colour);
    object->Brush().SetStyle(o.Occupied ? bsDiagCross : bsClear);
  };
  load(settings.Object1, Object1Shape, Zone1Shape, Object1Panel);
  load(settings.Object2, Object2Shape, Zone2Shape, Object2Panel);
  for (int c = 0; c < CageSlots; ++c)
    SetObjectZones(c);
}

void TTrackForm::SetObjectZones(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  const TTrackSettings settings = Config->Settings();
  const TTrackObjectSettings &a = settings.Object1, &b = settings.Object2;
  CageScale::SetObjectZones(Cages[cage], {a.ZoneWidth, a.ZoneHeight, a.ZoneX, a.ZoneY},
                            {b.ZoneWidth, b.ZoneHeight, b.ZoneX, b.ZoneY});
}

void TTrackForm::CageComboBoxSelect() {
  const int i = CageComboBox->currentIndex();
  if (i == SelectedCage || i < 0 || i >= CageSlots)
    return;
  SelectedCage = i;
  // The selected row of the data list follows the cage.
  if (i + 1 < SumSG->RowCount())
    SumSG->setCurrentIndex(SumSG->model()->index(
        i + 1, SumSG->currentIndex().isValid() ? SumSG->currentIndex().column() : 0));
  SelectCageView();
}

void TTrackForm::SelectCageView() {
  if (SelectedCage < 0 || SelectedCage >= CageSlots)
    return;
  Crops[SelectedCage]->OutputPin.Connect(DetectVLResize->InputPin);
  if (RunState != RunControl::rsPreview) {
    DrawZones(SelectedCage);
    DrawTrack(SelectedCage);
  }
}

// Both lay the zone grids and the result grids out anew: never under a
// running recording, never over unsaved results unasked.
void TTrackForm::CropResizeOKButtonClick() {
  if (Recording || !DiscardUnsavedResults(*this))
    return;
  for (int c = 0; c < CageSlots; ++c)
    RefreshCageGrid(c);
}

void TTrackForm::SetZoneButtonClick() {
  if (Recording || !DiscardUnsavedResults(*this))
    return;
  for (int c = 0; c < CageSlots; ++c)
    BuildZoneGrid(c);
}
