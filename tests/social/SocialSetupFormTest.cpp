/*
 * Tests the setup side of the social behaviour window: spinner ranges and defaults, the page
 * layout, the arena geometry the default routine builds, and how the crop, zone, grid and object
 * controls change the window's Data and overlay. Each test gets a fresh fixture whose form has
 * already run SetDefaultConfiguration, with every dialog answered from a script. Type drives a
 * spinner as a user would, and AnyInkIn inspects the drawn zone grid. A recurring rule is that
 * editing a control alone changes nothing measured: the effect arrives only when the matching
 * button (OK, Set Zones, Set Grids) or handler runs.
 */
#include "social/SocialBehaviorUnit.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Typing.h"
#include "ui/AdvStringGrid.h"
#include "ui/Canvas.h"
#include "ui/ColorBox.h"
#include "ui/Image.h"
#include "ui/NumIO.h"
#include "ui/Shape.h"
#include "ui/UpDown.h"
#include "ui/VLDSImageDisplay.h"
#include "video/VLCrop.h"
#include "video/VLResize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// A window right after "Rat": created, then its default routine. Every
// dialog it might show is answered from a script, and an unexpected one
// fails the test.
class SocialSetupFormTest : public ::testing::Test {
protected:
  // Runs before every test, so each one starts from the 45/72 crop, the 150% resize and the three
  // zones checked in DefaultRoutineSetsUpTheArena.
  void SetUp() override { Form.SetDefaultConfiguration(); }

  // Types into a spinner's edit box and presses Enter, as the user does.
  static void Type(TUpDown *upDown, const char *text) {
    TypeOver(upDown->Edit(), text);
    // Enter commits the typed text to the spinner's Position. As the tests show, typing alone does
    // not redraw the object overlay.
    PressKey(upDown->Edit(), Qt::Key_Return);
  }

  static QRect Geometry(QWidget *w) { return w->geometry(); }

  // Declared before Form, so the script is constructed before the form and destroyed after it. Any
  // dialog the form shows during construction or destruction therefore still finds it.
  TScriptedDialogs Dialogs;
  TSocialBehaviorForm Form;
};

// Whether some pixel of `area` is neither the background nor the grid's
// green: the ink of a number.
bool AnyInkIn(TCanvas *canvas, QRect area) {
  // QRect's bottom() and right() are inclusive, so QRect(10, 10, 12, 16) scans x 10..21 and y
  // 10..25: exactly width × height pixels.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const TColor c = canvas->Pixel(x, y);
      // White background and green grid lines are skipped, and any other colour counts as ink.
      if (c != clWhite && c != clGreen)
        return true;
    }
  return false;
}
} // namespace

