#include "CompareRecords.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <atomic>
#include <functional>
#include <exception>
#include <memory>

#include "ColumnText.h"
#include "CompareTexts.h"
#include "RecordLines.h"
#include "ReadGed.h"
#include "RunWorker.h"
#include "WindowText.h"

namespace tagmetry {

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// What a job needs to read a record of one compared file again: its own
// copies, for the comparison may go before the job ends.
struct TRecordRead {
  std::string Path;
  TFileIdentity Identity;
  TRecordPlace Place;
  TTextDecoder Text;
};

TRecordRead RecordRead(const TComparedFile& file, std::uint32_t record) {
  return {file.Path(), file.Values().Identity(), file.Values().Place(record), file.Text()};
}

// The record's lines in one file, or why they cannot be shown (any thread).
QString LinesText(const TRecordRead& read, const std::function<bool()>& cancelled) {
  try {
    const std::unique_ptr<TGedFile> file = OpenCompared(read.Path, read.Identity);
    const std::vector<std::string> lines = RecordLinesAt(*file, read.Place, read.Text, kRecordLinesShown, cancelled);
    QStringList text;
    for (const std::string& line : lines) text << Utf8(line);
    return text.join(QLatin1Char('\n'));
  } catch (const EChangedSinceComparison& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (const std::exception& e) {
    return QStringLiteral("Cannot read the file: ") + QString::fromLocal8Bit(e.what());
  }
}

}  // namespace

TCompareRecords::~TCompareRecords() {
  if (FReading) FReading->store(true);
}

TCompareRecords::TCompareRecords(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Counts = new QLabel(this);
  Counts->setWordWrap(true);
  Counts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(Counts);
  List = new QTableWidget(this);
  List->setColumnCount(4);
  List->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Record"), QStringLiteral("Other label"),
                                   QStringLiteral("What it lost, changed and gained")});
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->verticalHeader()->hide();
  List->horizontalHeader()->setStretchLastSection(true);
  List->setTabKeyNavigation(false);
  List->setWordWrap(false);
  layout->addWidget(List, 2);

  SideBySide = new QWidget(this);
  auto* sides = new QHBoxLayout(SideBySide);
  sides->setContentsMargins(0, 0, 0, 0);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (auto [title, lines] : {std::pair{&ThisTitle, &ThisLines}, std::pair{&OtherTitle, &OtherLines}}) {
    auto* side = new QVBoxLayout;
    *title = new QLabel(SideBySide);
    *lines = new QPlainTextEdit(SideBySide);
    (*lines)->setReadOnly(true);
    (*lines)->setLineWrapMode(QPlainTextEdit::NoWrap);
    (*lines)->setFont(fixed);
    side->addWidget(*title);
    side->addWidget(*lines);
    sides->addLayout(side);
  }
  SideBySide->hide();
  layout->addWidget(SideBySide, 3);

  connect(List, &QTableWidget::cellActivated, this, [this](int row, int) { ShowRecord(row); });
  List->horizontalHeader()->setSectionsClickable(true);
  connect(List->horizontalHeader(), &QHeaderView::sectionClicked, this, &TCompareRecords::SortByColumn);
}

void TCompareRecords::Show(const TComparison* comparison, std::size_t other) {
  FComparison = comparison;
  FOther = other;
  ++FRequest;  // a record still being read is not shown
  if (FReading) FReading->store(true);
  FRows.clear();
  List->setRowCount(0);
  Counts->clear();
  SideBySide->hide();
  if (!comparison) return;
  // A file not read was not compared: nothing is said of its records.
  const auto& files = comparison->Files();
  for (std::size_t f : {comparison->Reference(), other})
    if (f >= files.size() || !files[f]->Readable()) {
      Counts->setText(QStringLiteral("The records were not compared: ") +
                      (f < files.size() ? ShownFileName(files[f]->Path()) + QStringLiteral(" could not be read.")
                                        : QStringLiteral("no file could be read.")));
      return;
    }
  QStringList counts;
  for (const TRecordMatch& m : comparison->Records(other)) {
    if (m.Lost + m.Gained + m.Changed == 0) continue;
    counts << Utf8(m.Type + ": of " + IntWithCommas(m.Matched) + " paired records " + IntWithCommas(m.Lost) +
                   " lost something, " + IntWithCommas(m.Changed) + " changed a value, " +
                   IntWithCommas(m.Gained) + " gained something");
    for (const TRecordChange& c : m.ChangedFirst) {
      const int row = List->rowCount();
      List->insertRow(row);
      const QString cells[] = {Utf8(m.Type), Utf8(c.Label + (c.Name.empty() ? "" : " " + c.Name)), Utf8(c.To),
                               Utf8(RecordChangeText(*comparison, c))};
      for (int col = 0; col < 4; ++col) List->setItem(row, col, new QTableWidgetItem(cells[col]));
      // The row's record wherever a sort moves it.
      List->item(row, 0)->setData(Qt::UserRole, static_cast<int>(FRows.size()));
      FRows.push_back(&c);
    }
  }
  if (counts.isEmpty()) counts << QStringLiteral("No paired record lost, changed or gained anything.");
  else if (List->rowCount() > 0)
    counts << QStringLiteral("The first records of each type that lost something; double-click one to see its "
                             "lines in both files.");
  Counts->setText(counts.join(QLatin1Char('\n')));
  if (FSortColumn >= 0) List->sortItems(FSortColumn, FSortOrder);
  List->resizeColumnsToContents();
}

