// Sorting and filtering a record type's rows in the Compare window: an index
// vector over the comparison's rows, as in the main window.
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

#include "ColumnText.h"
#include "CompareTexts.h"
#include "CompareWindow.h"
#include "GridOrder.h"
#include "GridView.h"
#include "TypeStrip.h"

namespace tagmetry {

namespace {
constexpr std::size_t kThis = 0;
constexpr std::size_t kOther = 1;
constexpr int kFilterPauseMs = 200;
}  // namespace

QHBoxLayout* TCompareWindow::MakeFilterRow() {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Fil&ter"), this);
  FilterBox = new QLineEdit(this);
  FilterBox->setClearButtonEnabled(true);
  label->setBuddy(FilterBox);
  MarkedBox = new QCheckBox(QStringLiteral("Only mar&ked ( !)"), this);
  RowCountLabel = new QLabel(this);
  row->addWidget(label);
  row->addWidget(FilterBox, 1);
  row->addWidget(MarkedBox);
  row->addWidget(RowCountLabel);

  FFilterTimer = new QTimer(this);
  FFilterTimer->setSingleShot(true);
  FFilterTimer->setInterval(kFilterPauseMs);
  connect(FFilterTimer, &QTimer::timeout, this, &TCompareWindow::ShowCurrentTab);
  // Every change of the text restarts the single-shot timer, so a word typed quickly rebuilds the
  // tab once, 200 ms after its last letter.
  connect(FilterBox, &QLineEdit::textChanged, FFilterTimer, qOverload<>(&QTimer::start));
  connect(FilterBox, &QLineEdit::returnPressed, this, [this] {
    // Enter shows the result at once; a timer left running would rebuild the tab a second time for
    // the same text.
    FFilterTimer->stop();
    ShowCurrentTab();
  });
  connect(MarkedBox, &QCheckBox::toggled, this, [this] {
    FFilterTimer->stop();
    ShowCurrentTab();
  });
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, this, [this] {
    FilterBox->setFocus(Qt::ShortcutFocusReason);
    FilterBox->selectAll();
  });
  // Grid must exist by now: BuildControls creates it before it calls this method.
  Grid->horizontalHeader()->setSectionsClickable(true);
  connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TCompareWindow::SortByColumn);
  return row;
}

void TCompareWindow::SortByColumn(int column) {
  // Only a record type's rows sort: the Files tab is a fixed list.
  if (!FDone || FTypeStrip->TypeOfTab(Tabs->currentIndex()) < 0 || column < 0 || column >= Grid->columnCount())
    return;
  const TSortChoice next = NextSort({FSortColumn, FSortDescending}, column);
  FSortColumn = next.Column;
  FSortDescending = next.Descending;
  // The order is not applied here: rebuilding the tab leads through ShowRecordTab to
  // ArrangeGridRows, which reads the two fields.
  ShowCurrentTab();
}

// The grid's texts, the sort keys and the search for marks all come from here, so a row is sorted
// and filtered by what its cells show. An entry a file does not have gives an empty count, not 0.
std::string TCompareWindow::CellBytes(const TCompareRow& row, int column, bool head) const {
  const auto count = [&](std::size_t f) { return row.Files[f] ? IntWithCommas(row.Files[f]->Count) : std::string(); };
  switch (column) {
    case 0: return ColumnText(*row.Shown, head ? 7 : 0);
    case 1: return ColumnText(*row.Shown, 1);
    case 2: return count(kThis);
    case 3: return count(kOther);
    default: return ChangeText(row, kThis, kOther);
  }
}

// Expects FGridRows and FContextRows freshly filled in tree order, as ShowRecordTab leaves them,
// and replaces them with the rows to show in their final order.
void TCompareWindow::ArrangeGridRows(bool head) {
  // Moving leaves both members empty for the refill below. From here on a row is an index into
  // `tree`, whose value is the comparison's row: with tree {12, 15, 20}, the shown rows {2, 0}
  // make FGridRows {20, 12}.
  const std::vector<std::size_t> tree = std::move(FGridRows);
  const std::vector<bool> treeContext = std::move(FContextRows);
  const auto& rows = FComparison->Rows();
  const auto rowOf = [&](int i) -> const TCompareRow& { return rows[tree[static_cast<std::size_t>(i)]]; };
  const int total = static_cast<int>(tree.size());
  const QByteArray needle = FilterBox->text().toUtf8();
  // A view into `needle`, which must therefore live as long as `keep` is used.
  const std::string_view text(needle.constData(), static_cast<std::size_t>(needle.size()));
  const bool onlyMarked = MarkedBox->isChecked();
  const bool filtered = !needle.isEmpty() || onlyMarked;
  const auto keep = [&](int i) {
    const TCompareRow& row = rowOf(i);
    // The path must match even when just marked rows are wanted: the two filters are combined, and
    // an empty text excludes nothing.
    if (!ContainsNoCase(row.Shown->Path(), text)) return false;
    if (!onlyMarked) return true;
    for (int c = 0; c < 5; ++c)
      if (HasMark(CellBytes(row, c, head))) return true;
    return false;
  };
  TFilteredRows shown;
  // Columns 1 to 4 sort; 0 or less keeps the tree order, and the header then shows no sort
  // indicator.
  if (FSortColumn > 0) {
    const std::vector<int> order =
        SortedRows(total, [&](int i) { return CellBytes(rowOf(i), FSortColumn, head); }, FSortDescending);
    shown = KeepRows(order, filtered ? std::function<bool(int)>(keep) : [](int) { return true; });
  } else if (filtered) {
    std::vector<int> levels(tree.size());
    // In tree order the filter is given the level of each row; a sorted list has no use for
    // levels, as its rows no longer stand below their parents.
    for (std::size_t i = 0; i < tree.size(); ++i) levels[i] = static_cast<int>(rows[tree[i]].Shown->Level);
    shown = KeepRowsInTree(levels, keep);
  } else {
    for (int i = 0; i < total; ++i) {
      shown.Rows.push_back(i);
      shown.Context.push_back(false);
    }
    shown.Matches = total;
  }
  // A row greyed as the parent of a difference stays greyed, sorted or not.
  for (std::size_t k = 0; k < shown.Rows.size(); ++k) {
    const auto i = static_cast<std::size_t>(shown.Rows[k]);
    FGridRows.push_back(tree[i]);
    FContextRows.push_back(shown.Context[k] || treeContext[i]);
  }
  RowCountLabel->setText(QString::fromStdString(RowCountText(shown.Matches, total, filtered)));
  QHeaderView* header = Grid->horizontalHeader();
  header->setSortIndicatorShown(FSortColumn > 0);
  if (FSortColumn > 0)
    header->setSortIndicator(FSortColumn, FSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace tagmetry
