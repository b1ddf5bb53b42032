// Sorting and filtering the rows of the tab shown. The rows stay the
// analysis's entries in tree order; what is shown is an index vector over
// them, so a tab of a million rows is sorted or filtered without a copy.
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <numeric>

#include "ColumnText.h"
#include "ConformanceCells.h"
#include "ConformanceText.h"
#include "GridContents.h"
#include "GridOrder.h"
#include "GridView.h"
#include "MainForm.h"
#include "StatusColours.h"
#include "WaitCursor.h"
#include "WindowText.h"

namespace tagmetry {

namespace {
// Typing pauses this long before the rows are filtered again.
constexpr int kFilterPauseMs = 200;
}  // namespace

// Expects ResultGrid to exist, because its header is connected at the end. Typing, Enter and the
// check box all end in ReorderRows, which reads the two controls afresh, so no filter state is
// kept elsewhere.
void TMainForm::BuildFilterRow(QWidget* parent, QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  auto* label = new QLabel(QStringLiteral("Fil&ter"), parent);
  FilterBox = new QLineEdit(parent);
  FilterBox->setObjectName(QStringLiteral("FilterBox"));
  FilterBox->setPlaceholderText(QStringLiteral("Paths containing (Ctrl+F)"));
  FilterBox->setClearButtonEnabled(true);
  // The underlined letter in the label moves the focus only if the label has a buddy to give it
  // to.
  label->setBuddy(FilterBox);
  MarkedBox = new QCheckBox(QStringLiteral("Only mar&ked ( !)"), parent);
  MarkedBox->setObjectName(QStringLiteral("MarkedBox"));
  RowCountLabel = new QLabel(parent);
  RowCountLabel->setObjectName(QStringLiteral("RowCountLabel"));
  RowCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(label);
  row->addWidget(FilterBox, 1);
  row->addWidget(MarkedBox);
  row->addWidget(RowCountLabel);
  layout->addLayout(row);

  FFilterTimer = new QTimer(this);
  FFilterTimer->setSingleShot(true);
  FFilterTimer->setInterval(kFilterPauseMs);
  connect(FFilterTimer, &QTimer::timeout, this, [this] { Command([this] { ReorderRows(); }); });
  // Starting a running timer begins its wait anew, so only a pause in typing filters the rows:
  // keys at 0, 150 and 300 ms give one pass at about 500 ms. The empty qOverload picks the start()
  // that takes no interval and so uses the one set above.
  connect(FilterBox, &QLineEdit::textChanged, FFilterTimer, qOverload<>(&QTimer::start));
  connect(FilterBox, &QLineEdit::returnPressed, this, [this] {
    // Enter filters at once; a wait still running would filter the same rows a second time.
    FFilterTimer->stop();
    Command([this] { ReorderRows(); });
  });
  connect(MarkedBox, &QCheckBox::toggled, this, [this] {
    FFilterTimer->stop();
    Command([this] { ReorderRows(); });
  });
  auto* find = new QShortcut(QKeySequence::Find, this);
  find->setContext(Qt::WindowShortcut);
  connect(find, &QShortcut::activated, this, [this] {
    if (!FilterBox->isEnabled()) return;
    FilterBox->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the next key typed replaces it.
    FilterBox->selectAll();
  });
  // Ctrl+1 to Ctrl+8 sort by a column as a click on its title does.
  for (int c = 0; c < kGridColumns; ++c) {
    // The digit keys have consecutive codes, so column 0 gets Key_1 and column 7 gets Key_8.
    auto* sort = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + c)), this);
    sort->setContext(Qt::WindowShortcut);
    connect(sort, &QShortcut::activated, this, [this, c] { Command([this, c] { SortByColumn(c); }); });
  }
  connect(ResultGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int c) { Command([this, c] { SortByColumn(c); }); });
}

// The shortcuts exist for all kGridColumns columns whatever the grid shows at the moment, hence
// the check against its present column count. NextSort works out the new column and direction from
// the present ones.
void TMainForm::SortByColumn(int column) {
  if (ViewMode != Statistics || column < 0 || column >= ResultGrid->columnCount()) return;
  const TSortChoice next = NextSort({FSortColumn, FSortDescending}, column);
  FSortColumn = next.Column;
  FSortDescending = next.Descending;
  ReorderRows();
}

