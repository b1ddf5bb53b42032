// The forms a value is matched in, each more tolerant than the one before:
// as written (Unicode NFC, a CONT break as a line break), with white space
// trimmed and each run of it made one space, and that case-folded. Programs
// that rewrite a file change spacing and letter case without changing what a
// value says; these forms tell such changes from real ones.
#pragma once

#include <string>
#include <string_view>

namespace tagmetry {

struct TValueForms {
  std::string Exact;
  std::string Spaced;
  std::string Folded;
};

// `utf8` is the value already read in its file's character set; the reader's
// CONT break ('\r') becomes '\n'.
void MakeValueForms(std::string_view utf8, TValueForms& forms);

}  // namespace tagmetry
