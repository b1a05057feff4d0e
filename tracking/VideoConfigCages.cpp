// The configuration window's cages: the scales of the field, the default
// layouts, the positions typed into the cage grid, the markers over the
// preview and the crops they give each cage.

#include "tracking/VideoConfigUnit.h"

#include "tracking/core/ConfigCells.h"
#include "ui/AdvStringGrid.h"
#include "ui/UpDown.h"
#include "video/VLCrop.h"
#include "video/VLResize.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Every cage's own view, whatever the layout of the tracking window gave it.
constexpr int CageViewWidth = 320;
constexpr int CageViewHeight = 240;

void SetRegion(TVLCrop *crop, const CageLayout::TPixelRect &r) {
  if (crop)
    crop->SetRegion(r.Left, r.Top, r.Width, r.Height);
}

} // namespace

CageLayout::TCageScales TVideoConfigForm::AppliedScales() const {
  CageLayout::TCageScales s;
  s.FieldWidth = FieldWidth;
  s.FieldHeight = FieldHeight;
  s.VideoWidth = VideoWidth;
  s.VideoHeight = VideoHeight;
  s.CmPerPixelX = CmPerPixelX;
  s.CmPerPixelY = CmPerPixelY;
  s.VideoPerDisplayX = VideoPerDisplayX;
  s.VideoPerDisplayY = VideoPerDisplayY;
  s.CageWidth = CageWidth;
  s.CageHeight = CageHeight;
  s.CageVideoWidth = CageVideoWidth;
  s.CageVideoHeight = CageVideoHeight;
  s.CageDisplayWidth = CageDisplayWidth;
  s.CageDisplayHeight = CageDisplayHeight;
  return s;
}

void TVideoConfigForm::ComputeScales() {
  const CageLayout::TCageScales s = CageLayout::ComputeScales(
      FieldWidthUpDown->Position(), FieldHeightUpDown->Position(), RVideoWidthUpDown->Position(),
      RVideoHeightUpDown->Position(), VLResize->GetWidth(), VLResize->GetHeight(),
      CageWidthUpDown->Position(), CageHeightUpDown->Position());
  FieldWidth = s.FieldWidth;
  FieldHeight = s.FieldHeight;
  VideoWidth = s.VideoWidth;
  VideoHeight = s.VideoHeight;
  CmPerPixelX = s.CmPerPixelX;
  CmPerPixelY = s.CmPerPixelY;
  VideoPerDisplayX = s.VideoPerDisplayX;
  VideoPerDisplayY = s.VideoPerDisplayY;
  CageWidth = s.CageWidth;
  CageHeight = s.CageHeight;
  CageVideoWidth = s.CageVideoWidth;
  CageVideoHeight = s.CageVideoHeight;
  CageDisplayWidth = s.CageDisplayWidth;
  CageDisplayHeight = s.CageDisplayHeight;
  // Dimensions typed and not yet applied are told of anew once applied ones
  // change.
  ToldTypedSizes.reset();

  CageListComboBox->clear();
  std::vector<std::string> items;
  for (int i = 0; i < CageCount; ++i) {
    Cages[i].DisplayWidth = CageDisplayWidth;
    Cages[i].DisplayHeight = CageDisplayHeight;
    items.push_back("Cage " + std::to_string(i + 1));
    CageListComboBox->addItem(QString::fromStdString(items.back()));
  }
  CageListComboBox->setCurrentIndex(0);
  // The tracking window's cage list follows the count of its recording
  // until that ends.
  if (!RecordingRunning())
    Track->SetCageList(items, 0);
}

void TVideoConfigForm::SetMarkerRect(int cage, const CageLayout::TPixelRect &r) {
  CagePanels[cage]->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

void TVideoConfigForm::SetMarkerSize(int cage, int width, int height) {
  CagePanels[cage]->resize(width, height);
}

void TVideoConfigForm::CutCageCrop(int cage, const CageLayout::TPixelRect &r) {
  SetRegion(Track->Crop(cage), r);
  if (TVLResize *resize = Track->Resize(cage))
    resize->SetSize(CageViewWidth, CageViewHeight);
  // The cage size this crop holds: what the cage's centimetres are measured
  // by, whatever is typed into the up-downs later.
  CropSizes[cage] = {CageWidth, CageHeight};
}

CageLayout::TCageSize TVideoConfigForm::AppliedCageSize(int cage) const {
  if (cage >= 0 && cage < CageSlots && CropSizes[cage].Width > 0)
    return CropSizes[cage];
  return {CageWidth, CageHeight}; // a cage whose crop was never cut
}

void TVideoConfigForm::ShowMarkersInUse() {
  for (int i = 0; i < CageSlots; ++i)
    CagePanels[i]->setVisible(i < CageCount);
}

void TVideoConfigForm::LayoutCages(int mode) {
  const CageLayout::TLayoutMode m = CageLayout::LayoutModeValues(mode);
  CageCount = m.CageCount;
  CageNumUpDown->SetPosition(CageCount);
  CageWidthUpDown->SetPosition(m.CageWidth);
  CageHeightUpDown->SetPosition(m.CageHeight);
  ComputeScales();
  ShowMarkersInUse();
  CageSG->Clear();
  FillCageGridHeader();
  const CageLayout::TCageScales s = AppliedScales();
  for (int i = 0; i < CageCount; ++i) {
    CageLayout::DefaultPosition(mode, i, Cages[i].Left, Cages[i].Top);
    CageSG->SetCell(1, i + 1, ConfigCells::FloatText(Cages[i].Left));
    CageSG->SetCell(2, i + 1, ConfigCells::FloatText(Cages[i].Top));
    SetMarkerRect(i, CageLayout::MarkerRect(s, Cages[i]));
    CutCageCrop(i, CageLayout::LayoutCropRect(s, Cages[i]));
  }
  FillSubjectGrid();
}

void TVideoConfigForm::FillCageGridHeader() {
  CageSG->SetCell(0, 0, "Cage");
  CageSG->SetCell(1, 0, "Left (cm)");
  CageSG->SetCell(2, 0, "Top (cm)");
  for (int i = 0; i < CageCount; ++i)
    CageSG->SetCell(0, i + 1, std::to_string(i + 1));
}

void TVideoConfigForm::ReadCagePositions() {
  // During a recording the markers move, the crops wait for the next
  // "Record": every file keeps its cage's place and one picture size.
  const bool applyCrops = !RecordingRunning();
  ComputeScales();
  const CageLayout::TCageScales s = AppliedScales();
  for (int i = 0; i < CageCount; ++i) {
    SetMarkerSize(i, CageLayout::TruncPixels(Cages[i].DisplayWidth),
                  CageLayout::TruncPixels(Cages[i].DisplayHeight));
    // A cell that is not a number stops here with a message; the cages
    // before it keep their new places.
    Cages[i].Left = static_cast<float>(ConfigCells::TextToFloat(CageSG->Cell(1, i + 1)));
    Cages[i].Top = static_cast<float>(ConfigCells::TextToFloat(CageSG->Cell(2, i + 1)));
    SetMarkerRect(i, CageLayout::MarkerRect(s, Cages[i]));
    if (applyCrops)
      CutCageCrop(i, CageLayout::PositionCropRect(s, Cages[i]));
  }
}

void TVideoConfigForm::SelectZoneCrop() {
  const int i = CageListComboBox->currentIndex();
  // With no cage chosen the zone crop keeps its region.
  if (i < 0 || i >= CageSlots)
    return;
  SetRegion(ZoneCrop, CageLayout::PositionCropRect(AppliedScales(), Cages[i]));
}
