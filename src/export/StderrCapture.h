// Collects what a library prints on standard error while the object lives,
// instead of letting it reach the user's terminal: libxlsxwriter reports its
// failures there, with temporary file names, and returns only a code. The
// text is kept in memory (a full disk must not lose it). Standard error is
// process-wide: hold a capture only around short library calls.
#pragma once

#include <string>

namespace tagmetry::detail {

class TStderrCapture {
 public:
  TStderrCapture();
  ~TStderrCapture();  // puts standard error back
  TStderrCapture(const TStderrCapture&) = delete;
  TStderrCapture& operator=(const TStderrCapture&) = delete;

  // Everything printed so far.
  std::string Text() const;
  // The text after the last "System error = " up to the end of its line, the
  // operating system's reason for a failure; empty when there is none.
  std::string SystemError() const;

 private:
  int FSaved = -1;
  int FSink = -1;
};

}  // namespace tagmetry::detail