TEST_F(SocialSetupFormTest, SpinnersHaveTheirRangesAndDefaults) {
  struct TCase {
    TUpDown *UpDown;
    int Min, Max, Position;
  };
  // Each spinner's Min, Max and Position as the default routine leaves them.
  const TCase cases[] = {
      {Form.CropLeftUpDown, 0, 100, 45},     {Form.CropTopUpDown, 0, 100, 72},
      {Form.FieldWUpDown, 80, 320, 240},     {Form.FieldHUpDown, 60, 240, 120},
      {Form.ResizeUpDown, 100, 200, 150},    {Form.ZoneColUpDown, 1, 16, 3},
      {Form.ZoneRowUpDown, 1, 8, 1},         {Form.MotionGridColUpDown, 4, 40, 20},
      {Form.MotionGridRowUpDown, 3, 30, 10}, {Form.ColSpaceUpDown, 0, 100, 0},
      {Form.RowSpaceUpDown, 0, 100, 0},      {Form.Object1WUpDown, 4, 30, 20},
      {Form.Object1HUpDown, 4, 30, 20},      {Form.Object1XUpDown, 0, 120, 20},
      {Form.Object1YUpDown, 0, 100, 37},     {Form.Object2WUpDown, 4, 30, 20},
      {Form.Object2HUpDown, 4, 30, 20},      {Form.Object2XUpDown, 0, 120, 115},
      {Form.Object2YUpDown, 0, 100, 37},     {Form.Zone1WUpDown, 20, 60, 40},
      {Form.Zone1HUpDown, 20, 60, 40},       {Form.Zone2WUpDown, 20, 60, 40},
      {Form.Zone2HUpDown, 20, 60, 40},       {Form.O1ZoneXUpDown, 0, 40, 20},
      {Form.O1ZoneYUpDown, 20, 100, 37},     {Form.O2ZoneXUpDown, 0, 120, 115},
      {Form.O2ZoneYUpDown, 20, 100, 37},     {Form.RHourUpDown, 0, 24, 0},
      {Form.RMinUpDown, 0, 59, 10},          {Form.RSecUpDown, 0, 59, 3},
      {Form.CageCountUpDown, 1, 8, 1}};
  for (const TCase &c : cases) {
    // Names the spinner in any failure, since the loop body is the same for every case.
    SCOPED_TRACE(c.UpDown->objectName().toStdString());
    EXPECT_EQ(c.UpDown->Min(), c.Min);
    EXPECT_EQ(c.UpDown->Max(), c.Max);
    EXPECT_EQ(c.UpDown->Position(), c.Position);
  }
  EXPECT_EQ(Form.ResizeUpDown->Increment(), 25);
  EXPECT_EQ(Form.CropLeftUpDown->Edit()->objectName(), "CropLeftdit");
  // With an Increment of 25, one click moves 150 to 175.
  Form.ResizeUpDown->UpButton()->click();
  EXPECT_EQ(Form.ResizeUpDown->Position(), 175);
}

TEST_F(SocialSetupFormTest, PagesAndObjectControlsOfTheDesign) {
  ASSERT_EQ(Form.PageControl->count(), 2);
  EXPECT_EQ(Form.PageControl->tabText(0), "Video Configuration");
  EXPECT_EQ(Form.PageControl->tabText(1), "Object Configuration");
  EXPECT_EQ(Form.PageControl->currentWidget(), Form.ObjectConfigTabSheet);
  EXPECT_EQ(Form.pWidthNumIO->text(), "180");
  EXPECT_EQ(Form.pHeightNumIO->text(), "130");
  EXPECT_EQ(Form.CropResizeOKButton->text(), "OK");
  EXPECT_EQ(Form.SetZoneButton->text(), "Set Zones");
  EXPECT_EQ(Form.SetGridButton->text(), "Set Grids");
  EXPECT_EQ(Form.OriginalVLDSImageDisplay->size(), QSize(320, 241));

  EXPECT_EQ(Form.Object1Edit->text(), "Basket #1");
  EXPECT_EQ(Form.Object2Edit->text(), "Baske #t2");
  for (QComboBox *box : {Form.Object1ShapeComboBox, Form.Object2ShapeComboBox}) {
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "Circle");
    EXPECT_EQ(box->itemText(1), "Rectangle");
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_FALSE(box->isEditable());
  }
  EXPECT_EQ(Form.Object1ColorBox->Selected(), clLime);
  EXPECT_EQ(Form.Object2ColorBox->Selected(), clAqua);
  EXPECT_FALSE(Form.O1CheckBox->isChecked());
  EXPECT_FALSE(Form.O2CheckBox->isChecked());
  EXPECT_EQ(Form.O1CheckBox->text(), "Occupied");
  EXPECT_EQ(Form.Object1Panel->size(), QSize(6, 6));
  EXPECT_EQ(Form.Object1Panel->parentWidget(), Form.ResizedVideoPanel);
  EXPECT_EQ(Form.Object1Shape->parentWidget(), Form.ChartPanel);
  EXPECT_EQ(Form.Zone2Shape->Pen().Style(), psDot);
  EXPECT_EQ(Form.Zone2Shape->Pen().Width(), 2);
  EXPECT_EQ(Form.Object2Shape->Pen().Width(), 4);
  EXPECT_TRUE(Form.MotionSG->isHidden());
}

