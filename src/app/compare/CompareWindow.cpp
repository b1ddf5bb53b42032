#include "CompareWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ColumnText.h"
#include "CompareTexts.h"
#include "DifferenceRows.h"
#include "Dialogs.h"
#include "RecordViewer.h"
#include "RunWorker.h"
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

QTableWidgetItem* Item(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(align);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

void SetColumns(QTableWidget& grid, const QStringList& titles) {
  grid.clear();
  grid.setColumnCount(static_cast<int>(titles.size()));
  grid.setHorizontalHeaderLabels(titles);
  grid.setRowCount(0);
}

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
  setWindowTitle(QStringLiteral("Compare - ") + QFileInfo(FromLocalPath(thisFile)).fileName() +
                 QStringLiteral(" with ") + QFileInfo(FromLocalPath(otherFile)).fileName());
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
  resize(720, 520);
  auto* layout = new QVBoxLayout(this);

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

  auto* options = new QHBoxLayout;
  OnlyDifferences = new QCheckBox(QStringLiteral("Only differences"), this);
  OnlyDifferences->setChecked(true);
  options->addWidget(OnlyDifferences);
  Legend = new QLabel(this);
  Legend->setTextFormat(Qt::RichText);
  Legend->setText(QStringLiteral("<span style=\"background-color:%1\">&nbsp;gone&nbsp;</span> only in this "
                                 "file &nbsp; <span style=\"background-color:%2\">&nbsp;new&nbsp;</span> "
                                 "only in the other file &nbsp; <span style=\"color:%3\">grey</span> "
                                 "unchanged, above a change")
                      .arg(GoneColour().name(), NewColour().name(), ContextColour().name()));
  options->addWidget(Legend);
  options->addStretch(1);
  SaveBut = new QPushButton(QStringLiteral("Save Comparison..."), this);
  SaveBut->setEnabled(false);
  options->addWidget(SaveBut);
  layout->addLayout(options);

  Tabs = new QTabBar(this);
  Tabs->setExpanding(false);
  layout->addWidget(Tabs);
  Grid = new QTableWidget(this);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(Grid, 3);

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
  MoreBut = new QPushButton(QStringLiteral("More"), ValuesGroup);
  CloseValuesBut = new QPushButton(QStringLiteral("Close"), ValuesGroup);
  valueButtons->addWidget(MoreBut);
  valueButtons->addWidget(CloseValuesBut);
  valueButtons->addStretch(1);
  values->addLayout(valueButtons);
  ValuesGroup->hide();
  layout->addWidget(ValuesGroup, 2);

  auto* status = new QHBoxLayout;
  Statusbox = new QLabel(this);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setRange(0, 100);
  ProgressBar->hide();
  CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBut->setEnabled(false);
  status->addWidget(Statusbox, 1);
  status->addWidget(ProgressBar, 1);
  status->addWidget(CancelBut);
  layout->addLayout(status);

  connect(OnlyDifferences, &QCheckBox::toggled, this, &TCompareWindow::ShowCurrentTab);
  connect(Tabs, &QTabBar::currentChanged, this, &TCompareWindow::ShowCurrentTab);
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GridDoubleClicked(row); });
  connect(MoreBut, &QPushButton::clicked, this, &TCompareWindow::MoreClick);
  connect(CloseValuesBut, &QPushButton::clicked, this, &TCompareWindow::CloseValuesClick);
  connect(SaveBut, &QPushButton::clicked, this, &TCompareWindow::SaveClick);
  // Ctrl+S saves here as it does in the main window; nothing while the button is off.
  auto* save = new QShortcut(QKeySequence::Save, this);
  connect(save, &QShortcut::activated, SaveBut, [this] { SaveBut->animateClick(); });
  connect(CancelBut, &QPushButton::clicked, this, &TCompareWindow::CancelClick);
}

void TCompareWindow::Start() {
  if (Running() || FDone) return;
  if (FWorker->Start([this] { FComparison->Run(*FWorkerProgress); })) CancelBut->setEnabled(true);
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
      Statusbox->setText(QStringLiteral("Cancelled"));
    } catch (const std::exception& e) {
      Statusbox->setText(QStringLiteral("Failed"));
      FDialogs.ShowError(QString::fromLocal8Bit(e.what()));
    }
    emit Finished();
    return;
  }
  FDone = true;
  ShowHeader();
  Tabs->blockSignals(true);
  while (Tabs->count() > 0) Tabs->removeTab(0);
  Tabs->addTab(QStringLiteral("Files"));
  for (const TCompareTab& tab : FComparison->Tabs()) Tabs->addTab(Display(FComparison->TabText(tab), tab.Name));
  Tabs->setCurrentIndex(0);
  Tabs->blockSignals(false);
  ShowCurrentTab();
  SaveBut->setEnabled(true);
  Statusbox->setText(FComparison->Same() ? QStringLiteral("Done - the entries are the same")
                                         : QStringLiteral("Done"));
  for (const auto& f : FComparison->Files())
    if (!f->Readable()) FDialogs.ShowError(FromLocalPath(f->Path()) + QStringLiteral(": ") + Utf8(f->Error()));
  emit Finished();
}

