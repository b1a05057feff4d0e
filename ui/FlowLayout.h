#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out left to right at their preferred sizes and starts a
// new row where the next one would not fit, so a row of captioned controls
// in a narrow panel shows every caption whole instead of squeezing them.
class TFlowLayout : public QLayout {
public:
  explicit TFlowLayout(QWidget *parent = nullptr);
  ~TFlowLayout() override;

  void addItem(QLayoutItem *item) override;
  int count() const override { return static_cast<int>(Items.size()); }
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect &rect) override;

private:
  // Places the items in `rect` (or only measures when `place` is false) and
  // returns the height they take.
  int Arrange(const QRect &rect, bool place) const;

  QList<QLayoutItem *> Items;
};
