// The window's controls and menus, arranged by layouts: the grid takes what
// the window grows by, long labels give up width, and the smallest window is
// what the controls need.
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "ElidedLabel.h"
#include "GridColumns.h"
#include "GridView.h"
#include "MainForm.h"

namespace tagmetry {

namespace {

// A hidden widget normally gives its space back to its layout; with this flag the layout keeps the
// place empty. sizePolicy() returns a copy, so the changed policy has to be set again. Nothing
// happens when the flag already has the wanted value, which lets resizeEvent call this on every
// resize without starting a new layout pass.
void KeepRoomWhenHidden(QWidget* w, bool keep = true) {
  QSizePolicy p = w->sizePolicy();
  if (p.retainSizeWhenHidden() == keep) return;
  p.setRetainSizeWhenHidden(keep);
  w->setSizePolicy(p);
}

}  // namespace

// Builds the window from top to bottom: file row, tab panel, value view, view buttons, status row.
// The order matters where one part uses another: the type strip refers to the tab bar and the
// combo box, and the filter row connects to the grid's header.
void TMainForm::BuildControls() {
  setWindowTitle(QStringLiteral("GEDCOM Statistics"));
  setWindowIcon(MainIcon());
  setAcceptDrops(true);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(14, 12, 6, 6);
  layout->setSpacing(8);

  auto* fileRow = new QHBoxLayout;
  fileRow->setSpacing(10);
  Label1 = new QLabel(QStringLiteral("File"), client);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont f13 = Label1->font();
  f13.setPixelSize(13);
  Label1->setFont(f13);
  filenamebox = new TElidedLabel(client);
  filenamebox->setObjectName(QStringLiteral("filenamebox"));
  filenamebox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  filenamebox->setAutoFillBackground(true);
  filenamebox->setMinimumHeight(20);
  {
    QPalette pal = filenamebox->palette();
    // Automatic filling paints with the Window colour, so the shade has to be stored under that
    // role. Setting it without naming a colour group covers active, inactive and disabled alike,
    // so the box looks the same when the window loses focus.
    pal.setColor(QPalette::Window, pal.color(QPalette::Inactive, QPalette::Midlight));
    filenamebox->setPalette(pal);
  }
  Charsetbox = new TElidedLabel(client);
  Charsetbox->setObjectName(QStringLiteral("Charsetbox"));
  Charsetbox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  fileRow->addWidget(Label1);
  // The label takes what it needs and the two boxes share the rest 3 to 2: of 500 pixels, the file
  // name gets about 300 and the character set 200.
  fileRow->addWidget(filenamebox, 3);
  fileRow->addWidget(Charsetbox, 2);
  layout->addLayout(fileRow);

  // The tab control: the strip, the record type list beside it, and the grid.
  RecTabsPanel = new QWidget(client);
  RecTabsPanel->setObjectName(QStringLiteral("RecTabsPanel"));
  auto* panel = new QVBoxLayout(RecTabsPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  auto* strip = new QHBoxLayout;
  strip->setSpacing(4);
  RecTabs = new TRecTabs(RecTabsPanel);
  RecTabs->setObjectName(QStringLiteral("RecTabs"));
  RecTabs->setDrawBase(false);
  RecTabs->setElideMode(Qt::ElideNone);
  // Called directly and not through Command, because the tab strip needs the returned answer.
  RecTabs->OnChanging = [this] { return RecTabsChanging(); };
  connect(RecTabs, &QTabBar::currentChanged, this,
          [this] { Command([this] { RecTabsChange(); }); });
  strip->addWidget(RecTabs, 1);
  // Any record type by typing its name: the strip holds only the first ones.
  auto* goLabel = new QLabel(QStringLiteral("&Go to"), RecTabsPanel);
  TypeBox = new QComboBox(RecTabsPanel);
  TypeBox->setObjectName(QStringLiteral("TypeBox"));
  // Holds on to both widgets from here on, so they must exist before it does.
  FTypeStrip = std::make_unique<TTypeStrip>(*RecTabs, *TypeBox);
  FTypeStrip->SetLabel(*goLabel);
  FTypeStrip->Fill({QStringLiteral("Summary")}, {});
  // The activated signal comes only from a choice by the user, so code that sets the box's current
  // item does not set off TypeBoxChosen.
  connect(TypeBox, &QComboBox::activated, this,
          [this](int item) { Command([this, item] { TypeBoxChosen(item); }); });
  strip->addWidget(goLabel);
  strip->addWidget(TypeBox);
  panel->addLayout(strip);

  auto* pane = FTabPane = new QFrame(RecTabsPanel);
  pane->setFrameShape(QFrame::StyledPanel);
  auto* paneLayout = new QVBoxLayout(pane);
  paneLayout->setContentsMargins(2, 2, 2, 2);
  ResultGrid = new TGridView(pane);
  ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
  // The pane around the grid draws the frame, which then also encloses the conformance text and
  // the filter row.
  ResultGrid->setFrameShape(QFrame::NoFrame);
  {
    QFont gridFont = ResultGrid->font();
    gridFont.setPixelSize(12);
    ResultGrid->setFont(gridFont);
    ResultGrid->horizontalHeader()->setFont(gridFont);
  }
  ResultGrid->verticalHeader()->hide();
  ResultGrid->CompactRows();
  // Without clickable sections the header sends no sectionClicked, and BuildFilterRow relies on
  // that signal for sorting by a title.
  ResultGrid->horizontalHeader()->setSectionsClickable(true);
  ResultGrid->horizontalHeader()->setHighlightSections(false);
  // Columns that stay in place keep their number equal to their position on screen, which is what
  // the Ctrl+digit sort shortcuts count by.
  ResultGrid->horizontalHeader()->setSectionsMovable(false);
  ResultGrid->horizontalHeader()->setMinimumSectionSize(20);
  ResultGrid->horizontalHeader()->setStretchLastSection(false);
  ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ResultGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ResultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ResultGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ResultGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ResultGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  ResultGrid->setWordWrap(false);
  ResultGrid->setTextElideMode(Qt::ElideNone);  // cut at the cell's edge, as a string grid does
  ResultGrid->setTabKeyNavigation(false);       // Tab goes on to the next control
  // Sets how far the grid can shrink, and so has a part in the smallest size the window's layout
  // allows.
  ResultGrid->setMinimumSize(120, 80);
  // The Summary's first words: how well the file keeps to its GEDCOM version.
  ConformanceBox = new QLabel(pane);
  ConformanceBox->setObjectName(QStringLiteral("ConformanceBox"));
  ConformanceBox->setWordWrap(true);
  // Plain text keeps a "<" or "&" in the message from being read as markup.
  ConformanceBox->setTextFormat(Qt::PlainText);
  ConformanceBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ConformanceBox->hide();
  paneLayout->addWidget(ConformanceBox);
  // Has to come after ResultGrid is created, since it connects to the grid's header, and before
  // the grid is added, so that the row sits above it.
  BuildFilterRow(pane, paneLayout);
  paneLayout->addWidget(ResultGrid);
  panel->addWidget(pane, 1);
  layout->addWidget(RecTabsPanel, 1);
  // The start layout: titles aligned like their cells.
  SetColumns(StatsColumns(), StatsAlignment(), StatsAlignment());
  ClearGrid();
  // Mouse click, activation and the space bar all lead to the same handler, so a row can be chosen
  // with or without the mouse. A double click sends its first click here as well, before
  // SummaryRowOpen gets the row.
  connect(ResultGrid, &QTableView::clicked, this,
          [this] { Command([this] { ResultGridClick(); }); });
  connect(ResultGrid, &QTableView::activated, this,
          [this] { Command([this] { ResultGridClick(); }); });
  connect(ResultGrid, &TGridView::SpacePressed, this,
          [this] { Command([this] { ResultGridClick(); }); });
  connect(ResultGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    Command([this, row = i.row()] { SummaryRowOpen(row); });
  });
  // A row reached with the keys is chosen as a click would choose it.
  connect(ResultGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { Command([this] { GridRowChosen(); }); });
  auto* copy = new QShortcut(QKeySequence::Copy, ResultGrid);
  // Ctrl+C copies rows only while the grid itself has the focus; the filter box, the conformance
  // text and the value view keep their own copying of selected text.
  copy->setContext(Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] { CopyRows(); });

