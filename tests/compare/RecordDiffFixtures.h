// People as one program wrote them and as another wrote them back: one birth
// date changed, one record gained an id, one lost its note, one person gone
// and another new, and a change date written into every record.
#pragma once

#include <string>

namespace tagmetry::test {

inline const std::string kPeople =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1 JAN 1900\n1 RIN 1\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 DATE 2 FEB 1902\n1 RIN 2\n"
    "0 @I3@ INDI\n1 NAME Cy /Lee/\n1 RIN 3\n1 NOTE kept once\n"
    "0 @I4@ INDI\n1 NAME Ed /Ray/\n1 SEX M\n"
    "0 TRLR\n";

inline const std::string kPeopleLater =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1 JAN 1901\n1 RIN 1\n1 CHAN\n2 DATE 1 MAY 2020\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 DATE 2 FEB 1902\n1 RIN 2\n1 _UID 0A1B\n1 CHAN\n2 DATE 1 MAY 2020\n"
    "0 @I3@ INDI\n1 NAME Cy /Lee/\n1 RIN 3\n1 CHAN\n2 DATE 1 MAY 2020\n"
    "0 @I5@ INDI\n1 NAME Flo /Fox/\n1 SEX F\n1 CHAN\n2 DATE 1 MAY 2020\n"
    "0 TRLR\n";

}  // namespace tagmetry::test
