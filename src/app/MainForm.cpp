#include "MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>

#include "Aboutform.h"
#include "ByteText.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "ExportWorkbooks.h"
#endif
#include "GridContents.h"
#include "HelpSystem.h"
#include "RecordViewer.h"
#include "Settings.h"

namespace tagmetry {

namespace {

QString Display(std::string_view bytes) { return QString::fromUtf8(ToDisplayText(bytes)); }

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString FromLocalPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

// The statistics columns: title, width.
const std::vector<std::pair<QString, int>>& StatsColumns() {
  static const std::vector<std::pair<QString, int>> columns = {
      {QStringLiteral("Tags"), 90},  {QStringLiteral("Flag"), 30}, {QStringLiteral("Occur"), 60},
      {QStringLiteral("Count"), 60}, {QStringLiteral("Size"), 60}, {QStringLiteral("Total"), 63}};
  return columns;
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

// The icon: three tag lines indented as a tree beside a bar chart, on a dark
// blue tile. resources/tagmetry.svg is the same picture for the desktop.
QIcon MainIcon() {
  // The SVG itself where Qt can render it (the svg plugin is optional).
  if (QImageReader::supportedImageFormats().contains("svg")) {
    QIcon svg(QStringLiteral(":/icons/tagmetry.svg"));
    if (!svg.isNull()) return svg;
  }
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x68));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // Tree of tag lines: a trunk and three indented branches.
    p.setPen(QPen(QColor(0xc8, 0xd6, 0xe8), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 14), QPointF(12, 44));
    p.drawLine(QPointF(12, 26), QPointF(18, 26));
    p.drawLine(QPointF(12, 44), QPointF(18, 44));
    p.drawLine(QPointF(21, 26), QPointF(21, 35));
    p.drawLine(QPointF(21, 35), QPointF(26, 35));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 10, 22, 6), 2, 2);
    p.drawRoundedRect(QRectF(18, 23, 16, 6), 2, 2);
    p.drawRoundedRect(QRectF(26, 32, 10, 6), 2, 2);
    p.drawRoundedRect(QRectF(18, 41, 14, 6), 2, 2);
    // Bar chart.
    p.setBrush(QColor(0xf2, 0xa5, 0x3a));
    p.drawRect(QRectF(40, 30, 6, 24));
    p.setBrush(QColor(0x5c, 0xc2, 0x7a));
    p.drawRect(QRectF(48, 18, 6, 36));
    p.setBrush(QColor(0xf2, 0xd0, 0x4a));
    p.drawRect(QRectF(56, 40, 4, 14));
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

bool TRecTabs::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      if (OnChanging && !OnChanging()) {
        e->accept();
        return true;
      }
      break;
    default:
      break;
  }
  return QTabBar::event(e);
}

