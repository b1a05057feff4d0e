// The Qt dialogs open over the top-most window of the program, so no window,
// not even the stay-on-top configuration window, hides their buttons.
#include "ui/QtDialogService.h"
#include "tests/video/MediaTestSupport.h"
#include "ui/DialogParent.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class DialogParentTest : public ::testing::Test {
protected:
  void SetUp() override {
    Main.setWindowTitle("main");
    Main.show();
    OnTop.setWindowTitle("Configuration");
    OnTop.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    OnTop.show();
    Activate(&Main);
  }

  static void Activate(QWidget *w) {
    w->activateWindow();
    ASSERT_TRUE(PumpUntil([w] { return w->isActiveWindow(); }));
  }

  // Opens a dialog through `open`, notes the dialog it shows and closes it.
  struct TSeen {
    QWidget *Parent = nullptr;
    bool StaysOnTop = false;
  };
  static TSeen Seen(const std::function<void()> &open) {
    TSeen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible())
        return;
      seen.Parent = dialog->parentWidget();
      seen.StaysOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      dialog->reject();
    });
    poll.start(5);
    open();
    return seen;
  }

  QWidget Main;
  QWidget OnTop;
};

} // namespace

TEST_F(DialogParentTest, TopMostWindowIsTheStayOnTopOneWhateverIsActive) {
  EXPECT_EQ(TopMostWindow(), &OnTop);
  Activate(&OnTop);
  EXPECT_EQ(TopMostWindow(), &OnTop);
  // Hidden or minimised, it covers nothing: the active window is the top.
  OnTop.hide();
  Activate(&Main);
  EXPECT_EQ(TopMostWindow(), &Main);
  OnTop.showMinimized();
  EXPECT_EQ(TopMostWindow(), &Main);
}

TEST_F(DialogParentTest, EveryQtDialogOpensOverTheTopMostWindow) {
  TQtDialogService service;
  const struct {
    const char *What;
    std::function<void()> Open;
  } dialogs[] = {
      {"message box", [&] { EXPECT_EQ(service.MessageBox("Stop?", "Message"), mrCancel); }},
      {"error box", [&] { service.ErrorBox("Cannot open the camera"); }},
      {"open dialog",
       [&] {
         EXPECT_EQ(service.OpenFile({"", "", "AVI Files|*.avi", ""}), std::nullopt);
       }},
      {"save dialog",
       [&] {
         EXPECT_EQ(service.SaveFile({"", "Data.xlsx", "Excel Workbook|*.xlsx", ".xlsx"}),
                   std::nullopt);
       }},
  };
  for (const auto &d : dialogs) {
    SCOPED_TRACE(d.What);
    const TSeen seen = Seen(d.Open);
    EXPECT_EQ(seen.Parent, &OnTop);
    EXPECT_TRUE(seen.StaysOnTop);
  }

  // Without a stay-on-top window, a dialog opens over the active window.
  OnTop.hide();
  Activate(&Main);
  const TSeen seen = Seen([&] { service.ErrorBox("Cannot open the camera"); });
  EXPECT_EQ(seen.Parent, &Main);
  EXPECT_FALSE(seen.StaysOnTop);
}

TEST_F(DialogParentTest, ADialogOverAnOpenDialogOpensOverThatDialog) {
  TQtDialogService service;
  QDialog first(&OnTop);
  QWidget *parentOfSecond = nullptr;
  QTimer::singleShot(0, &first, [&] {
    parentOfSecond = Seen([&] { service.ErrorBox("second"); }).Parent;
    first.reject();
  });
  first.exec();
  EXPECT_EQ(parentOfSecond, &first);
}
