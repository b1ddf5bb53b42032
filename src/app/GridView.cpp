#include "GridView.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tagmetry {

namespace {
// Rows measured before FitColumns returns whatever the time they take.
constexpr int kFitNowRows = 200;
// Time one slice of measuring may take on the GUI thread.
constexpr qint64 kSliceMs = 10;
}  // namespace

TGridView::TGridView(QWidget* parent) : QTableView(parent), FModel(new TGridModel(this)) {
  setModel(FModel);
  // Any change of rows makes widths measured so far stale.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
    ++FFitGeneration;
    FFitNext = 0;
    FWidest.clear();
  });
}

void TGridView::CompactRows() {
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
}

int TGridView::currentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void TGridView::setCurrentCell(int row, int column) {
  FModel->AddRowsTo(row);
  setCurrentIndex(FModel->index(row, column));
}

int TGridView::CellWidth(const QString& text) {
  // As the item delegate sizes a cell: the text and a margin on each side.
  // Measured the first time too: the widget's font may be the default one.
  if (!FAdvanceSet || FAdvanceFont != font()) {
    FAdvanceSet = true;
    FAdvanceFont = font();
    const QFontMetricsF fm(FAdvanceFont);
    for (int c = 0; c < 128; ++c) FAdvance[static_cast<std::size_t>(c)] = fm.horizontalAdvance(QChar(c));
    FMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
  }
  // Plain ASCII (digits, tags) adds up its letters: shaping each of millions
  // of cells would keep a large tab's columns settling for half a minute.
  // Kerning only narrows such a text, so the sum is never too small.
  qreal width = 0;
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 32 || u >= 127) return fontMetrics().horizontalAdvance(text) + FMargin;
    width += FAdvance[u];
  }
  return static_cast<int>(std::ceil(width)) + FMargin;
}

void TGridView::FitColumns(const std::vector<int>& least) {
  ++FFitGeneration;
  const int columns = columnCount();
  FWidest.assign(static_cast<std::size_t>(columns), 0);
  for (int c = 0; c < columns; ++c) {
    const auto i = static_cast<std::size_t>(c);
    FWidest[i] = std::max(i < least.size() ? least[i] : 0, horizontalHeader()->sectionSizeHint(c));
  }
  FFitNext = 0;
  // The first rows only, whatever the time: the rest come in slices.
  FitSome(0, kFitNowRows);
}

int TGridView::RowsToFit() const { return FWidest.empty() ? 0 : rowCount() - FFitNext; }

void TGridView::FinishFitting() {
  while (RowsToFit() > 0) FitSome(1000, rowCount());
}

void TGridView::FitSome(qint64 budgetMs, int leastRows) {
  if (FWidest.empty()) return;
  QElapsedTimer clock;
  clock.start();
  const int rows = rowCount();
  const int columns = std::min(columnCount(), static_cast<int>(FWidest.size()));
  const int start = FFitNext;
  while (FFitNext < rows) {
    for (int c = 0; c < columns; ++c) {
      auto& widest = FWidest[static_cast<std::size_t>(c)];
      widest = std::max(widest, CellWidth(FModel->Text(FFitNext, c)));
    }
    ++FFitNext;
    // The clock is read every 64 rows: it costs more than a row.
    if ((FFitNext & 63) == 0 && FFitNext - start >= leastRows && clock.elapsed() >= budgetMs) break;
  }
  for (int c = 0; c < columns; ++c) {
    int w = FWidest[static_cast<std::size_t>(c)];
    if (FWidestFit > 0) w = std::min(w, FWidestFit);
    if (columnWidth(c) != w) setColumnWidth(c, w);
  }
  if (FFitNext < rows) ScheduleFit();
}

void TGridView::ScheduleFit() {
  const unsigned generation = FFitGeneration;
  QTimer::singleShot(0, this, [this, generation] {
    if (generation == FFitGeneration) FitSome(kSliceMs, 0);
  });
}

QString TGridView::SelectedRowsText() const {
  QList<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.append(i.row());
  if (rows.isEmpty()) return QString();
  std::sort(rows.begin(), rows.end());
  QStringList lines, cells;
  for (int c = 0; c < columnCount(); ++c) cells.append(FModel->Title(c));
  lines.append(cells.join(QLatin1Char('\t')));
  for (const int r : rows) {
    cells.clear();
    for (int c = 0; c < columnCount(); ++c) cells.append(Text(r, c));
    lines.append(cells.join(QLatin1Char('\t')));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TGridView::CopySelectedRows() const {
  const QString text = SelectedRowsText();
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void TGridView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
    emit SpacePressed(currentIndex());
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

}  // namespace tagmetry
