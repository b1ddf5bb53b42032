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

namespace tagmetry::test {

// Four people and their family, with restrictions and record numbers.
inline const std::string kTree =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n1 RIN 101\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 SEX M\n1 BIRT\n2 DATE 2 FEB 1902\n1 RIN 102\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Cy /Lee/\n1 SEX M\n1 BIRT\n2 DATE 3 MAR 1930\n1 RESN locked\n1 RIN 103\n"
    "1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Di /Lee/\n1 SEX F\n1 BIRT\n2 DATE 4 APR 1932\n2 PLAC Boston\n1 RESN privacy\n"
    "1 RIN 104\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 TRLR\n";

// The tree as a program wrote it back: labels with leading zeros, records in
// another order, Di's birth date lost, each RESN without its value, RIN
// written as FACT with a TYPE.
inline const std::string kTreeReexported =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @F0001@ FAM\n1 HUSB @I0002@\n1 WIFE @I0001@\n1 CHIL @I0003@\n1 CHIL @I0004@\n"
    "0 @I0004@ INDI\n1 NAME Di /Lee/\n1 SEX F\n1 BIRT\n2 PLAC Boston\n1 RESN\n1 FACT 104\n2 TYPE RIN\n"
    "1 FAMC @F0001@\n"
    "0 @I0003@ INDI\n1 NAME Cy /Lee/\n1 SEX M\n1 BIRT\n2 DATE 3 MAR 1930\n1 RESN\n1 FACT 103\n2 TYPE RIN\n"
    "1 FAMC @F0001@\n"
    "0 @I0002@ INDI\n1 NAME Bob /Lee/\n1 SEX M\n1 BIRT\n2 DATE 2 FEB 1902\n1 FACT 102\n2 TYPE RIN\n"
    "1 FAMS @F0001@\n"
    "0 @I0001@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n1 FACT 101\n2 TYPE RIN\n"
    "1 FAMS @F0001@\n"
    "0 TRLR\n";

}  // namespace tagmetry::test
