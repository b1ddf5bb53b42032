#include "CompareWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>

#include "GridView.h"
#include <QVBoxLayout>
#include <filesystem>

#include "ColumnText.h"
#include "CompareRecords.h"
#include "CompareTexts.h"
#include "DifferenceRows.h"
#include "Dialogs.h"
#include "GridOrder.h"
#include "RecordViewer.h"
#include "RoundTripSummary.h"
#include "RunWorker.h"
#include "ScreenFit.h"
#include "TypeStrip.h"
#include "UniqueTitle.h"
#include "WindowMessages.h"
#include "WindowText.h"
#include "WorkerSeams.h"

namespace tagmetry {

QColor GoneColour() { return QColor(0xF4, 0xC7, 0xC3); }
QColor NewColour() { return QColor(0xC8, 0xE6, 0xC9); }
// Unchanged rows shown only as the parents of a change.
QColor ContextColour() { return QColor(0x80, 0x80, 0x80); }

namespace {

constexpr std::size_t kThis = 0;
constexpr std::size_t kOther = 1;

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// A column in a resizable scroll area. Its wrapped labels make it a
// height-for-width layout, which the area would give its preferred height,
// scrolling as soon as the window is shorter than that; without, the area
// scrolls only below the column's minimum, and the labels still get their
// height at the width they have.
class TScrolledColumn : public QVBoxLayout {
 public:
  using QVBoxLayout::QVBoxLayout;
  bool hasHeightForWidth() const override { return false; }
};

}  // namespace

// Stage texts and the progress bar, on the GUI thread: the worker's progress
// seam carries the comparison's reports here.
class TCompareWindow::TProgress : public TRunProgress {
 public:
  explicit TProgress(TCompareWindow& w) : W(w) {}
  void Stage(std::string_view text) override { W.Statusbox->setText(Utf8(std::string(text))); }
  void ShowProgress(bool visible) override {
    W.ProgressBar->setValue(0);
    W.ProgressBar->setVisible(visible);
  }
  void Position(int percent) override { W.ProgressBar->setValue(percent); }

 private:
  TCompareWindow& W;
};

TCompareWindow::TCompareWindow(const std::string& thisFile, const std::string& otherFile,
                               TDialogs& dialogs, QWidget* parent)
    : TCompareWindow(thisFile, otherFile, &dialogs, parent) {}

TCompareWindow::TCompareWindow(const std::string& thisFile, const std::string& otherFile,
                               QWidget* parent)
    : TCompareWindow(thisFile, otherFile, static_cast<TDialogs*>(nullptr), parent) {}

TCompareWindow::TCompareWindow(const std::string& thisFile, const std::string& otherFile,
                               TDialogs* dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window),
      FOwnDialogs(dialogs ? nullptr : std::make_unique<TQtDialogs>(this)),
      FDialogs(dialogs ? *dialogs : *FOwnDialogs),
      FComparison(std::make_unique<TComparison>(std::vector<std::string>{thisFile, otherFile})),
      FProgress(std::make_unique<TProgress>(*this)),
      FWorker(new TRunWorker(this)),
      FWorkerProgress(std::make_unique<TWorkerProgress>(*FWorker, *FProgress)) {
  connect(FWorker, &TRunWorker::Finished, this, &TCompareWindow::RunFinished);
  // Both files by name; a second window comparing the same files gets a number.
  QStringList taken;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && qobject_cast<const TCompareWindow*>(w)) taken << w->windowTitle();
  setWindowTitle(UniqueTitle(QStringLiteral("Compare - ") + ShownFileName(thisFile) +
                                 QStringLiteral(" with ") + ShownFileName(otherFile),
                             taken));
  BuildControls();
  ShowHeader();
}

TCompareWindow::~TCompareWindow() {
  // The job uses the comparison and the progress seams: it ends before they go.
  CancelClick();
  FWorker->Wait();
}

bool TCompareWindow::Running() const { return FWorker->Running(); }