  BigView = new QPlainTextEdit(client);
  BigView->setObjectName(QStringLiteral("BigView"));
  BigView->setReadOnly(true);
  BigView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  BigView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  BigView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  BigView->installEventFilter(this);
  BigView->hide();
  // Has the same stretch as the tab panel. A hidden widget takes no room here, so whichever of the
  // two is visible gets all the spare height.
  layout->addWidget(BigView, 1);

  // Below the grid, its room kept while hidden so the grid does not jump.
  ViewGroup = new QGroupBox(QStringLiteral("Viewing Data"), client);
  ViewGroup->setObjectName(QStringLiteral("ViewGroup"));
  auto* viewButtons = new QHBoxLayout(ViewGroup);
  viewButtons->setContentsMargins(8, 4, 8, 6);
  ViewBut = new QPushButton(QStringLiteral("Vie&w"), ViewGroup);
  ViewBut->setObjectName(QStringLiteral("ViewBut"));
  ViewCancelBut = new QPushButton(QStringLiteral("&Cancel View"), ViewGroup);
  ViewCancelBut->setObjectName(QStringLiteral("ViewCancelBut"));
  viewButtons->addWidget(ViewBut);
  viewButtons->addWidget(ViewCancelBut);
  viewButtons->addStretch(1);
  // The start value only: resizeEvent decides again from the window's height whether the hidden
  // group keeps its room.
  KeepRoomWhenHidden(ViewGroup);
  ViewGroup->hide();
  layout->addWidget(ViewGroup);
  connect(ViewBut, &QPushButton::clicked, this, [this] { Command([this] { ViewButClick(); }); });
  connect(ViewCancelBut, &QPushButton::clicked, this,
          [this] { Command([this] { ViewCancelButClick(); }); });

