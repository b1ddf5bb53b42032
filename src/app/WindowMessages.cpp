/*
 * Builds the texts that the windows show in status lines, messages and titles. Most are fixed
 * sentences, some with a path, file name or reason put in; RunEndStatus alone weighs several
 * results against each other. The functions keep no state and display nothing themselves, so the
 * caller decides where a text goes.
 */
#include "WindowMessages.h"

#include <QStringList>

#include "QuestionTexts.h"

namespace tagmetry {

// The first case that fits decides: a stop at a line hides every count, then a stopped link check,
// then the normal end.
QString RunEndStatus(const TRunTally& tally) {
  // An aborted scan counted only the lines before it.
  if (tally.StoppedAtLine > 0)
    return QStringLiteral("Stopped at line %1 - results are partial").arg(tally.StoppedAtLine);
  QStringList found;
  const auto count = [&](std::int64_t n, const char* one, const char* many) {
    // A count of zero is left out. One gap and two duplicate labels give "Done - 1 level gap
    // omitted, 2 duplicate labels".
    if (n > 0) found.append(QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many));
  };
  count(tally.MissingTargets, "link without target", "links without target");
  count(tally.GapsOmitted, "level gap omitted", "level gaps omitted");
  count(tally.DuplicateLabels, "duplicate label", "duplicate labels");
  // These come as finished messages and are added unchanged after the counts.
  for (const std::string& message : tally.ReaderLines) found.append(QString::fromStdString(message));
  if (tally.LinkCheckStopped) {
    if (found.isEmpty()) return QStringLiteral("Link check stopped");
    return QStringLiteral("Link check stopped - found so far: ") + found.join(QStringLiteral(", "));
  }
  if (found.isEmpty()) return QStringLiteral("Done");
  return QStringLiteral("Done - ") + found.join(QStringLiteral(", "));
}

QString CancelledStatus() { return QStringLiteral("Cancelled"); }
QString OutOfMemoryMessage() { return QStringLiteral("Out of memory"); }
QString NoSpreadsheetsMessage() { return QStringLiteral("This build cannot write spreadsheets."); }

QString CompareFailedStatus(const QString& reason) { return QStringLiteral("Failed: ") + reason; }
QString CompareDoneStatus(bool same) {
  return same ? QStringLiteral("Done - the entries are the same") : QStringLiteral("Done");
}
QString UnreadFileStatus(const QString& fileName, const QString& reason) {
  return fileName + QStringLiteral(" could not be read: ") + reason;
}
QString ValuesOnlyForGoneAndNew() { return QStringLiteral("Values are listed for gone and new rows."); }
QString CancelViewFirstStatus() { return QStringLiteral("Cancel View to see another record type"); }
QString NoValuesStatus(const QString& path) { return QStringLiteral("The lines of %1 have no values.").arg(path); }
QString ValuesTitleText(const QString& path, const QString& fileName) {
  // Both texts go in with one call to arg, so a "%2" within the path is not taken for a place to
  // fill.
  return QStringLiteral("Values of %1 in %2").arg(path, fileName);
}

}  // namespace tagmetry
