/*
 * Lists a finished comparison's differing records and, for a chosen one, reads its lines from both
 * files on a worker. Show fills FRows, and every table row carries its index into FRows as user
 * data, by which Filter and ShowRecord find the record whatever the order of the list. The
 * pointers in FRows lead into the comparison, so it must stay alive and unchanged while it is
 * shown. Two guards keep an outdated read off the panes: FRequest, compared when a job finishes,
 * and the FReading flag, which asks the job itself to stop.
 */
#include "CompareRecords.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <array>
#include <optional>
#include <atomic>
#include <functional>
#include <exception>
#include <memory>

#include "ColumnText.h"
#include "CompareTexts.h"
#include "LineMarks.h"
#include "RecordDiffTexts.h"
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

// The index must be a real one, as Place is looked up by it; ShowRecord tests for kNoRecord before
// it calls this.
TRecordRead RecordRead(const TComparedFile& file, std::uint32_t record) {
  return {file.Path(), file.Values().Identity(), file.Values().Place(record), file.Text()};
}

// One side of a record shown: its lines, or why there are none.
struct TSide {
  std::vector<std::string> Lines;
  QString Why;
  QList<int> Marked;
};

// The record's lines in one file, or why they cannot be shown (any thread).
TSide ReadSide(const std::optional<TRecordRead>& read, const std::function<bool()>& cancelled) {
  TSide side;
  // A record absent from this file leaves both Lines and Why empty, so its pane is blank and shows
  // no error.
  if (!read) return side;
  try {
    const std::unique_ptr<TGedFile> file = OpenCompared(read->Path, read->Identity);
    side.Lines = RecordLinesAt(*file, read->Place, read->Text, kRecordLinesShown, cancelled);
  } catch (const EChangedSinceComparison& e) {
    side.Why = QString::fromLocal8Bit(e.what());
  } catch (const std::exception& e) {
    side.Why = QStringLiteral("Cannot read the file: ") + QString::fromLocal8Bit(e.what());
  }
  return side;
}

// A reason takes the place of the lines.
QString SideText(const TSide& side) {
  if (!side.Why.isEmpty()) return side.Why;
  QStringList text;
  // One entry makes one line of text, so an index into Lines is also the block number MarkLines
  // looks up. An entry holding a line break would shift the marks below it.
  for (const std::string& line : side.Lines) text << Utf8(line);
  return text.join(QLatin1Char('\n'));
}

// The kinds the Kind box offers, "every kind" first.
const std::pair<const char*, std::uint8_t> kKinds[] = {
    {"Every kind", 0xFF},         {"Lost", kRecordLost}, {"Changed", kRecordChanged}, {"Gained", kRecordGained},
    {"Gone", kRecordGone},        {"New", kRecordNew},   {"Ambiguous", kRecordAmbiguous}};

// Marks the lines `marked` of `pane` with the window's colour for a difference.
void MarkLines(QPlainTextEdit* pane, const QList<int>& marked) {
  QList<QTextEdit::ExtraSelection> selections;
  for (const int line : marked) {
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(pane->document()->findBlockByNumber(line));
    s.format.setBackground(QColor(255, 214, 160));
    // The background is a fixed light colour, so the text colour is fixed too: a dark theme's
    // light text would be hard to read on it.
    s.format.setForeground(Qt::black);
    // The cursor selects nothing, and with this property the whole width of its line is painted,
    // past the end of the text.
    s.format.setProperty(QTextFormat::FullWidthSelection, true);
    selections << s;
  }
  // The new selections replace the earlier ones, so an empty list clears the pane's marks.
  pane->setExtraSelections(selections);
}

}  // namespace

