// Shared by the fuzz targets: the input as a GEDCOM file on disk, and answers
// to the run's questions drawn from the input's first byte, so every path of
// the dialogs is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Questions.h"

namespace tagmetry::fuzz {

class TAnswers : public TQuestions {
 public:
  explicit TAnswers(unsigned seed) : FSeed(seed) {}
  TButton Ask(const TQuestion& q) override {
    ++Asked;
    if (q.Buttons.empty()) return TButton::None;
    FSeed = FSeed * 1103515245u + 12345u;
    return q.Buttons[(FSeed >> 16) % q.Buttons.size()];
  }
  int Asked = 0;

 private:
  unsigned FSeed;
};

// A folder of this process's own under TMPDIR (or /tmp), made once.
const std::string& ScratchFolder();
// Writes the bytes to ScratchFolder()/input.ged; false when that fails.
bool WriteInput(const std::uint8_t* data, std::size_t size, std::string& path);

}  // namespace tagmetry::fuzz
