// Window titles told apart: a second window of the same title gets a number.
#pragma once

#include <QString>
#include <QStringList>

namespace tagmetry {

// `title`, or "title (n)" with the smallest n from 2 that no title in `taken` has.
inline QString UniqueTitle(const QString& title, const QStringList& taken) {
  if (!taken.contains(title)) return title;
  for (int n = 2;; ++n) {
    const QString numbered = title + QStringLiteral(" (%1)").arg(n);
    if (!taken.contains(numbered)) return numbered;
  }
}

}  // namespace tagmetry
