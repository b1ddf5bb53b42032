// What a GEDCOM file's header says about its texts: the character set (a
// byte-order mark first, then `1 CHAR`) and the GEDCOM version (`1 GEDC` /
// `2 VERS`). Read with a small read of its own, apart from the analysis.
#pragma once

#include <string>
#include <string_view>

#include "ByteSurvey.h"
#include "Charset.h"

namespace tagmetry {

struct TFileCharset {
  TCharset Charset = TCharset::Undeclared;  // the set texts are decoded by
  std::string Declared;                     // the CHAR value as written, trimmed
  bool Utf8Mark = false;
  std::string GedcomVersion;                // empty when the header names none

  // Leading number of GedcomVersion; 0 when there is none.
  int GedcomMajor() const;
  // From GEDCOM 7 on, @VOID@ is a null pointer rather than a link.
  bool VoidIsNull() const { return GedcomMajor() >= 7; }
};

// From the first bytes of a file (the header record, or more).
TFileCharset ParseFileCharset(std::string_view head);
// From the file: reads at most the first MiB. Never throws and never blocks:
// a file that is not a regular file or cannot be read gives the defaults.
TFileCharset ReadFileCharset(const std::string& path);

// Reads the whole file; a file that cannot be read counts as plain ASCII.
// A run of the analysis surveys the bytes as it scans them instead.
TByteSurvey SurveyFile(const std::string& path);

// The set the file's texts are read as, for people: "ANSEL", "code page 437
// (declared IBMPC)", "declared ANSEL, read as UTF-8", "none declared, read as
// Windows-1252".
std::string DescribeCharset(const TFileCharset& charset, const TByteSurvey& survey);
// The same, surveying the file only when its texts could be read otherwise
// than declared.
std::string DescribeCharset(const TFileCharset& charset, const std::string& path);

}  // namespace tagmetry
