#include "tracking/TrackToConfigForm.h"

#include "tracking/VideoConfigUnit.h"

#include "ui/AdvStringGrid.h"
#include "ui/ColorBox.h"
#include "ui/UpDown.h"
#include "video/VLDSCapture.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

// What the tracking window reads of this window: the cages in use, the
// subject table and the zone, motion-grid and object settings, read from the
// up-downs whenever the tracking window needs them; each cage's size as its
// crop was cut; and what its buttons hand over to this window.
class TTrackToConfigForm : public TTrackToConfig {
public:
  explicit TTrackToConfigForm(TVideoConfigForm &form) : Form(form) {}
  int CageCount() const override { return Form.CageCount; }
  std::string SubjectCell(int col, int row) const override {
    return Form.SubjectSG ? Form.SubjectSG->Cell(col, row) : std::string();
  }
  TTrackSettings Settings() const override {
    TTrackSettings s;
    // The window builds its pages after it takes up the tracking window;
    // until the last setting exists the defaults stand.
    if (!Form.O2CheckBox)
      return s;
    s.ZoneCols = Form.ZoneColUpDown->Position();
    s.ZoneRows = Form.ZoneRowUpDown->Position();
    s.MotionGridCols = Form.MotionGridColUpDown->Position();
    s.MotionGridRows = Form.MotionGridRowUpDown->Position();
    s.Object1 =
        Object(Form.Object1WUpDown, Form.Object1HUpDown, Form.Object1XUpDown, Form.Object1YUpDown,
               Form.Zone1WUpDown, Form.Zone1HUpDown, Form.O1ZoneXUpDown, Form.O1ZoneYUpDown,
               Form.Object1ShapeComboBox, Form.Object1ColorBox, Form.O1CheckBox);
    s.Object2 =
        Object(Form.Object2WUpDown, Form.Object2HUpDown, Form.Object2XUpDown, Form.Object2YUpDown,
               Form.Zone2WUpDown, Form.Zone2HUpDown, Form.O2ZoneXUpDown, Form.O2ZoneYUpDown,
               Form.Object2ShapeComboBox, Form.Object2ColorBox, Form.O2CheckBox);
    return s;
  }
  CageLayout::TCageSize CageSize(int cage) const override { return Form.AppliedCageSize(cage); }
  void ApplyChamberGrid() const override { Form.ApplyChamberGrid(); }
  void StopCapture() const override {
    if (Form.VLDSCapture)
      Form.VLDSCapture->SetEnabled(false);
  }
  void BeginPreview() const override { Form.BeginPreview(); }
  void BeginRecording() const override { Form.BeginRecording(); }
  void ShowConfig() const override { Form.BringToFront(); }
  void CloseConfig() const override { Form.close(); }

private:
  static TTrackObjectSettings Object(TUpDown *w, TUpDown *h, TUpDown *x, TUpDown *y, TUpDown *zw,
                                     TUpDown *zh, TUpDown *zx, TUpDown *zy, QComboBox *shape,
                                     TColorBox *colour, QCheckBox *occupied) {
    TTrackObjectSettings o;
    o.Width = w->Position();
    o.Height = h->Position();
    o.X = x->Position();
    o.Y = y->Position();
    o.ZoneWidth = zw->Position();
    o.ZoneHeight = zh->Position();
    o.ZoneX = zx->Position();
    o.ZoneY = zy->Position();
    o.ShapeIndex = shape->currentIndex();
    o.Colour = colour->Selected();
    o.Occupied = occupied->isChecked();
    return o;
  }

  TVideoConfigForm &Form;
};

} // namespace

std::unique_ptr<TTrackToConfig> MakeTrackToConfigForm(TVideoConfigForm &config) {
  return std::make_unique<TTrackToConfigForm>(config);
}
