// The window's controls and menus, placed as the fixed layout has them.
#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include "GridColumns.h"
#include "MainForm.h"

namespace tagmetry {

void TMainForm::BuildControls() {
  setWindowTitle(QStringLiteral("GEDCOM Statistics"));
  setWindowIcon(MainIcon());
  setAcceptDrops(true);

  // Today's layout at the smallest size; the tabs, grid and value view take
  // whatever the window grows by (PlaceControls).
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setMinimumSize(kClientWidth, kClientHeight);
  client->installEventFilter(this);
  setCentralWidget(client);

  Label1 = new QLabel(QStringLiteral("File"), client);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont f13 = Label1->font();
  f13.setPixelSize(13);
  Label1->setFont(f13);
  Label1->setGeometry(18, 16, 19, 17);
  Label1->adjustSize();  // a label sizes itself to its caption

  filenamebox = new QLabel(client);
  filenamebox->setObjectName(QStringLiteral("filenamebox"));
  filenamebox->setGeometry(54, 16, 260, 20);
  filenamebox->setMinimumSize(260, 20);
  filenamebox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  filenamebox->setAutoFillBackground(true);
  {
    QPalette pal = filenamebox->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Inactive, QPalette::Midlight));
    filenamebox->setPalette(pal);
  }
  Charsetbox = new QLabel(client);
  Charsetbox->setObjectName(QStringLiteral("Charsetbox"));
  Charsetbox->setGeometry(324, 16, 180, 20);
  Charsetbox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  RecTabsPanel = new QWidget(client);
  RecTabsPanel->setObjectName(QStringLiteral("RecTabsPanel"));
  RecTabsPanel->setGeometry(16, 48, 384, 547);
  auto* pane = FTabPane = new QFrame(RecTabsPanel);
  pane->setFrameShape(QFrame::StyledPanel);
  pane->setGeometry(0, 21, 384, 526);
  RecTabs = new TRecTabs(RecTabsPanel);
  RecTabs->setObjectName(QStringLiteral("RecTabs"));
  RecTabs->setGeometry(0, 0, 384, 23);
  RecTabs->setDrawBase(false);
  RecTabs->setExpanding(false);
  RecTabs->setUsesScrollButtons(true);
  RecTabs->addTab(QStringLiteral("Summary"));
  RecTabs->OnChanging = [this] { return RecTabsChanging(); };
  connect(RecTabs, &QTabBar::currentChanged, this,
          [this] { Command([this] { RecTabsChange(); }); });

  ResultGrid = new QTableWidget(1, 6, RecTabsPanel);
  ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
  ResultGrid->setGeometry(2, 23, 380, 522);
  ResultGrid->setFrameShape(QFrame::NoFrame);
  {
    QFont gridFont = ResultGrid->font();
    gridFont.setPixelSize(12);
    ResultGrid->setFont(gridFont);
    ResultGrid->horizontalHeader()->setFont(gridFont);
  }
  ResultGrid->verticalHeader()->hide();
  ResultGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ResultGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(ResultGrid->font()).height() +
                                                      6);
  ResultGrid->horizontalHeader()->setSectionsClickable(false);
  ResultGrid->horizontalHeader()->setHighlightSections(false);
  ResultGrid->horizontalHeader()->setSectionsMovable(false);
  ResultGrid->horizontalHeader()->setMinimumSectionSize(20);
  ResultGrid->horizontalHeader()->setStretchLastSection(false);
  ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ResultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ResultGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ResultGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  ResultGrid->setWordWrap(false);
  ResultGrid->setTextElideMode(Qt::ElideNone);  // cut at the cell's edge, as a string grid does
  ResultGrid->setTabKeyNavigation(false);
  // The start layout: titles aligned like their cells.
  SetColumns(StatsColumns(), {kLeft, kCentre, kCentre, kRight, kCentre, kRight},
             {kLeft, kCentre, kCentre, kRight, kCentre, kRight});
  connect(ResultGrid, &QTableWidget::cellClicked, this,
          [this] { Command([this] { ResultGridClick(); }); });
  connect(ResultGrid, &QTableWidget::activated, this,
          [this] { Command([this] { ResultGridClick(); }); });
  connect(ResultGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int row) { Command([this, row] { SummaryRowOpen(row); }); });
  auto* copy = new QShortcut(QKeySequence::Copy, ResultGrid);
  copy->setContext(Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] { CopyRows(); });

  ViewGroup = new QGroupBox(QStringLiteral("Viewing Data"), client);
  ViewGroup->setObjectName(QStringLiteral("ViewGroup"));
  ViewGroup->setGeometry(410, 318, 106, 114);
  // Buttons sit in the box's client area, below its caption.
  ViewBut = new QPushButton(QStringLiteral("View"), ViewGroup);
  ViewBut->setObjectName(QStringLiteral("ViewBut"));
  ViewBut->setGeometry(8, 24, 75, 25);
  ViewCancelBut = new QPushButton(QStringLiteral("Cancel View"), ViewGroup);
  ViewCancelBut->setObjectName(QStringLiteral("ViewCancelBut"));
  ViewCancelBut->setGeometry(8, 72, 75, 25);
  ViewGroup->hide();
  connect(ViewBut, &QPushButton::clicked, this, [this] { Command([this] { ViewButClick(); }); });
  connect(ViewCancelBut, &QPushButton::clicked, this,
          [this] { Command([this] { ViewCancelButClick(); }); });

  BigView = new QPlainTextEdit(client);
  BigView->setObjectName(QStringLiteral("BigView"));
  BigView->setGeometry(14, 50, 497, 557);
  BigView->setReadOnly(true);
  BigView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  BigView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  BigView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  BigView->installEventFilter(this);
  BigView->hide();

  Statusbox = new QLabel(client);
  Statusbox->setObjectName(QStringLiteral("Statusbox"));
  Statusbox->move(18, 616);
  Statusbox->adjustSize();

  ProgressBar = new QProgressBar(client);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(200, 616, 230, 13);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();

  // Shown only while a run goes on; Esc presses it.
  CancelBut = new QPushButton(QStringLiteral("Cancel"), client);
  CancelBut->setObjectName(QStringLiteral("CancelBut"));
  CancelBut->setGeometry(436, 610, 75, 25);
  CancelBut->hide();
  connect(CancelBut, &QPushButton::clicked, this, [this] { CancelRun(); });
  // Enabled only during a run: otherwise Esc belongs to the value view.
  FEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  FEscape->setContext(Qt::WindowShortcut);
  FEscape->setEnabled(false);
  connect(FEscape, &QShortcut::activated, this, [this] { CancelRun(); });
}

