// A small family file and copies of it as other programs wrote them back.
#pragma once

#include <string>

namespace tagmetry::test {

inline const std::string kFamily =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1 JAN 1900\n2 SOUR @S1@\n3 PAGE p. 12\n"
    "1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 DATE 2 FEB 1902\n2 SOUR @S1@\n3 PAGE p. 14\n"
    "1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
    "0 @S1@ SOUR\n1 TITL Parish book\n"
    "0 TRLR\n";

// Lost every INDI.BIRT.SOUR.PAGE, gained _UID lines, renumbered the labels
// (same lengths, so link sizes stay), wrote "date" in lower case.
inline const std::string kFamilyReexported =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @P7@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 date 1 JAN 1900\n2 SOUR @R1@\n"
    "1 FAMS @U1@\n1 _UID 0A1B\n"
    "0 @P8@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 date 2 FEB 1902\n2 SOUR @R1@\n"
    "1 FAMS @U1@\n1 _UID 0A1C\n"
    "0 @U1@ FAM\n1 HUSB @P8@\n1 WIFE @P7@\n"
    "0 @R1@ SOUR\n1 TITL Parish book\n"
    "0 TRLR\n";

// The same lines with CR LF line ends.
inline std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace tagmetry::test
