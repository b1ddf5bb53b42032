/*
 * Asks SameFile about each input in turn and words a refusal for the first match; an empty result
 * means no input matched.
 */
#include "InputTarget.h"

#include "FileKind.h"

namespace tagmetry {

std::string RefuseInputTarget(const std::string& target, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (!SameFile(target, input)) continue;
    const char* what = inputs.size() == 1 ? "the GEDCOM file being read" : "a GEDCOM file being compared";
    return "\"" + target + "\" is " + what + "; choose another file for the workbook";
  }
  return {};
}

}  // namespace tagmetry