// Column 0 stands for tree order, which has no arrow; any higher column gets one in its direction.
void TMainForm::ShowSortIndicator() {
  QHeaderView* header = ResultGrid->horizontalHeader();
  const bool shown = ViewMode != Viewing && FSortColumn > 0;
  header->setSortIndicatorShown(shown);
  if (shown)
    header->setSortIndicator(FSortColumn, FSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Must run before the analysis behind the rows is freed, as RunFinished does, since the entry
// vectors hold bare pointers. The chosen sort column and direction are left as they are; only the
// order computed from them is dropped.
void TMainForm::ForgetRows() {
  // The model's rows read the vectors below: the rows go first.
  ResultGrid->Model()->Clear();
  FRowEntries.clear();
  FTabEntries.clear();
  FShownRows.clear();
  FShownContext.clear();
  FSummaryShown = false;
  FSortedOrder.clear();
  // ShowRows compares this only with a sort column above 0, so 0 never matches and the next sorted
  // display computes its order afresh.
  FSortedColumn = 0;
}

// Ctrl+F checks whether FilterBox is enabled, so this turns that shortcut on and off too.
void TMainForm::SetRowFilterEnabled(bool on) {
  FilterBox->setEnabled(on);
  MarkedBox->setEnabled(on);
}

// Takes a row as shown, not a source row. Anything out of range, such as -1 for no current row,
// counts as an ordinary row.
bool TMainForm::RowIsContext(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < FShownContext.size() &&
         FShownContext[static_cast<std::size_t>(row)];
}

// Remembers the current row by its source number, because its place on screen changes. With rows
// 0, 3, 5 shown and the last one current, the source is 5; if the new order is 5, 3, 0, screen row
// 0 becomes current.
void TMainForm::ReorderRows() {
  if (ViewMode != Statistics) return;
  if (!FSummaryShown && FTabEntries.empty()) return;
  // The current row stays current wherever it goes.
  const int current = ResultGrid->currentRow();
  const int source = current >= 0 && static_cast<std::size_t>(current) < FShownRows.size()
                         ? FShownRows[static_cast<std::size_t>(current)]
                         : -1;
  {
    const TWaitCursor wait;
    ShowRows();
  }
  if (source < 0) return;
  const auto at = std::find(FShownRows.begin(), FShownRows.end(), source);
  // The filter has dropped the row that was current, so there is nothing to go back to.
  if (at == FShownRows.end()) return;
  const int row = static_cast<int>(at - FShownRows.begin());
  ResultGrid->setCurrentCell(row, 0);
  ResultGrid->scrollTo(ResultGrid->Model()->index(row, 0));
}

// Works out which source rows to show and in what order, then gives the model functions that make
// each cell's text when asked. Row numbers in cell, keep and order are source rows; those the
// model passes in are screen rows, which FShownRows translates.
void TMainForm::ShowRows() {
  // An empty list stands in when no summary is shown, so the code below needs no null check. The
  // model's functions hold this shared pointer too, which keeps the summary's rows alive as long
  // as they are in use.
  const auto summary = FSummaryShown && FSummaryRows ? FSummaryRows
                                                     : std::make_shared<const std::vector<TGridRow>>();
  const int total = static_cast<int>(FSummaryShown ? summary->size() : FTabEntries.size());
  const TConformance& conformance = FAnalysis->Conformance();
  // Cells as bytes, for the sort and the marks.
  const auto cell = [&](int r, int c) {
    const auto i = static_cast<std::size_t>(r);
    const int stats = StatsColumnOf(c);
    const TStats* e = FSummaryShown ? (*summary)[i].Entry : FTabEntries[i];
    // A negative stats column means a conformance column. A summary row may have no entry, and its
    // conformance cells are then empty.
    if (stats < 0) return e ? ConformanceCell(conformance.Entry(e->Index), c) : std::string();
    if (FSummaryShown) return (*summary)[i].Cells[static_cast<std::size_t>(stats)];
    return TabCell(*e, FTabShown, r == 0, stats);
  };
  const auto conformanceMarked = [&](const TStats* e) {
    if (!e) return false;
    const TEntryConformance& judged = conformance.Entry(e->Index);
    return HasMark(AllowedCell(judged)) || HasMark(StatusCell(judged));
  };
  std::vector<int> order;
  if (FSortColumn > 0) {
    // The sorted order depends on column and direction but not on the filter, so typing in the
    // filter box reuses it and does not sort again.
    if (FSortedColumn != FSortColumn || FSortedDescending != FSortDescending) {
      FSortedOrder = SortedRows(total, [&](int r) { return cell(r, FSortColumn); }, FSortDescending);
      FSortedColumn = FSortColumn;
      FSortedDescending = FSortDescending;
    }
    // A copy, because order may be moved from below while the stored order has to survive for the
    // next filter change.
    order = FSortedOrder;
  } else {
    order.resize(static_cast<std::size_t>(total));
    std::iota(order.begin(), order.end(), 0);
  }
  const QByteArray needle = FilterBox->text().toUtf8();
  const bool onlyMarked = MarkedBox->isChecked();
  const bool filtered = !needle.isEmpty() || onlyMarked;
  TFilteredRows shown;
  if (!filtered) {
    shown.Rows = std::move(order);
    shown.Context.assign(shown.Rows.size(), false);
    shown.Matches = total;
  } else {
    // Only a view into needle's bytes, so needle must live until the filtering is done.
    const std::string_view text(needle.constData(), static_cast<std::size_t>(needle.size()));
    const auto keep = [&](int r) {
      const auto i = static_cast<std::size_t>(r);
      if (FSummaryShown) {
        const TGridRow& row = (*summary)[i];
        if (!ContainsNoCase(row.Cells[0], text)) return false;
        return !onlyMarked || conformanceMarked(row.Entry) ||
               std::any_of(row.Cells.begin(), row.Cells.end(), [](const std::string& s) { return HasMark(s); });
      }
      const TStats& e = *FTabEntries[i];
      return ContainsNoCase(e.Path(), text) &&
             (!onlyMarked || TabRowMarked(e, FTabShown, r == 0) || conformanceMarked(&e));
    };
    // Sorted rows are no longer below their parents, so only the matches are kept, in sorted
    // order.
    if (FSortColumn > 0) {
      shown = KeepRows(order, keep);
    } else {
      // Tree order: the ancestors of a row kept come along, greyed.
      std::vector<int> levels(static_cast<std::size_t>(total), 0);
      if (!FSummaryShown)
        for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int>(FTabEntries[i]->Level);
      // With levels 0, 1, 2, 1 and only row 2 matching, rows 0, 1 and 2 are shown and the first
      // two are greyed. The summary's levels are all 0, so none of its rows counts as another's
      // ancestor.
      shown = KeepRowsInTree(levels, keep);
    }
  }
  // From here until SetRows the model still has its old row count while these vectors are new, so
  // nothing in between may ask it for cells.
  FShownRows = std::move(shown.Rows);
  FShownContext = std::move(shown.Context);
  FRowEntries.clear();
  if (!FSummaryShown) {
    FRowEntries.reserve(FShownRows.size());
    for (const int r : FShownRows) FRowEntries.push_back(FTabEntries[static_cast<std::size_t>(r)]);
  }
  RowCountLabel->setText(QString::fromStdString(RowCountText(shown.Matches, total, filtered)));
  ShowSortIndicator();

  // Points into FAnalysis, so the model's rows must be cleared before that analysis goes away;
  // ForgetRows does so.
  const TTextDecoder* decoder = &FAnalysis->Text();
  // Greyed context rows; the conformance cells coloured by status, with a tip.
  const auto role = [this, summary](int r, int c, int which) -> QVariant {
    if (which == Qt::ForegroundRole && RowIsContext(r))
      return ResultGrid->palette().brush(QPalette::Disabled, QPalette::Text);
    // An invalid QVariant leaves the view's own default in place. Context rows have already got
    // their grey, but their conformance cells still get a tip.
    if (StatsColumnOf(c) >= 0 || (which != Qt::ForegroundRole && which != Qt::ToolTipRole)) return QVariant();
    const auto row = static_cast<std::size_t>(r);
    const TStats* e = FSummaryShown ? (*summary)[static_cast<std::size_t>(FShownRows[row])].Entry : FRowEntries[row];
    if (!e) return QVariant();
    const TConformance& judged = FAnalysis->Conformance();
    const TEntryConformance& sums = judged.Entry(e->Index);
    if (which == Qt::ToolTipRole) {
      const std::string tip = ConformanceTip(sums, judged, e->Path());
      return tip.empty() ? QVariant() : QVariant(QString::fromStdString(tip));
    }
    // The allowed column is coloured only when the entry has breaks; the other conformance column
    // takes the colour of the entry's worst status.
    if (c == kAllowedColumn) return sums.BreaksCount() ? QVariant(StatusColour(TLineStatus::Misplaced)) : QVariant();
    return StatusColour(WorstStatus(sums));
  };
  const int count = static_cast<int>(FShownRows.size());
  if (FSummaryShown) {
    auto texts = std::make_shared<QStringList>(FTypeStrip->TypeTexts());
    // The rows read FShownRows: both change only together with the model's rows.
    ResultGrid->Model()->SetRows(
        count,
        [this, summary, texts, decoder](int r, int c) {
          const int source = FShownRows[static_cast<std::size_t>(r)];
          // The first column comes from the type strip's texts, by source row; a row beyond the
          // end of that list stays blank.
          if (c == 0) return source < texts->size() ? (*texts)[source] : QString();
          const TGridRow& row = (*summary)[static_cast<std::size_t>(source)];
          const int stats = StatsColumnOf(c);
          if (stats < 0)
            return row.Entry ? QString::fromStdString(ConformanceCell(FAnalysis->Conformance().Entry(row.Entry->Index), c))
                             : QString();
          const std::string& text = row.Cells[static_cast<std::size_t>(stats)];
          return text.empty() ? QString() : Display(*decoder, text);
        },
        role);
  } else {
    // FTabEntries must not be empty here; ReorderRows returns early in that case. Comparing with
    // this entry finds the tab's first row wherever sorting has put it, matching the r == 0 test
    // on source rows above.
    const TStats* first = FTabEntries.front();
    ResultGrid->Model()->SetRows(
        count,
        [this, first, decoder](int r, int c) {
          const TStats* e = FRowEntries[static_cast<std::size_t>(r)];
          const int stats = StatsColumnOf(c);
          if (stats < 0) return QString::fromStdString(ConformanceCell(FAnalysis->Conformance().Entry(e->Index), c));
          return Display(*decoder, TabCell(*e, FTabShown, e == first, stats));
        },
        role);
  }
  FitColumns();
}

}  // namespace tagmetry
