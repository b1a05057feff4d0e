#include "app/MainUnit.h"

#include "app/TimerUnit.h"
#include "social/SocialBehaviorUnit.h"
#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"
#include "ui/Application.h"
#include "ui/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <vector>

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *owner) : QMainWindow(owner), MdiArea(new QMdiArea(this)) {
  setObjectName("MainForm");
  setWindowTitle("Video Recorder");
  setGeometry(265, 236, 732, 474);
  setWindowState(Qt::WindowMaximized);
  setCentralWidget(MdiArea);
  BuildMainMenu();
  TrackingWindowOpen = false;
}

void TMainForm::BuildMainMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");

  auto item = [](QMenu *menu, const char *name, const char *caption) {
    QAction *a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    return a;
  };
  auto separator = [](QMenu *menu, const char *name) {
    QAction *a = menu->addSeparator();
    a->setObjectName(name);
    return a;
  };
  auto submenu = [this](const char *name, const char *caption) {
    QMenu *m = MainMenu1->addMenu(QString::fromUtf8(caption));
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
  };
  // The empty, nameless items belong to the menu's design and stay in it.
  auto emptyBarItem = [this] { MainMenu1->addAction(QString()); };

  File2 = submenu("File2", "&File");
  New2 = item(File2, "New2", "&New");
  Open2 = item(File2, "Open2", "&Open...");
  Save2 = item(File2, "Save2", "&Save");
  SaveAs2 = item(File2, "SaveAs2", "Save &As...");
  N4 = separator(File2, "N4");
  Print2 = item(File2, "Print2", "&Print...");
  PrintSetup2 = item(File2, "PrintSetup2", "P&rint Setup...");
  N3 = separator(File2, "N3");
  Exit2 = item(File2, "Exit2", "E&xit");
  emptyBarItem();
  emptyBarItem();

  Recognition1 = submenu("Recognition1", "Recognition");
  NovelObjectRecognition1 =
      item(Recognition1, "NovelObjectRecognition1", "Novel Object Recognition");
  NovelPlaceRecognition1 = item(Recognition1, "NovelPlaceRecognition1", "Novel Place Recognition");
  ConditionedPlacePreference1 =
      item(Recognition1, "ConditionedPlacePreference1", "Conditioned Place Preference");
  item(Recognition1, "", "");
  emptyBarItem();

  SocialBehavior = submenu("SocialBehavior", "Social Behavior");
  Rat1 = item(SocialBehavior, "Rat1", "Rat");
  Mouse1 = item(SocialBehavior, "Mouse1", "Mouse");
  item(SocialBehavior, "", "");
  emptyBarItem();

  Window1 = submenu("Window1", "&Window");
  NewWindow1 = item(Window1, "NewWindow1", "&New Window");
  Tile1 = item(Window1, "Tile1", "&Tile");
  Cascade1 = item(Window1, "Cascade1", "&Cascade");
  ArrangeAll1 = item(Window1, "ArrangeAll1", "&Arrange All");
  N8 = separator(Window1, "N8");
  Hide1 = item(Window1, "Hide1", "&Hide");
  Show1 = item(Window1, "Show1", "&Show...");

  Help1 = submenu("Help1", "&Help");
  Contents1 = item(Help1, "Contents1", "&Contents");
  Index1 = item(Help1, "Index1", "&Index");
  Commands1 = item(Help1, "Commands1", "Co&mmands");
  Procedures1 = item(Help1, "Procedures1", "&Procedures");
  Keyboard1 = item(Help1, "Keyboard1", "&Keyboard");
  SearchforHelpOn1 = item(Help1, "SearchforHelpOn1", "&Search for Help On");
  Tutorial1 = item(Help1, "Tutorial1", "&Tutorial");
  HowtoUseHelp1 = item(Help1, "HowtoUseHelp1", "&How to Use Help");
  About1 = item(Help1, "About1", "&About...");

  // Only "Rat" and "Mouse" do anything; every other entry is inert.
  connect(Rat1, &QAction::triggered, this, Guarded([this](bool) { Rat1Click(Rat1); }));
  connect(Mouse1, &QAction::triggered, this, Guarded([this](bool) { Mouse1Click(Mouse1); }));
}

QMdiSubWindow *TMainForm::AddMDIChild(TForm *child) {
  QMdiSubWindow *frame = MdiArea->addSubWindow(child);
  frame->setWindowTitle(child->windowTitle());
  connect(child, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
  frame->showMaximized();
  return frame;
}

void TMainForm::Rat1Click(QObject *) {
  // The window switches the timer form's timer off when it stops; it sits
  // below this frame and reaches the timer through this reference.
  if (TimerForm)
    SocialBehaviorTimer = TimerForm->Timer;
  // Every "Rat" opens one more window; the reference names the newest.
  SocialBehaviorForm = new TSocialBehaviorForm();
  AddMDIChild(SocialBehaviorForm);
  SocialBehaviorForm->SetDefaultConfiguration();
}

void TMainForm::Mouse1Click(QObject *) {
  // Opens the tracking window, then its configuration window; a second
  // "Mouse" opens a further pair and the references name the newest.
  // The tracking window switches the timer form's timer on and off with
  // its recordings and reaches it through this reference.
  if (TimerForm)
    TrackingTimer = TimerForm->Timer;
  TrackForm = new TTrackForm();
  AddMDIChild(TrackForm);
  auto *config = new TVideoConfigForm();
  VideoConfigForm = config;
  QPointer<TMainForm> frame(this);
  config->IsTrackingWindowOpen = [frame] { return frame && frame->TrackingWindowOpen; };
  // A top-level window of its own: it goes with the frame that opened it.
  connect(this, &QObject::destroyed, config, [config] { delete config; });
  TrackingWindowOpen = true;
}

void TMainForm::closeEvent(QCloseEvent *event) {
  // Every window answers its questions before any of them acts: a Cancel in
  // the last one leaves the first still recording, its results unsaved.
  std::vector<QPointer<TForm>> children;
  for (QMdiSubWindow *frame : MdiArea->subWindowList(QMdiArea::CreationOrder))
    if (auto *child = qobject_cast<TForm *>(frame->widget()))
      children.emplace_back(child);
  for (const QPointer<TForm> &child : children) {
    if (child && !child->CloseAsk()) {
      event->ignore();
      return;
    }
  }
  for (const QPointer<TForm> &child : children)
    if (child)
      child->CloseAct();
  event->accept();
  // The configuration window is a top-level window of its own; the program
  // ends with the frame whatever else is still open.
  QCoreApplication::quit();
}
