/*
 * Surveys consecutive runs of bytes for high bytes and UTF-8 validity, holding back a sequence cut
 * at a run's end until the next run completes it. Runs must come in file order, because the bytes
 * in FCut are joined to the head of the next one. Result judges any held bytes on a copy, so
 * adding can go on afterwards.
 */
#include "ByteSurvey.h"

#include <algorithm>
#include <string>

#include "ByteText.h"

namespace tagmetry {

TByteSurvey SurveyBytes(std::string_view bytes) {
  TByteSurvey s;
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      s.HighBytes = true;
      break;
    }
  if (s.HighBytes) s.ValidUtf8 = IsValidUtf8(bytes);
  return s;
}

void TByteSurveyor::Add(std::string_view run) {
  if (Settled()) return;
  if (FCutBytes > 0) {
    // A sequence is at most 4 bytes: the cut one ends within the next 3.
    std::string joined(FCut, FCutBytes);
    const std::size_t more = std::min<std::size_t>(run.size(), 4 - FCutBytes);
    joined.append(run.substr(0, more));
    const std::size_t whole = WithoutCutSequence(joined);
    if (whole < FCutBytes) {  // still cut: the run was shorter than its rest
      std::copy(joined.begin(), joined.end(), FCut);
      FCutBytes = joined.size();
      return;
    }
    FSurvey.Add(SurveyBytes(std::string_view(joined).substr(0, whole)));
    // Only the bytes beyond those held came from this run: 2 held and whole = 4 drops 2 here.
    run.remove_prefix(whole - FCutBytes);
    FCutBytes = 0;
  }
  const std::size_t whole = WithoutCutSequence(run);
  FSurvey.Add(SurveyBytes(run.substr(0, whole)));
  FCutBytes = run.size() - whole;
  std::copy(run.begin() + static_cast<std::ptrdiff_t>(whole), run.end(), FCut);
}

TByteSurvey TByteSurveyor::Result() const {
  TByteSurvey s = FSurvey;
  if (FCutBytes > 0) s.Add(SurveyBytes(std::string_view(FCut, FCutBytes)));
  return s;
}

}  // namespace tagmetry
