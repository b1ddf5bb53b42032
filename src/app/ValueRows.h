// A batch of values as the main window's viewer and the Compare window's
// value list both show it: the record number, and the value with its
// continuation line breaks as spaces and its dropped '+' marked.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "RecordViewer.h"
#include "WindowText.h"

namespace tagmetry {

// Calls `row` for each value of `rows` in order, with its cell texts.
inline void ForEachValueRow(const std::vector<TViewRow>& rows, const TTextDecoder& text,
                            const std::function<void(int, const QString&, const QString&)>& row) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    QString value = QString::fromUtf8(MarkPlusDrops(text.Text(rows[r].Value)));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    row(static_cast<int>(r), QString::fromStdString(RecordNoText(rows[r].RecordNo)), value);
  }
}

// A batch shorter than a full one was the last: More has nothing to add.
inline bool LastValueBatch(const std::vector<TViewRow>& rows) {
  return static_cast<int>(rows.size()) < kViewBatch;
}

}  // namespace tagmetry