void TCompareWindow::BuildControls() {
  resize(920, 700);
  FitToScreen(*this);
  auto* outer = new QVBoxLayout(this);
  // All but the status line scrolls when the window is shorter than it needs
  // (a dense screen, a record side by side): the status, progress bar and
  // Cancel stay on screen in any state.
  auto* body = new QWidget(this);
  auto* layout = new TScrolledColumn(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // Not a stop of its own for Tab: it shows whichever child has the focus.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);

  auto* files = new QGridLayout;
  ThisFileBox = new QLabel(this);
  OtherFileBox = new QLabel(this);
  for (QLabel* box : {ThisFileBox, OtherFileBox}) box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  files->addWidget(new QLabel(QStringLiteral("This file:"), this), 0, 0);
  files->addWidget(ThisFileBox, 0, 1);
  files->addWidget(new QLabel(QStringLiteral("Other file:"), this), 1, 0);
  files->addWidget(OtherFileBox, 1, 1);
  files->setColumnStretch(1, 1);
  layout->addLayout(files);

  // The summary above the entries, each part scrolling on its own: a long
  // summary never squeezes the grid to a row or two.
  Split = new QSplitter(Qt::Vertical, body);
  Split->setChildrenCollapsible(false);
  layout->addWidget(Split, 1);
  SummaryBox = new QPlainTextEdit(Split);
  SummaryBox->setReadOnly(true);
  SummaryBox->setTabChangesFocus(true);
  SummaryBox->setMinimumHeight(3 * SummaryBox->fontMetrics().lineSpacing() + 12);
  SummaryBox->hide();
  Split->addWidget(SummaryBox);
  auto* lower = new QWidget(Split);
  auto* entries = new TScrolledColumn(lower);
  entries->setContentsMargins(0, 0, 0, 0);
  Split->addWidget(lower);
  Split->setStretchFactor(0, 2);
  Split->setStretchFactor(1, 3);

  auto* options = new QHBoxLayout;
  OnlyDifferences = new QCheckBox(QStringLiteral("&Only differences"), this);
  OnlyDifferences->setChecked(true);
  options->addWidget(OnlyDifferences);
  Legend = new QLabel(this);
  Legend->setTextFormat(Qt::RichText);
  Legend->setText(QStringLiteral("<span style=\"background-color:%1\">&nbsp;gone&nbsp;</span> only in this "
                                 "file &nbsp; <span style=\"background-color:%2\">&nbsp;new&nbsp;</span> "
                                 "only in the other file &nbsp; <span style=\"color:%3\">grey</span> "
                                 "unchanged, above a change")
                      .arg(GoneColour().name(), NewColour().name(), ContextColour().name()));
  // Wrapped, so the window's smallest width is not the legend's length.
  Legend->setWordWrap(true);
  options->addWidget(Legend, 1);
  SaveBut = new QPushButton(QStringLiteral("&Save Comparison..."), this);
  SaveBut->setEnabled(false);
  options->addWidget(SaveBut);
  entries->addLayout(options);

  // The record types as the main window shows them: a capped strip and a Go to list.
  auto* strip = new QHBoxLayout;
  Tabs = new QTabBar(this);
  strip->addWidget(Tabs, 1);
  auto* goLabel = new QLabel(QStringLiteral("&Go to"), this);
  TypeBox = new QComboBox(this);
  strip->addWidget(goLabel);
  strip->addWidget(TypeBox);
  entries->addLayout(strip);
  FTypeStrip = std::make_unique<TTypeStrip>(*Tabs, *TypeBox);
  FTypeStrip->SetLabel(*goLabel);
  Grid = new TGridView(this);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->CompactRows();
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->setTabKeyNavigation(false);  // Tab goes on to the next control
  Grid->setWordWrap(false);
  // A file's long sentence (its conformance) must not push the other file's
  // column out of sight: it is elided, whole in its tooltip.
  Grid->SetWidestFit(60 * Grid->fontMetrics().averageCharWidth());
  // A few rows at the least; below that the window scrolls.
  Grid->setMinimumHeight(Grid->horizontalHeader()->sizeHint().height() +
                         4 * Grid->verticalHeader()->defaultSectionSize() + 2 * Grid->frameWidth());
  entries->addLayout(MakeFilterRow());
  auto* copy = new QShortcut(QKeySequence::Copy, Grid);
  copy->setContext(Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, Grid, &TGridView::CopySelectedRows);
  entries->addWidget(Grid, 3);
  RecordsPanel = new TCompareRecords(this);
  RecordsPanel->hide();
  entries->addWidget(RecordsPanel, 3);
  connect(RecordsPanel, &TCompareRecords::KindChosen, this, &TCompareWindow::CountRecordsShown);
  RowDetails = new QLabel(this);
  RowDetails->setWordWrap(true);
  RowDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
  entries->addWidget(RowDetails);

  ValuesGroup = new QGroupBox(this);
  auto* values = new QVBoxLayout(ValuesGroup);
  ValuesTitle = new QLabel(ValuesGroup);
  values->addWidget(ValuesTitle);
  ValuesGrid = new QTableWidget(ValuesGroup);
  ValuesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ValuesGrid->verticalHeader()->hide();
  ValuesGrid->horizontalHeader()->setStretchLastSection(true);
  values->addWidget(ValuesGrid);
  auto* valueButtons = new QHBoxLayout;
  MoreBut = new QPushButton(QStringLiteral("&More"), ValuesGroup);
  CloseValuesBut = new QPushButton(QStringLiteral("C&lose"), ValuesGroup);
  valueButtons->addWidget(MoreBut);
  valueButtons->addWidget(CloseValuesBut);
  valueButtons->addStretch(1);
  values->addLayout(valueButtons);
  ValuesGroup->hide();
  entries->addWidget(ValuesGroup, 2);

  auto* status = new QHBoxLayout;
  Statusbox = new QLabel(this);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 100);
  ProgressBar->hide();
  CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBut->setEnabled(false);
  // After a cancelled or failed run: the same files again (F5).
  RunAgainBut = new QPushButton(QStringLiteral("&Run Again"), this);
  RunAgainBut->setShortcut(QKeySequence(Qt::Key_F5));
  RunAgainBut->setToolTip(QStringLiteral("Compare the files again (F5)"));
  RunAgainBut->hide();
  // Long names and reasons never widen the window: the labels give way.
  for (QLabel* box : {ThisFileBox, OtherFileBox, Statusbox})
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  status->addWidget(Statusbox, 1);
  status->addWidget(ProgressBar, 1);
  status->addWidget(CancelBut);
  status->addWidget(RunAgainBut);
  outer->addLayout(status);
  // Esc stops a running comparison, or else closes the window.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] {
    if (Running())
      CancelClick();
    else
      close();
  });

  connect(OnlyDifferences, &QCheckBox::toggled, this, &TCompareWindow::ShowCurrentTab);
  connect(Tabs, &QTabBar::currentChanged, this, [this] {
    FTypeStrip->SyncBox();
    ShowCurrentTab();
  });
  connect(TypeBox, &QComboBox::activated, this, [this](int item) {
    if (FTypeStrip->ShowItem(item)) ShowCurrentTab();
    if (RecordsPanel->isVisible())
      RecordsPanel->List->setFocus();
    else
      Grid->setFocus();
  });
  connect(Grid, &QTableView::activated, this, [this](const QModelIndex& i) { GridDoubleClicked(i.row()); });
  connect(Grid, &TGridView::SpacePressed, this, [this](const QModelIndex& i) { GridDoubleClicked(i.row()); });
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& i) { ShowRowDetails(i.isValid() ? i.row() : -1); });
  connect(MoreBut, &QPushButton::clicked, this, &TCompareWindow::MoreClick);
  connect(CloseValuesBut, &QPushButton::clicked, this, &TCompareWindow::CloseValuesClick);
  connect(SaveBut, &QPushButton::clicked, this, &TCompareWindow::SaveClick);
  // Ctrl+S saves here as it does in the main window; nothing while the button is off.
  auto* save = new QShortcut(QKeySequence::Save, this);
  connect(save, &QShortcut::activated, SaveBut, [this] { SaveBut->animateClick(); });
  connect(CancelBut, &QPushButton::clicked, this, &TCompareWindow::CancelClick);
  connect(RunAgainBut, &QPushButton::clicked, this, &TCompareWindow::RunAgainClick);
}

