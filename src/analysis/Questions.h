// The two seams between an analysis run and whoever shows it: questions that
// need a button pressed, and stage texts with progress positions.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

enum class TButton { None, OK, Abort, Ignore, Yes, No, IgnoreAll };
enum class TDialogType { Warning, Information };

// What a question is about: answerers decide on this, never on its buttons or texts.
enum class TQuestionKind {
  LevelGap,        // a line more than one level below the one before
  DuplicateLabel,  // a record label seen before
  MissingTarget,   // a link whose target record does not exist
  SaveLinks,       // save the links and targets after an aborted link check
  EncodingAdvice,  // a UTF-16 or UTF-32 file: show the advice on how to correct?
  NotGedcom,       // the file does not begin with a GEDCOM header
};

struct TQuestion {
  TQuestionKind Kind = TQuestionKind::LevelGap;
  TDialogType Type = TDialogType::Warning;
  std::string Message;  // UTF-8 display text
  std::string Hint;     // what the buttons do; may be empty
  std::string Detail;   // where in the file, shown after message and hint; may be empty
  std::vector<TButton> Buttons;
  // The line the question is about (physical line number from 1; 0: none) and
  // the label of its record as the file spells it (bytes; may be empty). For a
  // missing target: the first line that links to it and the record holding it.
  std::int64_t LineNo = 0;
  std::string Record;
  // Message, hint and detail, each non-empty one after a CR, as the dialog shows them.
  std::string Text() const {
    std::string text = Message;
    for (const std::string* part : {&Hint, &Detail})
      if (!part->empty()) text.append("\r").append(*part);
    return text;
  }
};

class TQuestions {
 public:
  virtual ~TQuestions() = default;
  virtual TButton Ask(const TQuestion& question) = 0;
};

class TRunProgress {
 public:
  virtual ~TRunProgress() = default;
  // "Reading file", "Computing Occurrences", "Checking Links" (shown at once), "Done".
  virtual void Stage(std::string_view /*text*/) {}
  virtual void Busy(bool /*busy*/) {}
  virtual void ShowProgress(bool /*visible*/) {}
  virtual void Position(int /*percent*/) {}
  // End of the scan; Save As becomes available when the run made entries.
  virtual void ScanFinished(bool /*hasEntries*/) {}
  // Polled by the run between lines; true makes it throw ERunCancelled.
  virtual bool Cancelled() const { return false; }
};

// Ends a run whose progress seam reported Cancelled(); what it counted so far
// is to be dropped.
class ERunCancelled : public std::runtime_error {
 public:
  ERunCancelled() : std::runtime_error("Cancelled") {}
};

}  // namespace tagmetry
