#pragma once

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class TForm;

// The MDI frame "Video Recorder": hosts the measurement windows as maximised
// child windows and offers them through its main menu.
class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget *owner = nullptr);

  // Set by "Mouse"; while it is set, closing the configuration window only
  // hides it. Nothing clears it.
  bool TrackingWindowOpen;

  QMdiArea *MDIClient() const { return MdiArea; }
  // Hosts `child` as an MDI child window, shown maximised.
  QMdiSubWindow *AddMDIChild(TForm *child);

  void Rat1Click(QObject *Sender);
  void Mouse1Click(QObject *Sender);

  QMenuBar *MainMenu1;
  QMenu *File2, *Recognition1, *SocialBehavior, *Window1, *Help1;
  QAction *New2, *Open2, *Save2, *SaveAs2, *N4, *Print2, *PrintSetup2, *N3, *Exit2;
  QAction *NovelObjectRecognition1, *NovelPlaceRecognition1, *ConditionedPlacePreference1;
  QAction *Rat1, *Mouse1;
  QAction *NewWindow1, *Tile1, *Cascade1, *ArrangeAll1, *N8, *Hide1, *Show1;
  QAction *Contents1, *Index1, *Commands1, *Procedures1, *Keyboard1, *SearchforHelpOn1, *Tutorial1,
      *HowtoUseHelp1, *About1;

protected:
  // Asks each MDI child in turn whether it may close and stays open at the
  // first refusal; otherwise the program ends.
  void closeEvent(QCloseEvent *event) override;

private:
  void BuildMainMenu();

  QMdiArea *MdiArea;
};

extern TMainForm *MainForm;
