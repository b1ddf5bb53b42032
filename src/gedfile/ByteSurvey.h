// Whether a file holds bytes above 127 and whether they all form UTF-8, taken
// as its bytes pass by, so telling how its texts read costs no read of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace tagmetry {

struct TByteSurvey {
  bool HighBytes = false;
  bool ValidUtf8 = true;
  // Takes in the survey of another part of the file (parts end at line ends).
  void Add(const TByteSurvey& other) {
    HighBytes = HighBytes || other.HighBytes;
    ValidUtf8 = ValidUtf8 && other.ValidUtf8;
  }
};

TByteSurvey SurveyBytes(std::string_view bytes);

// Surveys runs of bytes that follow each other; a UTF-8 sequence cut by the
// end of one run is finished with the next.
class TByteSurveyor {
 public:
  void Add(std::string_view run);
  // What all runs held; a sequence left unfinished at the end is no UTF-8.
  TByteSurvey Result() const;
  // Bytes that are no UTF-8 were seen: more runs change nothing.
  bool Settled() const { return !FSurvey.ValidUtf8; }

 private:
  TByteSurvey FSurvey;
  char FCut[4] = {};
  std::size_t FCutBytes = 0;
};

}  // namespace tagmetry