// A reading job can outlive this widget, so it is told to stop and not waited for. The job shares
// ownership of the flag and of its results, and Qt drops the connection to this receiver, so
// nothing reaches the destroyed panes.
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
  auto* kinds = new QHBoxLayout;
  auto* kindLabel = new QLabel(QStringLiteral("Ki&nd:"), this);
  KindBox = new QComboBox(this);
  // The kind bits travel as item data, so Filter gets its mask without knowing the item's
  // position. The mask 0xFF lets through a record with any kind bit set.
  for (const auto& [name, bits] : kKinds) KindBox->addItem(QString::fromLatin1(name), static_cast<int>(bits));
  kindLabel->setBuddy(KindBox);
  kinds->addWidget(kindLabel);
  kinds->addWidget(KindBox);
  kinds->addStretch(1);
  layout->addLayout(kinds);
  List = new QTableWidget(this);
  List->setColumnCount(5);
  List->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Record"), QStringLiteral("Other label"),
                                   QStringLiteral("Kind"), QStringLiteral("What it lost, changed and gained")});
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->verticalHeader()->hide();
  List->horizontalHeader()->setStretchLastSection(true);
  List->setTabKeyNavigation(false);
  List->setWordWrap(false);
  layout->addWidget(List, 2);

  SideBySide = new QWidget(this);
  auto* shown = new QVBoxLayout(SideBySide);
  shown->setContentsMargins(0, 0, 0, 0);
  Changes = new QLabel(SideBySide);
  Changes->setWordWrap(true);
  Changes->setTextInteractionFlags(Qt::TextSelectableByMouse);
  shown->addWidget(Changes);
  auto* sides = new QHBoxLayout;
  sides->setContentsMargins(0, 0, 0, 0);
  shown->addLayout(sides, 1);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Pointers to the members let one loop create and assign the title and the pane of both sides.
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
  // Connected after the box is filled: adding the first item already changes the current index,
  // and Filter would then have used List before it was created.
  connect(KindBox, &QComboBox::currentIndexChanged, this, [this] {
    Filter(FText);
    emit KindChosen();
  });
  List->horizontalHeader()->setSectionsClickable(true);
  connect(List->horizontalHeader(), &QHeaderView::sectionClicked, this, &TCompareRecords::SortByColumn);
}

void TCompareRecords::Show(const TComparison* comparison, std::size_t other) {
  // A null comparison goes past this test and clears the panel.
  if (comparison && comparison == FComparison && other == FOther) return;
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
  // The list is already empty when this returns. An index past the end of the files gets the
  // general wording, as there is no name to show.
  for (std::size_t f : {comparison->Reference(), other})
    if (f >= files.size() || !files[f]->Readable()) {
      Counts->setText(QStringLiteral("The records were not compared: ") +
                      (f < files.size() ? ShownFileName(files[f]->Path()) + QStringLiteral(" could not be read.")
                                        : QStringLiteral("no file could be read.")));
      return;
    }
  QStringList counts;
  std::size_t rows = 0;
  // Counted beforehand so that the table gets its full size in one step.
  for (const TRecordMatch& m : comparison->Records(other)) rows += m.Differing.size();
  // Rows must stay where they are while they are filled: with sorting on, setting one cell can
  // move its row, and the next cells would land in another.
  List->setSortingEnabled(false);
  List->setRowCount(static_cast<int>(rows));
  int row = 0;
  // The list is built with no value texts; ShowRecord reads the values for the one record chosen.
  const TDiffTexts none;
  for (const TRecordMatch& m : comparison->Records(other)) {
    // A type with none of the three gets no line in the counts, yet its differing records are
    // still listed below.
    if (m.Lost + m.Gained + m.Changed > 0)
      counts << Utf8(m.Type + ": of " + IntWithCommas(m.Matched) + " paired records " + IntWithCommas(m.Lost) +
                     " lost something, " + IntWithCommas(m.Changed) + " changed a value, " +
                     IntWithCommas(m.Gained) + " gained something");
    const std::string type = m.Type;
    for (const TRecordDiff& d : m.Differing) {
      const std::string label = DiffLabel(*comparison, d), name = DiffName(*comparison, other, d);
      // A record without a label in the reference goes by its label in the other file: with no
      // label, partner @I7@ and name X it is listed as "@I7@ X".
      const std::string record = (label.empty() ? DiffPartner(*comparison, other, d) : label) +
                                 (name.empty() ? "" : " " + name);
      const QString cells[] = {Utf8(type), Utf8(record), Utf8(DiffPartner(*comparison, other, d)),
                               Utf8(DiffKindsText(d.Kinds)), Utf8(RecordDiffText(*comparison, d, none))};
      for (int col = 0; col < 5; ++col) List->setItem(row, col, new QTableWidgetItem(cells[col]));
      // The row's record wherever a sort moves it.
      List->item(row, 0)->setData(Qt::UserRole, static_cast<int>(FRows.size()));
      // Pushed after its index was stored, so the size taken above is the place the record gets: 0
      // for the first.
      FRows.push_back(&d);
      ++row;
    }
  }
  // Rows can exist without a line of counts, so both are tested before saying that nothing
  // differs.
  if (counts.isEmpty() && rows == 0)
    counts << QStringLiteral("No paired record lost, changed or gained anything.");
  else if (rows > 0)
    counts << QStringLiteral("Every record that differs; double-click one to see its lines in both files.");
  Counts->setText(counts.join(QLatin1Char('\n')));
  // The order and the filter chosen for an earlier list carry over to the new one.
  if (FSortColumn >= 0) List->sortItems(FSortColumn, FSortOrder);
  Filter(FText);
  List->resizeColumnsToContents();
}

