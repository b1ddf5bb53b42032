// The two seams between an analysis run and whoever shows it: questions that
// need a button pressed, and stage texts with progress positions.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

enum class TButton { None, OK, Abort, Ignore, Yes, No };
enum class TDialogType { Warning, Information };

struct TQuestion {
  TDialogType Type = TDialogType::Warning;
  std::string Message;  // UTF-8 display text
  std::string Hint;     // what the buttons do; may be empty
  std::vector<TButton> Buttons;
  // Message and hint joined by one CR, as the dialog shows them.
  std::string Text() const { return Hint.empty() ? Message : Message + "\r" + Hint; }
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