  auto* statusRow = new QHBoxLayout;
  statusRow->setSpacing(6);
  Statusbox = new TElidedLabel(client);
  Statusbox->setObjectName(QStringLiteral("Statusbox"));
  statusRow->addWidget(Statusbox, 1);
  ProgressBar = new QProgressBar(client);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->setFixedHeight(13);
  ProgressBar->setMinimumWidth(80);
  ProgressBar->setMaximumWidth(230);
  ProgressBar->hide();
  // Text and bar have equal stretch, but the bar stops at 230 pixels: of 300 shared pixels each
  // gets about 150, of 800 the bar gets 230 and the text 570. The hidden bar keeps no room, so
  // between runs the text has it all.
  statusRow->addWidget(ProgressBar, 1);
  // Shown only while a run goes on; Esc presses it.
  CancelBut = new QPushButton(QStringLiteral("Cancel"), client);
  CancelBut->setObjectName(QStringLiteral("CancelBut"));
  // Keeps the row's height and the text's right edge still when a run starts or ends.
  KeepRoomWhenHidden(CancelBut);
  CancelBut->hide();
  statusRow->addWidget(CancelBut);
  layout->addLayout(statusRow);
  connect(CancelBut, &QPushButton::clicked, this, [this] { CancelRun(); });
  // Enabled only during a run: otherwise Esc belongs to the value view.
  FEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Works wherever the focus is in this window. While enabled, the shortcut takes Esc before the
  // focused control sees the key; SetRunning switches it on and off with the run.
  FEscape->setContext(Qt::WindowShortcut);
  FEscape->setEnabled(false);
  connect(FEscape, &QShortcut::activated, this, [this] { CancelRun(); });
}

// Runs for every change of size, so ViewGroup must exist before the first resize event arrives.
// The policy is set before the base class handles the event.
void TMainForm::resizeEvent(QResizeEvent* e) {
  // The grid keeps still as the group comes and goes, unless the window is
  // short (a small screen, a large scale): then every row counts.
  KeepRoomWhenHidden(ViewGroup, height() >= kRoomForViewGroup);
  QMainWindow::resizeEvent(e);
}

// Entries appear in the order they are added, so the calls to the other Build methods stand where
// their menus belong. The window's size is set last, because the menu bar's height is known only
// once its menus are there.
void TMainForm::BuildMenu() {
  FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  FileOpen = FileMenu->addAction(QStringLiteral("&Open"), this,
                                 [this] { Command([this] { FileOpenClick(); }); });
  FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  // Adds its submenu to FileMenu, which therefore has to exist already; being called here puts it
  // directly below Open.
  BuildRecentMenu();
  FileSaveAs = FileMenu->addAction(QStringLiteral("&SaveAs"), this,
                                   [this] { Command([this] { FileSaveAsClick(); }); });
  FileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  BuildCompareMenu();
  FileExit = FileMenu->addAction(QStringLiteral("E&xit"), this,
                                 [this] { Command([this] { FileExitClick(); }); });
  FileExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  ViewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
  ViewClose = ViewMenu->addAction(QStringLiteral("&Close window"), this,
                                  [this] { Command([this] { ViewCloseClick(); }); });
  // The title in the menu bar belongs to the menu's own action, so that is what gets hidden; the
  // menu object itself is only the popup.
  ViewMenu->menuAction()->setVisible(false);

  BuildStandardMenu();

  HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
  HelpHelp = HelpMenu->addAction(QStringLiteral("&Help"), this,
                                 [this] { Command([this] { HelpMenuClick(); }); });
  HelpHelp->setShortcut(QKeySequence(Qt::Key_F1));
  HelpHelpAbout = HelpMenu->addAction(QStringLiteral(" &About Tagmetry"), this,
                                      [this] { Command([this] { HelpHelpAboutClick(); }); });

  for (QAction* a : {FileOpen, FileSaveAs, FileExit, HelpHelp})
    a->setShortcutContext(Qt::WindowShortcut);
  // Today's first-start size; RestoreGeometry fits it to the screen.
  resize(kStartWidth, kStartHeight + menuBar()->sizeHint().height());
  move(391, 149);
}

}  // namespace tagmetry
