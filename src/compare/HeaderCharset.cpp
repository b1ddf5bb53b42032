#include "HeaderCharset.h"

#include "ByteText.h"
#include "ReadGed.h"

namespace tagmetry {

std::string HeaderCharset(const std::string& gedPath) {
  TReadGed reader(gedPath);
  // A file without a header must not be read to its end for this.
  constexpr int kLines = 1000;
  for (int n = 0; n < kLines && reader.NextLine(); ++n) {
    if (n > 0 && reader.Level == 0) break;
    if (reader.Level != 1 || !EqualNoCase(reader.Tag, "CHAR")) continue;
    std::string_view v = reader.Value;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return std::string(v);
  }
  return "";
}

}  // namespace tagmetry