void TCompareRecords::SortByColumn(int column) {
  if (column < 0 || column >= List->columnCount()) return;
  // Repeated clicks on one column give ascending, descending, ascending; a click on another column
  // starts at ascending again.
  FSortOrder = column == FSortColumn && FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  FSortColumn = column;
  // Cells compare as text, so @I10@ sorts before @I9@.
  List->sortItems(FSortColumn, FSortOrder);
  List->horizontalHeader()->setSortIndicatorShown(true);
  List->horizontalHeader()->setSortIndicator(FSortColumn, FSortOrder);
}

int TCompareRecords::Filter(const QString& text) {
  // Kept so that a new list or another choice of kind is filtered by the same text.
  FText = text;
  const auto kinds = static_cast<std::uint8_t>(KindBox->currentData().toInt());
  int shown = 0;
  for (int row = 0; row < List->rowCount(); ++row) {
    const QTableWidgetItem* record = List->item(row, 1);
    const int index = List->item(row, 0) ? List->item(row, 0)->data(Qt::UserRole).toInt() : -1;
    // One shared bit is enough: a record that both lost and changed something is listed under Lost
    // and under Changed. The index is checked first, as a row without an item gives -1.
    const bool kind = index >= 0 && static_cast<std::size_t>(index) < FRows.size() &&
                      (FRows[static_cast<std::size_t>(index)]->Kinds & kinds) != 0;
    // The Record column alone is searched, so text found just in the Other label column does not
    // keep a row.
    const bool keep = kind && (text.isEmpty() || (record && record->text().contains(text, Qt::CaseInsensitive)));
    List->setRowHidden(row, !keep);
    shown += keep ? 1 : 0;
  }
  return shown;
}