void TMainForm::BuildMenu() {
  FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  FileOpen = FileMenu->addAction(QStringLiteral("Open"), this,
                                 [this] { Command([this] { FileOpenClick(); }); });
  FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  BuildRecentMenu();
  FileSaveAs = FileMenu->addAction(QStringLiteral("SaveAs"), this,
                                   [this] { Command([this] { FileSaveAsClick(); }); });
  FileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  BuildCompareMenu();
  FileExit = FileMenu->addAction(QStringLiteral("Exit"), this,
                                 [this] { Command([this] { FileExitClick(); }); });
  FileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  ViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  ViewClose = ViewMenu->addAction(QStringLiteral("Close window"), this,
                                  [this] { Command([this] { ViewCloseClick(); }); });
  ViewMenu->menuAction()->setVisible(false);

  HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
  HelpHelp = HelpMenu->addAction(QStringLiteral("Help"), this,
                                 [this] { Command([this] { HelpMenuClick(); }); });
  HelpHelp->setShortcut(QKeySequence(Qt::Key_F1));
  HelpHelpAbout = HelpMenu->addAction(QStringLiteral(" About Tagmetry"), this,
                                      [this] { Command([this] { HelpHelpAboutClick(); }); });

  for (QAction* a : {FileOpen, FileSaveAs, FileExit, HelpHelp})
    a->setShortcutContext(Qt::WindowShortcut);
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  move(391, 149);
}

void TMainForm::PlaceControls(QSize client) {
  // What the client area grew by beyond today's layout.
  const int dx = std::max(0, client.width() - kClientWidth);
  const int dy = std::max(0, client.height() - kClientHeight);
  RecTabsPanel->resize(384 + dx, 547 + dy);
  FTabPane->resize(384 + dx, 526 + dy);
  RecTabs->resize(384 + dx, 23);
  ResultGrid->resize(380 + dx, 522 + dy);
  ViewGroup->move(410 + dx, 318);
  BigView->resize(497 + dx, 557 + dy);
  Statusbox->move(18, 616 + dy);
  ProgressBar->move(200, 616 + dy);
  CancelBut->move(436 + dx, 610 + dy);
}

}  // namespace tagmetry
