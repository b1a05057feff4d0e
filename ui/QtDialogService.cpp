#include "ui/QtDialogService.h"

#include "ui/FileDialogRules.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QString Q(const std::string &s) {
  return QString::fromStdString(s);
}

std::optional<std::string> Answer(const QString &name) {
  if (name.isEmpty())
    return std::nullopt;
  return name.toStdString();
}
} // namespace

TModalResult TQtDialogService::MessageBox(const std::string &text, const std::string &caption) {
  const auto pressed =
      QMessageBox::question(QApplication::activeWindow(), Q(caption), Q(text),
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  return pressed == QMessageBox::Ok ? mrOk : mrCancel;
}

void TQtDialogService::ErrorBox(const std::string &text) {
  // The error box is captioned with the application's name, which Qt takes
  // from the executable's file name.
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), Q(text));
}

std::optional<std::string> TQtDialogService::AskOpenFile(const TFileDialogOptions &options) {
  return Answer(QFileDialog::getOpenFileName(QApplication::activeWindow(), Q(options.Title),
                                             Q(options.FileName), Q(FilterToQt(options.Filter))));
}

std::optional<std::string> TQtDialogService::AskSaveFile(const TFileDialogOptions &options) {
  return Answer(QFileDialog::getSaveFileName(QApplication::activeWindow(), Q(options.Title),
                                             Q(options.FileName), Q(FilterToQt(options.Filter))));
}