TEST_F(SocialSetupFormTest, DefaultRoutineSetsUpTheArena) {
  EXPECT_EQ(Form.OriginalVideoCaption->text(), "Original Video: Default");
  EXPECT_EQ(Form.RunState, 0);

  EXPECT_EQ(Form.VLCrop->GetLeft(), 45);
  EXPECT_EQ(Form.VLCrop->GetTop(), 72);
  EXPECT_EQ(Form.VLCrop->GetWidth(), 240);
  EXPECT_EQ(Form.VLCrop->GetHeight(), 120);
  EXPECT_EQ(Form.VLResize->GetWidth(), 360);
  EXPECT_EQ(Form.VLResize->GetHeight(), 180);
  // The panel is 2 pixels wider than the 360-pixel display it holds; CropAndResizeTakeEffectOnOK
  // checks the same +2 at every size.
  EXPECT_EQ(Form.ResizedDisplayPanel->width(), 362);
  EXPECT_EQ(Form.ResizedVLDSImageDisplay->size(), QSize(360, 180));
  EXPECT_EQ(Form.Image->size(), QSize(360, 180));
  EXPECT_EQ(Form.ChartPanel->height(), 180);

  const auto &d = Form.Data;
  EXPECT_EQ(d.DisplayWidth, 360);
  EXPECT_EQ(d.DisplayHeight, 180);
  // The crop width of 240 at factor 1.5 gives the display width of 360.
  EXPECT_EQ(d.ResizeFactor, 1.5);
  EXPECT_EQ(d.FieldWidth, 180.0);
  EXPECT_EQ(d.VideoWidth, 320.0);
  // 180 cm over 320 video pixels gives 0.5625 cm per video pixel. Divided by the factor 1.5 that
  // is 0.375 cm per display pixel, whose inverse is 8/3 pixels per cm.
  EXPECT_DOUBLE_EQ(d.CmPerVideoPixel, 0.5625);
  EXPECT_DOUBLE_EQ(d.CmPerDisplayPixel, 0.375);
  EXPECT_DOUBLE_EQ(d.PixelsPerCm, 8.0 / 3.0);
  EXPECT_EQ(d.ZoneCols, 3);
  EXPECT_EQ(d.ZoneRows, 1);
  ASSERT_EQ(d.ZoneCount, 3);
  // Left edges step by 119 and right edges by 120, so each zone after the first starts before the
  // previous zone's right edge.
  const double left[] = {0, 119, 238}, right[] = {120, 240, 360};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(d.Zones[k].X1, left[k]);
    EXPECT_EQ(d.Zones[k].X2, right[k]);
    EXPECT_EQ(d.Zones[k].Y2, 180);
    EXPECT_EQ(d.Zones[k].BlockCount, 2);
  }
  EXPECT_EQ(d.ObjectCount, 2);
  EXPECT_EQ(d.ObjectZones.size(), 2u);
  EXPECT_EQ(d.ObjectZones[0].Blocks.size(), 2u);
  EXPECT_EQ(d.BlockCount, 2);
  // 300-second blocks match the grid's second block row, "0:5:00--0:10:00", read in
  // NewWindowsGridShowsOnlyTheTotalsBand.
  EXPECT_EQ(d.BlockLength, 300);
  EXPECT_EQ(d.FrameRate, 10);

  EXPECT_EQ(Form.MotionCols, 20);
  EXPECT_EQ(Form.MotionRows, 10);
  EXPECT_EQ(Form.MotionSG->ColCount(), 20);
  EXPECT_EQ(Form.MotionSG->RowCount(), 10);
  EXPECT_EQ(Form.RHourUpDown->Position(), 0);
  EXPECT_EQ(Form.RMinUpDown->Position(), 10);
  EXPECT_EQ(Form.RSecUpDown->Position(), 3);
}