void TCompareRecords::SortByColumn(int column) {
  if (column < 0 || column >= List->columnCount()) return;
  FSortOrder = column == FSortColumn && FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  FSortColumn = column;
  List->sortItems(FSortColumn, FSortOrder);
  List->horizontalHeader()->setSortIndicatorShown(true);
  List->horizontalHeader()->setSortIndicator(FSortColumn, FSortOrder);
}

int TCompareRecords::Filter(const QString& text) {
  int shown = 0;
  for (int row = 0; row < List->rowCount(); ++row) {
    const QTableWidgetItem* record = List->item(row, 1);
    const bool keep = text.isEmpty() || (record && record->text().contains(text, Qt::CaseInsensitive));
    List->setRowHidden(row, !keep);
    shown += keep ? 1 : 0;
  }
  return shown;
}

void TCompareRecords::ShowRecord(int row) {
  if (!FComparison || row < 0 || row >= List->rowCount() || !List->item(row, 0)) return;
  const int index = List->item(row, 0)->data(Qt::UserRole).toInt();
  if (index < 0 || static_cast<std::size_t>(index) >= FRows.size()) return;
  const TRecordChange& c = *FRows[static_cast<std::size_t>(index)];
  List->selectRow(row);
  const auto& files = FComparison->Files();
  const TComparedFile& reference = *files[FComparison->Reference()];
  const TComparedFile& other = *files[FOther];
  ThisTitle->setText(ShownFileName(reference.Path()) + QStringLiteral(": ") + Utf8(c.Label));
  OtherTitle->setText(ShownFileName(other.Path()) + QStringLiteral(": ") + Utf8(c.To));
  const QString reading = QStringLiteral("Reading the record's lines...");
  ThisLines->setPlainText(reading);
  OtherLines->setPlainText(reading);
  SideBySide->show();
  // The job holds its own copies: the window may close, or the comparison go,
  // before it ends. Its worker belongs to the application and goes when done.
  const unsigned request = ++FRequest;
  // A read still going for an earlier record, or for a window closing, stops.
  if (FReading) FReading->store(true);
  FReading = std::make_shared<std::atomic<bool>>(false);
  auto texts = std::make_shared<std::array<QString, 2>>();
  auto* worker = new TRunWorker(QCoreApplication::instance());
  connect(worker, &TRunWorker::Finished, worker, &QObject::deleteLater);
  connect(worker, &TRunWorker::Finished, this, [this, request, texts](std::exception_ptr error) {
    if (request != FRequest) return;
    if (error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        (*texts)[0] = (*texts)[1] = QStringLiteral("Cannot read the file: ") + QString::fromLocal8Bit(e.what());
      }
    }
    ThisLines->setPlainText((*texts)[0]);
    OtherLines->setPlainText((*texts)[1]);
    emit RecordShown();
  });
  worker->Start([texts, worker, stop = FReading, reads = std::array{RecordRead(reference, c.FromRecord),
                                                                     RecordRead(other, c.ToRecord)}] {
    const auto cancelled = [&] { return stop->load() || worker->Cancelled(); };
    for (std::size_t side = 0; side < reads.size() && !cancelled(); ++side)
      (*texts)[side] = LinesText(reads[side], cancelled);
  });
}

}  // namespace tagmetry
