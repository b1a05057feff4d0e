// The multi-cage tracking window: the form as a whole, the window that
// tells it the cages in use, and its end. The rest of the window lives in
// TrackSetup (controls), TrackPipeline (components and links), TrackDetection
// (per-frame work), TrackCages (cage panels, zones, objects, drawing),
// TrackResults (grids, workbooks, clipboard), TrackControl (preview,
// recording and closing) and TrackPlayback (the played file).

#include "tracking/TrackUnit.h"

#include "ui/Application.h"
#include "ui/Captions.h"
#include "ui/ScrollClient.h"
#include "ui/WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TTrackForm *TrackForm = nullptr;
TTimer *TrackingTimer = nullptr;

TTrackForm::TTrackForm(QWidget *parent) : TForm(parent) {
  setWindowTitle("Mouse Social Behavior");
  setFont(NamedFont("MS Sans Serif"));
  resize(1280, 752);

  // On a small screen the window scrolls; the views keep their sizes.
  QWidget *scrolled = ScrollingClient(this);
  auto *outer = new QVBoxLayout(scrolled);
  outer->setContentsMargins(0, 0, 0, 0);
  ClientPanel = LoweredPanel(scrolled);
  outer->addWidget(ClientPanel);
  auto *client = new QVBoxLayout(ClientPanel);
  client->setContentsMargins(1, 1, 1, 1);
  client->setSpacing(0);

  BuildToolPanel();
  client->addWidget(ToolPanel);
  PageControl = new QTabWidget(ClientPanel);
  client->addWidget(PageControl, 1);
  BuildTrackingTab();
  BuildDataTab();
  PageControl->setCurrentWidget(TrackingTabSheet);

  // Workbooks, not videos: a workbook saved under ".avi" would be lost to
  // every program that looks for it.
  SaveDialog.Filter = "Excel Workbook|*.xlsx";
  SaveDialog.DefaultExt = ".xlsx";

  PopupMenu1 = new QMenu(this);
  CopyDatatoClipboard1 = PopupMenu1->addAction("Copy Data  to Clipboard");
  CopyListtoClipboard1 = PopupMenu1->addAction("Copy List to Clipboard");
  connect(CopyDatatoClipboard1, &QAction::triggered, this,
          Guarded([this](bool) { CopyDatatoClipboard1Click(); }));
  connect(CopyListtoClipboard1, &QAction::triggered, this,
          Guarded([this](bool) { CopyListtoClipboard1Click(); }));
  BindClick(FileSaveBitBtn, this, &TTrackForm::FileSaveBitBtnClick);
  BindClick(CopyBitBtn, this, &TTrackForm::CopyBitBtnClick);
  BindClick(TimerResetButton, this, &TTrackForm::TimerResetButtonClick);
  BindClick(FileOpenBitBtn, this, &TTrackForm::FileOpenBitBtnClick);
  BindClick(CloseBitBtn, this, &TTrackForm::CloseBitBtnClick);
  BindClick(ConfigButton, this, &TTrackForm::ConfigButtonClick);
  BindClick(PreviewButton, this, &TTrackForm::PreviewButtonClick);
  BindClick(RecButton, this, &TTrackForm::RecButtonClick);
  BindClick(StartButton, this, &TTrackForm::StartButtonClick);
  BindClick(StopButton, this, &TTrackForm::StopButtonClick);
  BindClick(PlayBitBtn, this, &TTrackForm::PlayBitBtnClick);
  BindClick(FastForwardBitBtn, this, &TTrackForm::FastForwardBitBtnClick);
  BindClick(PauseBitBtn, this, &TTrackForm::PauseBitBtnClick);
  BindClick(StopBitBtn, this, &TTrackForm::StopBitBtnClick);
  BindClick(BitBtn3, this, &TTrackForm::BitBtn3Click);
  connect(CageComboBox, &QComboBox::activated, this,
          Guarded([this](int) { CageComboBoxSelect(); }));
  OnCloseAsk = [this](bool &canClose) { FormCloseAsk(canClose); };
  OnCloseAct = [this] { FormCloseAct(); };
  OnClose = [this](TCloseAction &action) { FormClose(action); };

  BuildPipeline();
  LayoutCagePanels();
}

TTrackForm::~TTrackForm() {
  if (TrackForm == this)
    TrackForm = nullptr;
}

void TTrackForm::SetConfigLink(const TTrackToConfig *link) {
  Config = link ? link : &DefaultConfig;
}

int TTrackForm::CageCount() const {
  return Config->CageCount();
}