TEST_F(SocialSetupFormTest, NewWindowsGridShowsOnlyTheTotalsBand) {
  // The grid was laid out while there were neither objects nor blocks.
  const TAdvStringGrid &g = *Form.DataSG;
  // Built before any object or block existed, so only the zone columns and a Sum column appear,
  // with an empty column 7.
  EXPECT_EQ(g.Cell(3, 0), "Zone  1");
  EXPECT_EQ(g.Cell(6, 0), "Sum");
  EXPECT_EQ(g.Cell(7, 0), "");
  EXPECT_EQ(g.Cell(0, 1), "Sum");
  EXPECT_EQ(g.Cell(1, 6), "00:00:00--0:0:00");
  EXPECT_EQ(g.Cell(0, 7), "");

  // The next rebuild of the zone grid lays out the full grid.
  Form.SetZoneButton->click();
  // After Set Zones, the two object columns follow the three zone columns and their Sum at column
  // 6.
  EXPECT_EQ(g.Cell(7, 0), "Target #1");
  EXPECT_EQ(g.Cell(8, 0), "Target #2");
  EXPECT_EQ(g.Cell(0, 1), "1");
  EXPECT_EQ(g.Cell(1, 7), "0:5:00--0:10:00");
  EXPECT_EQ(g.Cell(0, 13), "Sum");
}

TEST_F(SocialSetupFormTest, ZoneGridIsDrawnInGreenWithItsNumbers) {
  TCanvas *canvas = Form.Image->Canvas();
  // The zone boundaries, with 359 as the last pixel column of the 360-pixel image.
  for (int x : {0, 119, 238, 359})
    EXPECT_EQ(canvas->Pixel(x, 100), clGreen) << x;
  EXPECT_EQ(canvas->Pixel(180, 0), clGreen);
  EXPECT_EQ(canvas->Pixel(180, 179), clGreen);
  EXPECT_EQ(canvas->Pixel(60, 100), clWhite);
  EXPECT_EQ(canvas->Pixel(300, 150), clWhite);
  // Each number starts 10 pixels right of and below its zone's corner.
  for (int x : {10, 129, 248}) {
    // Zone left edges 0, 119 and 238 plus 10 give x 10, 129 and 248.
    EXPECT_TRUE(AnyInkIn(canvas, QRect(x, 10, 12, 16))) << x;
    // The 7-pixel strip from x−8 to x−2 must be blank, which pins where the number begins.
    EXPECT_FALSE(AnyInkIn(canvas, QRect(x - 8, 10, 7, 16))) << x;
  }
}

TEST_F(SocialSetupFormTest, CropAndResizeTakeEffectOnOK) {
  struct TCase {
    int Percent, Width, Height;
  };
  // Width and height are the 240 × 120 crop times the factor, truncated. At 130% the factor is
  // float(1.3), just under 1.3, so 240 × 1.3 gives 311 rather than 312 and 120 × 1.3 gives 155.
  // The last case restores 150%.
  const TCase cases[] = {{130, 311, 155}, {125, 300, 150}, {175, 420, 210}, {150, 360, 180}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Percent);
    const int before = Form.Data.DisplayWidth;
    Form.ResizeUpDown->SetPosition(c.Percent);
    // Setting the spinner alone leaves the display at its previous size until OK.
    EXPECT_EQ(Form.ResizedVLDSImageDisplay->width(), before);
    Form.CropResizeOKButton->click();
    EXPECT_EQ(Form.VLResize->GetWidth(), c.Width);
    EXPECT_EQ(Form.VLResize->GetHeight(), c.Height);
    EXPECT_EQ(Form.ResizedVLDSImageDisplay->size(), QSize(c.Width, c.Height));
    EXPECT_EQ(Form.ResizedDisplayPanel->width(), c.Width + 2);
    EXPECT_EQ(Form.Data.DisplayWidth, c.Width);
    EXPECT_EQ(Form.Data.DisplayHeight, c.Height);
    EXPECT_EQ(Form.Data.Zones[2].X2, c.Width);
    EXPECT_EQ(Form.Data.ResizeFactor, static_cast<double>(static_cast<float>(c.Percent * 0.01)));
  }

  // A changed crop and field width count from the next "OK" on, not before.
  Form.SetCropControls(10, 20, 160, 100);
  Form.pWidthNumIO->setText("200");
  // Before OK, the crop keeps its 240 width and Data keeps the 180 cm field.
  EXPECT_EQ(Form.VLCrop->GetWidth(), 240);
  EXPECT_EQ(Form.Data.FieldWidth, 180.0);
  Form.CropResizeOKButton->click();
  EXPECT_EQ(Form.VLCrop->GetLeft(), 10);
  EXPECT_EQ(Form.VLCrop->GetTop(), 20);
  // A 160 × 100 crop at 150% gives 240 × 150. 200 cm over 320 video pixels gives 0.625 cm per
  // video pixel, and 1.5 / 0.625 = 2.4 pixels per cm.
  EXPECT_EQ(Form.Data.DisplayWidth, 240);
  EXPECT_EQ(Form.Data.DisplayHeight, 150);
  EXPECT_DOUBLE_EQ(Form.Data.CmPerVideoPixel, 0.625);
  EXPECT_DOUBLE_EQ(Form.Data.PixelsPerCm, 2.4);
}