void TCompareWindow::Start() {
  if (Running() || FDone) return;
  const auto run = [this] {
    FComparison->Run(*FWorkerProgress);
    FComparison->ReleaseValueHashes();
  };
  if (FWorker->Start(run)) CancelBut->setEnabled(true);
}

void TCompareWindow::RunAgainClick() {
  if (Running() || FDone) return;
  std::vector<std::string> paths;
  for (const auto& f : FComparison->Files()) paths.push_back(f->Path());
  FComparison = std::make_unique<TComparison>(std::move(paths));
  RunAgainBut->hide();
  Statusbox->clear();
  Start();
}

void TCompareWindow::CancelClick() {
  if (!Running()) return;
  FWorker->Cancel();
  FComparison->Cancel();
}

void TCompareWindow::closeEvent(QCloseEvent* e) {
  CancelClick();
  QWidget::closeEvent(e);
}

void TCompareWindow::RunFinished(std::exception_ptr error) {
  FWorker->Wait();
  CancelBut->setEnabled(false);
  ProgressBar->hide();
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const ECompareCancelled&) {
      Statusbox->setText(CancelledStatus());
    } catch (const std::exception& e) {
      Statusbox->setText(CompareFailedStatus(QString::fromLocal8Bit(e.what())));
    }
    RunAgainBut->show();
    emit Finished();
    return;
  }
  FDone = true;
  ShowHeader();
  QStringList summary;
  const std::size_t other = FComparison->Reference() == kOther ? kThis : kOther;
  for (const std::string& line : RoundTripSummary(*FComparison, other)) summary << Utf8(line);
  ShowSummary(summary);
  QStringList types;
  for (const TCompareTab& tab : FComparison->Tabs()) types.append(Display(FComparison->TabText(tab), tab.Name));
  // The records of both files, after the record types.
  FTypeStrip->Fill({QStringLiteral("Files")}, std::move(types), {QStringLiteral("Records")});
  ShowCurrentTab();
  // A file that could not be read: its reason here, beside its name, and no
  // claim about entries that were never compared.
  QStringList unread;
  for (const auto& f : FComparison->Files())
    if (!f->Readable())
      unread.append(UnreadFileStatus(ShownFileName(f->Path()), Utf8(f->Error())));
  SaveBut->setEnabled(unread.isEmpty());
  if (!unread.isEmpty())
    Statusbox->setText(unread.join(QStringLiteral("; ")));
  else
    Statusbox->setText(CompareDoneStatus(FComparison->Same()));
  emit Finished();
}