// Stage texts and the progress bar of a run, painted at once: the run keeps
// the event loop waiting until it ends.
class TMainForm::TWindowProgress : public TRunProgress {
 public:
  explicit TWindowProgress(TMainForm& form) : F(form) {}
  void Stage(std::string_view text) override {
    F.Statusbox->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    F.Statusbox->adjustSize();
    if (text != "Done") F.repaint();
  }
  void Busy(bool busy) override {
    if (busy == F.FBusy) return;
    F.FBusy = busy;
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  void ShowProgress(bool visible) override {
    // Each stage's bar starts empty, never showing the last stage's end.
    if (visible) F.ProgressBar->setValue(0);
    F.ProgressBar->setVisible(visible);
    if (visible) F.ProgressBar->repaint();
  }
  void Position(int percent) override {
    // Told every 32 lines. setValue ignores an unchanged value and repaints at
    // once (not through the event loop) when the bar looks different.
    F.ProgressBar->setValue(percent);
  }
  void ScanFinished(bool hasEntries) override { F.FileSaveAs->setEnabled(hasEntries); }

 private:
  TMainForm& F;
};

TMainForm::TMainForm(TDialogs* dialogs, QWidget* parent, const QString& helpFile)
    : QMainWindow(parent) {
  if (!dialogs) {
    FOwnDialogs = std::make_unique<TQtDialogs>(this);
    dialogs = FOwnDialogs.get();
  }
  FDialogs = dialogs;
  BuildControls();
  BuildMenu();
  FormCreate(helpFile);
}

TMainForm::~TMainForm() {
  if (FBusy) QApplication::restoreOverrideCursor();
}

void TMainForm::BuildControls() {
  setWindowTitle(QStringLiteral("GEDCOM Statistics"));
  setWindowIcon(MainIcon());
  // Fixed size: no maximise box, no resizing.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(516, 639);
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

  RecTabsPanel = new QWidget(client);
  RecTabsPanel->setObjectName(QStringLiteral("RecTabsPanel"));
  RecTabsPanel->setGeometry(16, 48, 384, 547);
  auto* pane = new QFrame(RecTabsPanel);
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
  ResultGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
  ProgressBar->setGeometry(200, 616, 311, 13);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();
}

void TMainForm::BuildMenu() {
  FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  FileMenu->setObjectName(QStringLiteral("FileMenu"));
  FileOpen = FileMenu->addAction(QStringLiteral("Open"), this,
                                 [this] { Command([this] { FileOpenClick(); }); });
  FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FileSaveAs = FileMenu->addAction(QStringLiteral("SaveAs"), this,
                                   [this] { Command([this] { FileSaveAsClick(); }); });
  FileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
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
  // The client area stays 516x639 below the menu bar.
  setFixedSize(516, 639 + menuBar()->sizeHint().height());
  move(391, 149);
}

void TMainForm::FormCreate(const QString& helpFile) {
  FProgress = std::make_unique<TWindowProgress>(*this);
  FAnalysis = std::make_unique<TAnalysis>(*FDialogs, *FProgress);
  FAnalysis->OnShowAdvice = [this] {
    FHelpSystem->ShowPage(FHelpSystem->PageAddress(QString::fromLatin1(kHelpPageUtf16)));
  };
  FAnalysis->OnSaveLinks = [this](const TAnalysis& a) { SaveLinksAndTargets(a); };
  ViewMode = Statistics;
  FileSaveAs->setEnabled(false);
  FIniPath = MakeIniPath(LocalPath(QCoreApplication::applicationFilePath()));
  FHelpSystem = std::make_unique<THelpSystem>(helpFile.isEmpty() ? DefaultHelpFile() : helpFile);
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // Not while a run is in progress: its dialogs hold the run on the stack.
  if (FRunning) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
}

void TMainForm::FormClose() {
  FReader.reset();
  FAnalysis->Clear();
  FRowEntries.clear();
  ResultGrid->setRowCount(0);
  // Help windows belong to no program window: they go with the help system.
  FHelpSystem->CloseAll();
}

void TMainForm::FileExitClick() { close(); }

void TMainForm::Command(const std::function<void()>& command) {
  // A failure ends the command in progress; the window goes on.
  try {
    command();
  } catch (const std::bad_alloc&) {
    FDialogs->ShowError(QStringLiteral("Out of memory"));
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

QString TMainForm::StartFolder(const char* key, const QString& fallback) {
  try {
    const TIniFile ini(FIniPath);
    if (auto v = ini.Read(kStartFolderSection, key)) return FromLocalPath(*v);
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
  return fallback;
}

void TMainForm::StoreStartFolder(const char* key, const QString& filePath) {
  try {
    TIniFile ini(FIniPath);
    ini.WriteString(kStartFolderSection, key, FolderOf(LocalPath(filePath)));
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TMainForm::FileOpenClick() {
  if (FRunning) return;
  if (ViewMode == Viewing) EndView();
  FAnalysis->Clear();
  FRowEntries.clear();
  ClearGrid();
  FileSaveAs->setEnabled(false);
  filenamebox->clear();

  const QString initial = StartFolder(kInputKey, FromLocalPath(DefaultStartFolder()));
  const QString chosen = FDialogs->ChooseOpenFile(QStringLiteral("Choose File to Process"),
                                                  QStringLiteral("GEDCOM files (*.ged)"), initial);
  if (chosen.isEmpty()) return;

  const QFileInfo info(chosen);
  FGedPath = LocalPath(info.absoluteFilePath());
  filenamebox->setText(info.fileName());
  filenamebox->setToolTip(info.absoluteFilePath());
  filenamebox->resize(std::max(260, filenamebox->sizeHint().width()), 20);
  // A settings file that cannot be written is shown, and the file is analysed anyway.
  StoreStartFolder(kInputKey, info.absoluteFilePath());
  RunAnalysis();
}

void TMainForm::RunAnalysis() {
  FRunning = true;
  const auto done = qScopeGuard([this] { FRunning = false; });
  try {
    FAnalysis->RunAnalysis(FGedPath);
  } catch (const std::bad_alloc&) {
    FDialogs->ShowError(QStringLiteral("Out of memory"));
    return;
  } catch (const std::exception& e) {
    // The file cannot be read, or a link save failed: the run ends here, the
    // status keeps its text and no tabs are built.
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  MakeTabs();
}

QString QtSaveFilter(const char* filter) {
  // "text|pattern|text|pattern|": Qt wants the texts, each naming its patterns.
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString entry = parts[i];
    if (!entry.contains(QLatin1Char('(')))
      entry += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    entries.append(entry);
  }
  return entries.join(QStringLiteral(";;"));
}

#ifdef TAGMETRY_HAVE_EXPORT

void TMainForm::SaveLinksAndTargets(const TAnalysis& analysis) {
  // Reached from the link check inside the run. A failure is shown here, so
  // the run still ends with its tabs.
  try {
    const QString gedFolder = FromLocalPath(FolderOf(FGedPath));
    const QString initial = StartFolder(kLinksKey, gedFolder);
    const TSaveChoice choice =
        FDialogs->ChooseSaveFile(QString::fromUtf8(SaveLinksTitle), QtSaveFilter(SaveFilter),
                                 initial, FromLocalPath(ProposedFileName(FGedPath)));
    if (choice.Path.isEmpty()) return;
    StoreStartFolder(kLinksKey, choice.Path);
    WriteLinksWorkbook(LocalPath(choice.Path), SaveFormats(choice.FilterIndex),
                       analysis.TargetList(), analysis.LinkList());
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TMainForm::FileSaveAsClick() {
  if (FAnalysis->SortedStats().empty()) return;
  try {
    // The workbook is complete before the dialog opens.
    TWorkbook book;
    BuildResultsWorkbook(book, FAnalysis->SortedStats());
    const QString initial = StartFolder(kOutputKey, FromLocalPath(DefaultStartFolder()));
    const TSaveChoice choice =
        FDialogs->ChooseSaveFile(QString::fromUtf8(SaveResultsTitle), QtSaveFilter(SaveFilter),
                                 initial, FromLocalPath(ProposedFileName(FGedPath)));
    if (choice.Path.isEmpty()) return;
    StoreStartFolder(kOutputKey, choice.Path);
    // The format follows the chosen filter, never the file name's extension.
    book.SaveToFile(LocalPath(choice.Path), SaveFormats(choice.FilterIndex));
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}
#else
void TMainForm::SaveLinksAndTargets(const TAnalysis& /*analysis*/) {
  FDialogs->ShowError(QStringLiteral("This build cannot write spreadsheets."));
}

void TMainForm::FileSaveAsClick() {
  FDialogs->ShowError(QStringLiteral("This build cannot write spreadsheets."));
}
#endif

void TMainForm::HelpMenuClick() {
  FHelpSystem->ShowPage(FHelpSystem->PageAddress(QString::fromLatin1(kHelpPageMain)));
}

void TMainForm::HelpHelpAboutClick() { ShowAbout(this); }

// ---- grid and tabs ---------------------------------------------------------

void TMainForm::SetColumns(const std::vector<std::pair<QString, int>>& columns,
                           const std::vector<Qt::Alignment>& cellAlign,
                           const std::vector<Qt::Alignment>& titleAlign) {
  ResultGrid->setColumnCount(static_cast<int>(columns.size()));
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    auto* title = new QTableWidgetItem(columns[c].first);
    title->setTextAlignment(titleAlign[c]);
    ResultGrid->setHorizontalHeaderItem(c, title);
    ResultGrid->setColumnWidth(c, columns[c].second);
  }
  FCellAlign = cellAlign;
}

void TMainForm::SetCell(int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(FCellAlign[column]);
  ResultGrid->setItem(row, column, item);
}

void TMainForm::ClearGrid() {
  ResultGrid->setRowCount(1);
  for (int c = 0; c < ResultGrid->columnCount(); ++c) SetCell(0, c, QString());
}

void TMainForm::MakeTabs() {
  {
    const QSignalBlocker block(RecTabs);
    for (int i = RecTabs->count() - 1; i >= 1; --i) RecTabs->removeTab(i);
    FTabNames = MakeTabNames(FAnalysis->SortedStats());
    for (const std::string& name : FTabNames) RecTabs->addTab(Display(name));
    RecTabs->setCurrentIndex(0);
  }
  RecTabsChange();
}

void TMainForm::RecTabsChange() { ShowCurrentTab(); }

void TMainForm::ShowCurrentTab() {
  ResultGrid->setRowCount(0);
  FRowEntries.clear();
  if (RecTabs->currentIndex() <= 0)
    ShowSummary();
  else
    ShowTab(TabName(RecTabs->currentIndex()));
}

std::string TMainForm::TabName(int index) const {
  if (index >= 1 && index <= static_cast<int>(FTabNames.size()))
    return FTabNames[static_cast<std::size_t>(index - 1)];
  return RecTabs->tabText(index).toStdString();
}

void TMainForm::ShowSummary() {
  const auto rows = SummaryRows(FAnalysis->SortedStats(), FTabNames);
  ResultGrid->setUpdatesEnabled(false);
  ResultGrid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SetCell(r, 0, RecTabs->tabText(r + 1));
    for (int c : {3, 4, 5})
      if (!rows[r].Cells[c].empty()) SetCell(r, c, Display(rows[r].Cells[c]));
  }
  ResultGrid->setUpdatesEnabled(true);
}

void TMainForm::ShowTab(const std::string& name) {
  FRowEntries.clear();
  const auto rows = TabRows(FAnalysis->SortedStats(), name);
  if (rows.empty()) return;
  ResultGrid->setUpdatesEnabled(false);
  ResultGrid->setRowCount(static_cast<int>(rows.size()));
  FRowEntries.reserve(rows.size());
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < 6; ++c) SetCell(r, c, Display(rows[r].Cells[c]));
    FRowEntries.push_back(rows[r].Entry);
  }
  ResultGrid->setUpdatesEnabled(true);
}

void TMainForm::SetStatsColumns() {
  // As rebuilt after a view: titles left, "Size" cells left.
  SetColumns(StatsColumns(), {kLeft, kCentre, kCentre, kRight, kLeft, kRight},
             {kLeft, kLeft, kLeft, kLeft, kLeft, kLeft});
}

// ---- record data viewer -----------------------------------------------------

void TMainForm::ResultGridClick() {
  if (RecTabs->currentIndex() <= 0) return;
  const int row = ResultGrid->currentRow();
  if (row < 0 || row >= ResultGrid->rowCount()) return;
  const QTableWidgetItem* flag = ResultGrid->item(row, 1);
  const bool noValue = ViewMode == Statistics && flag && flag->text() == QLatin1String("N");
  if (ViewMode == Statistics && !noValue)
    ViewGroup->show();
  else if (ViewMode == Viewing)
    ShowValue();
}

void TMainForm::ViewButClick() {
  if (FViewButTag == 2)
    ShowMoreData();
  else
    StartView();
}

void TMainForm::ViewCancelButClick() { EndView(); }

void TMainForm::StartView() {
  if (ViewMode != Viewing) {
    SavedRow = ResultGrid->currentRow();
    SavedTopRow = ResultGrid->verticalScrollBar()->value();
    if (SavedRow < 0 || SavedRow >= static_cast<int>(FRowEntries.size())) return;
    const TStats* entry = FRowEntries[static_cast<std::size_t>(SavedRow)];
    if (!entry || !CanView(entry->Path)) return;
    FViewPath = entry->Path;
    FRowEntries.clear();
    SetColumns({{QStringLiteral("Record No."), 70}, {Display(DataColumnTitle(FViewPath)), 293}},
               {kLeft, kLeft}, {kLeft, kLeft});
    ViewMode = Viewing;
    ResultGrid->setRowCount(1);
    SetCell(0, 0, QString());
    SetCell(0, 1, QString());
    FViewValues.assign(1, std::string());
  }
  // Viewing already: the file could not be read last time; the same path and
  // the saved rows are kept for the retry.
  try {
    FReader = std::make_unique<TRecordViewer>(FGedPath, FViewPath);
  } catch (const std::exception& e) {
    // View tries again; Cancel View restores the statistics.
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  ShowMoreData();
  FViewButTag = 2;
  ViewBut->setText(QStringLiteral("More"));
}

void TMainForm::ShowMoreData() {
  if (!FReader) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<TViewRow> rows;
  try {
    rows = FReader->ShowMoreData(kViewBatch);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  ResultGrid->setUpdatesEnabled(false);
  ResultGrid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  FViewValues.assign(static_cast<std::size_t>(ResultGrid->rowCount()), std::string());
  if (rows.empty()) {
    SetCell(0, 0, QString());
    SetCell(0, 1, QString());
  }
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SetCell(r, 0, QString::fromStdString(RecordNoText(rows[r].RecordNo)));
    // Continuation lines in one cell: their breaks show as spaces.
    QString value = Display(rows[r].Value);
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    SetCell(r, 1, value);
    FViewValues[static_cast<std::size_t>(r)] = std::move(rows[r].Value);
  }
  ResultGrid->setUpdatesEnabled(true);
  ResultGrid->scrollToTop();
  QApplication::restoreOverrideCursor();
  if (static_cast<int>(rows.size()) < kViewBatch) ViewBut->setEnabled(false);
}

void TMainForm::ShowValue() {
  const int row = ResultGrid->currentRow();
  if (row < 0 || row >= static_cast<int>(FViewValues.size())) return;
  const std::string& value = FViewValues[static_cast<std::size_t>(row)];
  if (value.empty()) return;
  ResultGrid->hide();
  BigView->setPlainText(Display(BigViewText(value)));
  BigView->show();
  BigView->raise();
  BigView->setFocus();
  ViewMenu->menuAction()->setVisible(true);
}

void TMainForm::ViewCloseClick() {
  BigView->hide();
  BigView->clear();
  ResultGrid->show();
  ViewMenu->menuAction()->setVisible(false);
}

void TMainForm::BigViewKeyDown(int key) {
  if (key == Qt::Key_Escape) ViewCloseClick();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == BigView && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
      BigViewKeyDown(key);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

void TMainForm::EndView() {
  // The full-value view goes too, or the grid would stay hidden under it.
  if (BigView->isVisible()) ViewCloseClick();
  FReader.reset();
  FViewValues.clear();
  ViewMode = Restoring;
  ViewBut->setEnabled(true);
  FViewButTag = 1;
  ViewBut->setText(QStringLiteral("View"));
  ViewGroup->hide();
  SetStatsColumns();
  ResultGrid->setUpdatesEnabled(false);
  if (RecTabs->currentIndex() > 0)
    ShowTab(TabName(RecTabs->currentIndex()));
  else
    ShowSummary();
  ResultGrid->setUpdatesEnabled(true);
  ResultGrid->doItemsLayout();  // scroll range of the new rows
  ResultGrid->verticalScrollBar()->setValue(SavedTopRow);
  if (SavedRow >= 0 && SavedRow < ResultGrid->rowCount()) {
    ResultGrid->setCurrentCell(SavedRow, 0);
    ResultGridClick();  // as the grid's own click when its row is set: nothing in Restoring
  }
  ViewMode = Statistics;
}

}  // namespace tagmetry