TEST_F(SocialSetupFormTest, FieldWidthWithoutScaleIsRefusedWithAMessage) {
  // Zero, negative, non-numeric and empty inputs all lack a usable positive width.
  for (const char *text : {"0", "-20", "wide", ""}) {
    SCOPED_TRACE(text);
    Dialogs.AnswerMessage(mrOk);
    Form.ResizeUpDown->SetPosition(200);
    Form.pWidthNumIO->setText(text);
    Form.CropResizeOKButton->click();

    ASSERT_FALSE(Dialogs.Asked().empty());
    EXPECT_EQ(Dialogs.Asked().back().Caption, "Message");
    EXPECT_NE(Dialogs.Asked().back().Text.find("180 cm"), std::string::npos);
    // The rest of "OK" still happened, over the width the field had.
    EXPECT_EQ(Form.Data.DisplayWidth, 480);
    EXPECT_EQ(Form.Data.FieldWidth, 180.0);
    EXPECT_EQ(Form.pWidthNumIO->text(), "180");
    EXPECT_DOUBLE_EQ(Form.Data.PixelsPerCm, 1.0 / (0.5625 / 2.0));
  }
  // Every scripted answer was consumed, so each of the four inputs raised its message.
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

TEST_F(SocialSetupFormTest, SetGridsTurnsTheZoneGridIntoTheMotionGrid) {
  // The motion grid's 20 × 10 is beyond the zone spinners' maxima of 16 and 8, which end at those
  // maxima, giving 16 × 8 = 128 zones while MotionCols stays 20.
  Form.SetGridButton->click();
  EXPECT_EQ(Form.ZoneColUpDown->Position(), 16);
  EXPECT_EQ(Form.ZoneRowUpDown->Position(), 8);
  EXPECT_EQ(Form.Data.ZoneCount, 128);
  EXPECT_EQ(Form.Data.Zones.size(), 128u);
  EXPECT_EQ(Form.MotionCols, 20);

  // 6 × 4 fits both ranges, so the next Set Grids uses it for the zones and the motion grid alike.
  Form.MotionGridColUpDown->SetPosition(6);
  Form.MotionGridRowUpDown->SetPosition(4);
  Form.SetGridButton->click();
  EXPECT_EQ(Form.Data.ZoneCols, 6);
  EXPECT_EQ(Form.Data.ZoneRows, 4);
  EXPECT_EQ(Form.Data.ZoneCount, 24);
  EXPECT_EQ(Form.MotionCols, 6);
  EXPECT_EQ(Form.MotionRows, 4);
  // The hidden motion grid keeps its size until the crop is applied again.
  EXPECT_EQ(Form.MotionSG->ColCount(), 20);
  // OK resizes the hidden motion grid to the counts Set Grids stored.
  Form.CropResizeOKButton->click();
  EXPECT_EQ(Form.MotionSG->ColCount(), 6);
  EXPECT_EQ(Form.MotionSG->RowCount(), 4);
  EXPECT_EQ(Form.Data.ZoneCount, 24);
}

TEST_F(SocialSetupFormTest, SetZonesReadsTheZoneSpinners) {
  Type(Form.ZoneColUpDown, "2");
  Type(Form.ZoneRowUpDown, "2");
  // Typing changed only the spinners; Data still holds the default three zones.
  EXPECT_EQ(Form.Data.ZoneCount, 3); // nothing changes before "Set Zones"
  Form.SetZoneButton->click();
  EXPECT_EQ(Form.Data.ZoneCount, 4);
  // Index 3 is the bottom-right zone of the 2 × 2 grid.
  EXPECT_EQ(Form.Data.Zones[3].X1, 179);
  EXPECT_EQ(Form.Data.Zones[3].Y1, 90);

  // 25 is beyond the columns' range: the previous count stays.
  Type(Form.ZoneColUpDown, "25");
  // 25 is above the column spinner's Max of 16.
  Form.SetZoneButton->click();
  EXPECT_EQ(Form.Data.ZoneCols, 2);
  EXPECT_EQ(Form.Data.ZoneCount, 4);
}

TEST_F(SocialSetupFormTest, DefaultOverlayOfObjectsAndZones) {
  // Centre 20 cm × 8/3 = 53.33 truncates to 53, and half of the 53-pixel size is 26, so the left
  // edge is 27. The same truncation gives y 98 − 26 = 72, and the 6-pixel marker sits at 53 − 3 =
  // 50 and 98 − 3 = 95.
  EXPECT_EQ(Geometry(Form.Object1Shape), QRect(27, 72, 53, 53));
  EXPECT_EQ(Form.Object1Panel->pos(), QPoint(50, 95));
  // The 40 cm zone is 106 pixels wide. It is centred on 53, so its left edge is 53 − 53 = 0, and
  // its top is 98 − 53 = 45.
  EXPECT_EQ(Geometry(Form.Zone1Shape), QRect(0, 45, 106, 106));
  EXPECT_EQ(Geometry(Form.Object2Shape), QRect(280, 72, 53, 53));
  EXPECT_EQ(Form.Object2Panel->pos(), QPoint(303, 95));
  EXPECT_EQ(Geometry(Form.Zone2Shape), QRect(253, 45, 106, 106));
  EXPECT_EQ(Form.Object1Shape->Shape(), stCircle);
  EXPECT_EQ(Form.Zone2Shape->Shape(), stCircle);
  EXPECT_EQ(Form.Object1Shape->Pen().Color(), clLime);
  EXPECT_EQ(Form.Object1Shape->Brush().Style(), bsClear);
  EXPECT_EQ(Form.Zone2Shape->Pen().Color(), clAqua);
}

TEST_F(SocialSetupFormTest, ArrowClicksMoveTheOverlayTypingAloneDoesNot) {
  // 21 cm at 2.666... pixels per cm is a hair under 56 pixels in extended
  // precision, so the object's left edge truncates to 29 and the marker to 52.
  Form.Object1XUpDown->UpButton()->click();
  EXPECT_EQ(Form.Object1Shape->pos(), QPoint(29, 72));
  EXPECT_EQ(Form.Object1Panel->pos(), QPoint(52, 95));

  Type(Form.Zone2WUpDown, "60");
  EXPECT_EQ(Form.Zone2WUpDown->Position(), 60);
  // Typing alone leaves the drawn zone at its previous 106 pixels.
  EXPECT_EQ(Form.Zone2Shape->width(), 106);
  Form.O2ZoneYUpDown->DownButton()->click(); // any object handler redraws all
  // Like the 21 cm case, 60 cm falls just short of 160 pixels and truncates to 159. Half of that
  // is 79, so the left edge is 306 − 79 = 227.
  EXPECT_EQ(Form.Zone2Shape->width(), 159);
  EXPECT_EQ(Form.Zone2Shape->pos(), QPoint(227, 42));
}

TEST_F(SocialSetupFormTest, ReleasingTheMouseOverObject2XBoxRedrawsTheOverlay) {
  Type(Form.Object1HUpDown, "30");
  // The typed height has not yet reached the overlay.
  EXPECT_EQ(Form.Object1Shape->height(), 53);
  QLineEdit *edit = Form.Object2XUpDown->Edit();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(edit, &release);
  QApplication::processEvents();
  // The release on the Object2X box redraws object 1 as well. As with 60 cm, 30 cm truncates to 79
  // pixels rather than 80.
  EXPECT_EQ(Form.Object1Shape->height(), 79);
}

TEST_F(SocialSetupFormTest, ShapeColourAndOccupiedFollowTheirControls) {
  // Qt emits activated only for user choices, not for setCurrentIndex, so the shape stays a circle
  // until the signal is emitted below.
  Form.Object1ShapeComboBox->setCurrentIndex(1);
  EXPECT_EQ(Form.Object1Shape->Shape(), stCircle);
  emit Form.Object1ShapeComboBox->activated(1);
  EXPECT_EQ(Form.Object1Shape->Shape(), stRectangle);
  // The object's zone takes the object's shape, and object 2 is untouched.
  EXPECT_EQ(Form.Zone1Shape->Shape(), stRectangle);
  EXPECT_EQ(Form.Object2Shape->Shape(), stCircle);

  Form.Object2ColorBox->SetSelected(clRed);
  emit Form.Object2ColorBox->activated(Form.Object2ColorBox->currentIndex());
  EXPECT_EQ(Form.Object2Shape->Pen().Color(), clRed);
  EXPECT_EQ(Form.Object2Shape->Brush().Color(), clRed);
  EXPECT_EQ(Form.Zone2Shape->Pen().Color(), clRed);
  // The colour goes to the shapes' pen and brush; the marker panel keeps its aqua background.
  EXPECT_EQ(Form.Object2Panel->styleSheet(), "background-color: aqua;");

  // Occupied fills only that object's shape with a cross-hatched brush, and a second click clears
  // it.
  Form.O2CheckBox->click();
  EXPECT_EQ(Form.Object2Shape->Brush().Style(), bsDiagCross);
  EXPECT_EQ(Form.Object1Shape->Brush().Style(), bsClear);
  Form.O2CheckBox->click();
  EXPECT_EQ(Form.Object2Shape->Brush().Style(), bsClear);
}

TEST_F(SocialSetupFormTest, ObjectZonesFollowThePageOnlyWhenTaken) {
  Form.Object1ShapeComboBox->setCurrentIndex(1);
  // Copies the page into Data.ObjectZones, without the overlay's truncation: the centres are
  // exact, for example 20 × 8/3 = 160/3, and the radius 53 is half of the 106-pixel zone width.
  Form.SetObjectZones();
  const auto &z1 = Form.Data.ObjectZones[0];
  const auto &z2 = Form.Data.ObjectZones[1];
  EXPECT_EQ(z1.Shape, 1);
  EXPECT_EQ(z2.Shape, 0);
  EXPECT_EQ(z1.Width, 106);
  EXPECT_NEAR(z1.Circle.x, 160.0 / 3.0, 1e-9);
  EXPECT_NEAR(z2.Circle.x, 920.0 / 3.0, 1e-9);
  EXPECT_NEAR(z2.Circle.y, 296.0 / 3.0, 1e-9);
  EXPECT_EQ(z2.Circle.radius, 53.0);
  // A rectangle zone covers its corners, but the circle zone does not cover the matching corner of
  // its bounding box.
  EXPECT_TRUE(z1.Contains(2, 47)); // a corner of the rectangle
  EXPECT_FALSE(z2.Contains(254, 47));

  // Moving the zone on the page moves the overlay, not the measured zone.
  Form.O2ZoneXUpDown->UpButton()->click();
  // z2 is a reference into Data, so it would show a change at once; none happens until
  // SetObjectZones runs again.
  EXPECT_NEAR(z2.Circle.x, 920.0 / 3.0, 1e-9);
  Form.SetObjectZones();
  EXPECT_NEAR(z2.Circle.x, 116 * 8.0 / 3.0, 1e-9);
}

TEST_F(SocialSetupFormTest, WindowsAreIndependent) {
  // A second window built and configured in the same test; none of its changes may reach Form.
  TSocialBehaviorForm other;
  other.SetDefaultConfiguration();
  other.ResizeUpDown->SetPosition(200);
  other.CropResizeOKButton->click();
  other.Object1XUpDown->UpButton()->click();
  EXPECT_EQ(other.Data.DisplayWidth, 480);
  EXPECT_EQ(Form.Data.DisplayWidth, 360);
  EXPECT_EQ(Form.ResizeUpDown->Position(), 150);
  EXPECT_EQ(Form.Object1XUpDown->Position(), 20);
  // Form's object 1 is still at its default 27, 72.
  EXPECT_EQ(Form.Object1Shape->pos(), QPoint(27, 72));
}