void TCompareWindow::ShowSummary(const QStringList& lines) {
  SummaryBox->setPlainText(lines.join(QLatin1Char('\n')));
  SummaryBox->setVisible(!lines.isEmpty());
  if (lines.isEmpty()) return;
  // The summary as tall as its lines, up to two fifths of the room; the
  // entries get the rest.
  const int room = Split->height();
  const int wanted = (static_cast<int>(lines.size()) + 1) * SummaryBox->fontMetrics().lineSpacing() +
                     2 * SummaryBox->frameWidth();
  const int summary = std::max(SummaryBox->minimumHeight(), std::min(wanted, room * 2 / 5));
  Split->setSizes({summary, std::max(room - summary, 1)});
}

void TCompareWindow::ShowHeader() {
  QLabel* boxes[] = {ThisFileBox, OtherFileBox};
  for (std::size_t i = 0; i < 2; ++i) {
    const TComparedFile& f = *FComparison->Files()[i];
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(f.Path(), ec);
    boxes[i]->setToolTip(ShownPath(ec ? f.Path() : absolute.string()));
    QString text = ShownFileName(f.Path());
    if (!FDone) {
      boxes[i]->setText(text);
      continue;
    }
    if (f.Readable()) {
      std::int64_t records = 0;
      for (const TCompareTab& tab : FComparison->Tabs()) records += f.Records(tab.Name);
      text += QStringLiteral(" - %1 bytes, %2 records")
                  .arg(Utf8(IntWithCommas(f.Bytes())), Utf8(IntWithCommas(records)));
    } else {
      text += QStringLiteral(" - could not be read: ") + Utf8(f.Error());
    }
    boxes[i]->setText(text);
  }
}

void TCompareWindow::ShowCurrentTab() {
  if (!FDone) return;
  CloseValuesClick();
  RowDetails->clear();
  const int index = Tabs->currentIndex();
  const bool records = index > 0 && index == Tabs->count() - 1;
  // The list is built once, when the tab is first shown.
  if (records) RecordsPanel->Show(FComparison.get(), FComparison->Reference() == kOther ? kThis : kOther);
  RecordsPanel->setVisible(records);
  Grid->setVisible(!records);
  const int type = FTypeStrip->TypeOfTab(index);
  // The filter and the order are for a record type's rows.
  // The Records tab filters by record label or name.
  const bool typeTab = !records && type >= 0;
  FilterBox->setEnabled(typeTab || records);
  FilterBox->setPlaceholderText(records ? QStringLiteral("Record label or name (Ctrl+F)")
                                        : QStringLiteral("Paths containing (Ctrl+F)"));
  MarkedBox->setEnabled(typeTab);
  if (!typeTab) {
    RowCountLabel->clear();
    Grid->horizontalHeader()->setSortIndicatorShown(false);
  }
  if (records) {
    CountRecordsShown();
    return;
  }
  if (type < 0)
    ShowFiles();
  else
    ShowRecordTab(static_cast<std::size_t>(type));
  Grid->FitColumns({});
}

void TCompareWindow::CountRecordsShown() {
  const int total = RecordsPanel->List->rowCount();
  const int shown = RecordsPanel->Filter(FilterBox->text());
  const bool filtered = !FilterBox->text().isEmpty() || RecordsPanel->KindBox->currentIndex() > 0;
  RowCountLabel->setText(QString::fromStdString(RowCountText(shown, total, filtered)));
}