void TCompareRecords::ShowRecord(int row) {
  if (!FComparison || row < 0 || row >= List->rowCount() || !List->item(row, 0)) return;
  const int index = List->item(row, 0)->data(Qt::UserRole).toInt();
  if (index < 0 || static_cast<std::size_t>(index) >= FRows.size()) return;
  const TRecordDiff& d = *FRows[static_cast<std::size_t>(index)];
  List->selectRow(row);
  const auto& files = FComparison->Files();
  const TComparedFile& reference = *files[FComparison->Reference()];
  const TComparedFile& other = *files[FOther];
  const QString none = QStringLiteral("(none)");
  const std::string label = DiffLabel(*FComparison, d), partner = DiffPartner(*FComparison, FOther, d);
  ThisTitle->setText(ShownFileName(reference.Path()) + QStringLiteral(": ") + (label.empty() ? none : Utf8(label)));
  OtherTitle->setText(ShownFileName(other.Path()) + QStringLiteral(": ") + (partner.empty() ? none : Utf8(partner)));
  // What changed, with the values: one record's values, read here.
  try {
    // These values are read on the GUI thread, unlike the lines. If that fails, the text without
    // values is shown with the reason in brackets, and the lines are still read.
    Changes->setText(Utf8(RecordDiffText(*FComparison, d, ReadDiffTexts(*FComparison, FOther, {&d}))));
  } catch (const std::exception& e) {
    Changes->setText(Utf8(RecordDiffText(*FComparison, d, {})) + QStringLiteral(" (") +
                     QString::fromLocal8Bit(e.what()) + QStringLiteral(")"));
  }
  Changes->setVisible(!d.Rows.empty());
  const QString reading = QStringLiteral("Reading the record's lines...");
  ThisLines->setPlainText(reading);
  OtherLines->setPlainText(reading);
  // The old marks go at once: their line numbers belong to the record shown before.
  MarkLines(ThisLines, ThisMarked = {});
  MarkLines(OtherLines, OtherMarked = {});
  SideBySide->show();
  // The links whose labels are the difference keep them when lines are matched.
  std::vector<std::string> linkPaths;
  for (const TRowChange& c : d.Rows)
    if (FComparison->Rows()[c.Row].Shown->Flag == 'L') linkPaths.push_back(PathText(*FComparison, FComparison->Rows()[c.Row]));
  // The job holds its own copies: the window may close, or the comparison go,
  // before it ends. Its worker belongs to the application and goes when done.
  const unsigned request = ++FRequest;
  // A read still going for an earlier record, or for a window closing, stops.
  if (FReading) FReading->store(true);
  // A new flag for each read, not the old one reset: an earlier job still holds the old flag, and
  // clearing it would let that job run on.
  FReading = std::make_shared<std::atomic<bool>>(false);
  // Filled by the job and read by the handler below once the job has finished; shared, so the
  // results last as long as either still needs them.
  auto sides = std::make_shared<std::array<TSide, 2>>();
  auto* worker = new TRunWorker(QCoreApplication::instance());
  connect(worker, &TRunWorker::Finished, worker, &QObject::deleteLater);
  connect(worker, &TRunWorker::Finished, this, [this, request, sides](std::exception_ptr error) {
    // Another record was asked for or the list was replaced meanwhile, so the result is dropped
    // and RecordShown is not emitted.
    if (request != FRequest) return;
    // ReadSide turns the standard exceptions of a read into that side's Why, so an error here
    // comes from another step of the job, such as matching the lines. Both panes then show it.
    if (error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        for (TSide& side : *sides) side = {{}, QStringLiteral("Cannot read the file: ") + QString::fromLocal8Bit(e.what()), {}};
      }
    }
    ThisLines->setPlainText(SideText((*sides)[0]));
    OtherLines->setPlainText(SideText((*sides)[1]));
    MarkLines(ThisLines, ThisMarked = (*sides)[0].Marked);
    MarkLines(OtherLines, OtherMarked = (*sides)[1].Marked);
    emit RecordShown();
  });
  const auto readOf = [](const TComparedFile& file, std::uint32_t record) {
    return record == kNoRecord ? std::optional<TRecordRead>() : std::optional(RecordRead(file, record));
  };
  worker->Start([sides, worker, stop = FReading, linkPaths,
                 reads = std::array{readOf(reference, d.FromRecord), readOf(other, d.ToRecord)}] {
    const auto cancelled = [&] { return stop->load() || worker->Cancelled(); };
    for (std::size_t side = 0; side < reads.size() && !cancelled(); ++side)
      (*sides)[side] = ReadSide(reads[side], cancelled);
    // The lines that differ, where both sides could be read.
    TSide& ours = (*sides)[0];
    TSide& theirs = (*sides)[1];
    // A side that is merely absent has no Why and goes on, so the other side's lines are then
    // matched against an empty list.
    if (cancelled() || !ours.Why.isEmpty() || !theirs.Why.isEmpty()) return;
    const TLineMarks marks = MarkDifferingLines(ours.Lines, theirs.Lines, linkPaths);
    for (std::size_t i = 0; i < marks.From.size(); ++i)
      if (marks.From[i]) ours.Marked << static_cast<int>(i);
    for (std::size_t i = 0; i < marks.To.size(); ++i)
      if (marks.To[i]) theirs.Marked << static_cast<int>(i);
  });
}

}  // namespace tagmetry
