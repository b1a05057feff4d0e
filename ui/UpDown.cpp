#include "ui/UpDown.h"

#include <QHBoxLayout>
#include <QKeyEvent>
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
  // Typed text counts only once editing ends: applied on each keystroke, the
  // first digit of "12" would already set a position.
  connect(EditBox, &QLineEdit::editingFinished, this, [this] { FinishEditing(); });
  connect(Up, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(Down, &QToolButton::clicked, this, [this] { StepBy(-1); });
  EditBox->installEventFilter(this);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
  // The arrow keys in the edit box work as the arrow buttons do.
  if (watched == EditBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepBy(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::FinishEditing() {
  const auto before = Rules.Position();
  Rules.ApplyText(EditBox->text().toStdString());
  ShowPosition();
  Changed(before);
}

void TUpDown::StepBy(int steps) {
  // Using an arrow ends the editing: a valid typed number is where the step
  // starts from.
  const auto before = Rules.Position();
  Rules.ApplyText(EditBox->text().toStdString());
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

void TUpDown::ShowPosition() {
  const QString text = QString::fromStdString(Rules.PositionText());
  if (EditBox->text() != text)
    EditBox->setText(text);
}

void TUpDown::Changed(int16_t before) {
  if (Rules.Position() != before)
    emit PositionChanged(Rules.Position());
}
