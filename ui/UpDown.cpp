#include "ui/UpDown.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget *parent, int min, int max, int position)
    : QWidget(parent), Rules(min, max, position), EditBox(new QLineEdit(this)),
      Up(new QToolButton(this)), Down(new QToolButton(this)) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(EditBox);
  auto *arrows = new QVBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  Up->setArrowType(Qt::UpArrow);
  Down->setArrowType(Qt::DownArrow);
  Up->setAutoRepeat(true);
  Down->setAutoRepeat(true);
  arrows->addWidget(Up);
  arrows->addWidget(Down);
  row->addLayout(arrows);

  ShowPosition();
  connect(EditBox, &QLineEdit::textChanged, this, [this] { TextEdited(); });
  connect(EditBox, &QLineEdit::editingFinished, this, [this] { ShowPosition(); });
  connect(Up, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(Down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void TUpDown::StepBy(int steps) {
  const auto before = Rules.Position();
  Rules.StepBy(steps, Step);
  ShowPosition();
  Changed(before);
}

void TUpDown::SetPosition(int position) {
  const auto before = Rules.Position();
  Rules.SetPosition(position);
  ShowPosition();
  Changed(before);
}

void TUpDown::SetMin(int min) {
  SetRange(min, Rules.Max());
}
void TUpDown::SetMax(int max) {
  SetRange(Rules.Min(), max);
}

void TUpDown::SetRange(int min, int max) {
  const auto before = Rules.Position();
  Rules.SetRange(min, max);
  ShowPosition();
  Changed(before);
}

void TUpDown::TextEdited() {
  // The position follows the box's text (typed or set by the program) only
  // when it is a valid number in range; the box keeps what was typed until
  // editing ends.
  const auto before = Rules.Position();
  if (Rules.ApplyText(EditBox->text().toStdString()))
    Changed(before);
}

void TUpDown::ShowPosition() {
  const QString text = QString::fromStdString(Rules.PositionText());
  if (EditBox->text() != text)
    EditBox->setText(text);
}

void TUpDown::Changed(int16_t before) {
  if (Rules.Position() != before)
    emit PositionChanged(Rules.Position());
}
