// The window's own status lines and error texts, in one place. Questions of
// a run have theirs in the core (QuestionTexts, CompareTexts).
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace tagmetry {

// What a run's questions found, for the status line at its end.
struct TRunTally {
  std::int64_t MissingTargets = 0, GapsOmitted = 0, StoppedAtLine = 0, DuplicateLabels = 0;
  std::vector<std::string> ReaderLines;  // ReaderLineMessages
  bool LinkCheckStopped = false;  // Abort on a missing target
};

// "Done", "Done - 3 links without target, 1 duplicate label", "Stopped at
// line N - results are partial", "Link check stopped - found so far: ...".
QString RunEndStatus(const TRunTally& tally);

QString CancelledStatus();
// A record tab was asked for while values are viewed.
QString CancelViewFirstStatus();
QString OutOfMemoryMessage();
QString NoSpreadsheetsMessage();

// The Compare window.
QString CompareFailedStatus(const QString& reason);
QString CompareDoneStatus(bool same);
QString UnreadFileStatus(const QString& fileName, const QString& reason);
QString ValuesOnlyForGoneAndNew();
QString NoValuesStatus(const QString& path);
QString ValuesTitleText(const QString& path, const QString& fileName);

}  // namespace tagmetry