void TCompareWindow::ShowRowDetails(int gridRow) {
  RowDetails->clear();
  if (!FDone || gridRow < 0 || static_cast<std::size_t>(gridRow) >= FGridRows.size()) return;
  const TCompareRow& row = FComparison->Rows()[FGridRows[static_cast<std::size_t>(gridRow)]];
  QStringList lines;
  if (const std::string sizes = SizesText(row); !sizes.empty())
    lines << QStringLiteral("Sizes (this file / other file): ") + Utf8(sizes);
  const TValueClasses& values = row.Values[kOther];
  if (values.Compared)
    lines << QStringLiteral("Values: kept %1").arg(Utf8(IntWithCommas(values.Kept))) +
                 (values.Differs() ? QStringLiteral("; ") + Utf8(ValueClassesText(values)) : QString());
  RowDetails->setText(lines.join(QLatin1Char('\n')));
}

void TCompareWindow::ShowFiles() {
  FGridRows.clear();
  const std::vector<std::string> names = FileNames(*FComparison);
  Grid->Model()->SetColumns({QString(), FromLocalPath(names[kThis]), FromLocalPath(names[kOther])},
                            {kLeft, kLeft, kLeft}, {kCentre, kCentre, kCentre});
  auto lines = std::make_shared<std::vector<TSummaryLine>>(SummaryLines(*FComparison));
  Grid->Model()->SetRows(
      static_cast<int>(lines->size()),
      [lines](int r, int c) {
        const TSummaryLine& line = (*lines)[static_cast<std::size_t>(r)];
        if (c == 0) return Display(TTextDecoder(), line.Name);
        const auto i = static_cast<std::size_t>(c - 1);
        return line.Numeric && !line.Cells[i].empty() ? Utf8(IntWithCommas(line.Numbers[i]))
                                                      : Display(TTextDecoder(), line.Cells[i]);
      },
      [lines](int r, int c, int role) -> QVariant {
        const TSummaryLine& line = (*lines)[static_cast<std::size_t>(r)];
        if (c == 0) return QVariant();
        if (role == Qt::ToolTipRole && !line.Numeric)
          return Display(TTextDecoder(), line.Cells[static_cast<std::size_t>(c - 1)]);
        if (role != Qt::TextAlignmentRole) return QVariant();
        return static_cast<int>(line.Numeric ? kRight : kLeft);
      });
}

void TCompareWindow::ShowRecordTab(std::size_t tab) {
  FGridRows.clear();
  FContextRows.clear();
  Grid->Model()->SetColumns({QStringLiteral("Tags"), QStringLiteral("Flag"), QStringLiteral("Count (this file)"),
                             QStringLiteral("Count (other file)"), QStringLiteral("Change")},
                            {kLeft, kCentre, kRight, kRight, kCentre}, {kCentre, kCentre, kCentre, kCentre, kCentre});
  if (tab >= FComparison->Tabs().size()) return;
  const TCompareTab& t = FComparison->Tabs()[tab];
  for (const TShownRow& s : ShownRows(*FComparison, t, OnlyDifferences->isChecked())) {
    FGridRows.push_back(s.Row);
    FContextRows.push_back(s.Context);
  }
  const bool head = t.Name == "HEAD";
  ArrangeGridRows(head);
  // The rows read FGridRows, which changes only with the model's rows.
  Grid->Model()->SetRows(
      static_cast<int>(FGridRows.size()),
      [this, head](int g, int c) {
        const TCompareRow& row = FComparison->Rows()[FGridRows[static_cast<std::size_t>(g)]];
        // Tags and flags are the file's bytes; counts and changes are ours.
        return c <= 1 ? Display(FComparison->ShownText(row), CellBytes(row, c, head)) : Utf8(CellBytes(row, c, head));
      },
      [this](int g, int, int role) -> QVariant {
        const auto i = static_cast<std::size_t>(g);
        const TEntryStatus s = FComparison->Rows()[FGridRows[i]].Statuses[kOther];
        if (role == Qt::BackgroundRole && (s == TEntryStatus::Gone || s == TEntryStatus::New))
          return QBrush(s == TEntryStatus::Gone ? GoneColour() : NewColour());
        if (role == Qt::ForegroundRole && s != TEntryStatus::Gone && s != TEntryStatus::New && FContextRows[i])
          return QBrush(ContextColour());
        return QVariant();
      });
}

}  // namespace tagmetry