void TCompareWindow::ShowHeader() {
  QLabel* boxes[] = {ThisFileBox, OtherFileBox};
  for (std::size_t i = 0; i < 2; ++i) {
    const TComparedFile& f = *FComparison->Files()[i];
    const QFileInfo info(FromLocalPath(f.Path()));
    boxes[i]->setToolTip(info.absoluteFilePath());
    QString text = info.fileName();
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
  const int index = Tabs->currentIndex();
  Grid->setUpdatesEnabled(false);
  if (index <= 0)
    ShowFiles();
  else
    ShowRecordTab(static_cast<std::size_t>(index - 1));
  Grid->resizeColumnsToContents();
  Grid->setUpdatesEnabled(true);
}

void TCompareWindow::ShowFiles() {
  FGridRows.clear();
  const std::vector<std::string> names = FileNames(*FComparison);
  SetColumns(*Grid, {QString(), FromLocalPath(names[kThis]), FromLocalPath(names[kOther])});
  const std::vector<TSummaryLine> lines = SummaryLines(*FComparison);
  Grid->setRowCount(static_cast<int>(lines.size()));
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
    const TSummaryLine& line = lines[static_cast<std::size_t>(r)];
    Grid->setItem(r, 0, Item(Display(TTextDecoder(), line.Name)));
    for (std::size_t i = 0; i < 2; ++i) {
      const QString text = line.Numeric && !line.Cells[i].empty() ? Utf8(IntWithCommas(line.Numbers[i]))
                                                                   : Display(TTextDecoder(), line.Cells[i]);
      Grid->setItem(r, static_cast<int>(1 + i), Item(text, line.Numeric ? right : Qt::AlignLeft | Qt::AlignVCenter));
    }
  }
}

void TCompareWindow::ShowRecordTab(std::size_t tab) {
  FGridRows.clear();
  SetColumns(*Grid, {QStringLiteral("Tags"), QStringLiteral("Flag"), QStringLiteral("Count (this file)"),
                     QStringLiteral("Count (other file)"), QStringLiteral("Change")});
  if (tab >= FComparison->Tabs().size()) return;
  const TCompareTab& t = FComparison->Tabs()[tab];
  const std::vector<TShownRow> shown = ShownRows(*FComparison, t, OnlyDifferences->isChecked());
  for (const TShownRow& s : shown) FGridRows.push_back(s.Row);
  Grid->setRowCount(static_cast<int>(FGridRows.size()));
  const bool head = t.Name == "HEAD";
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  for (int g = 0; g < static_cast<int>(FGridRows.size()); ++g) {
    const TCompareRow& row = FComparison->Rows()[FGridRows[static_cast<std::size_t>(g)]];
    const auto count = [&](std::size_t f) {
      return row.Files[f] ? Utf8(IntWithCommas(row.Files[f]->Count)) : QString();
    };
    const TTextDecoder& text = FComparison->ShownText(row);
    Grid->setItem(g, 0, Item(Display(text, ColumnText(*row.Shown, head ? 7 : 0))));
    Grid->setItem(g, 1, Item(Display(text, ColumnText(*row.Shown, 1)), Qt::AlignCenter));
    Grid->setItem(g, 2, Item(count(kThis), right));
    Grid->setItem(g, 3, Item(count(kOther), right));
    Grid->setItem(g, 4, Item(Utf8(ChangeText(row, kThis, kOther)), Qt::AlignCenter));
    const TEntryStatus s = row.Statuses[kOther];
    if (s == TEntryStatus::Gone || s == TEntryStatus::New) {
      const QColor colour = s == TEntryStatus::Gone ? GoneColour() : NewColour();
      for (int c = 0; c < 5; ++c) Grid->item(g, c)->setBackground(colour);
    } else if (shown[static_cast<std::size_t>(g)].Context) {
      for (int c = 0; c < 5; ++c) Grid->item(g, c)->setForeground(ContextColour());
    }
  }
}

}  // namespace tagmetry
