// The judging of a file against its GEDCOM version in the report: its JSON
// parts and the list of breaking lines.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Analysis.h"

namespace tagmetry {

// ,"conformance":{...} of one entry.
void JsonEntryConformance(std::string& out, const TConformance& c, const TStats& s, const TTextDecoder& text);
// ,"conformance":{...} of the whole file.
void JsonConformance(std::string& out, const TConformance& c, const std::vector<TStats*>& sorted,
                     const TTextDecoder& text);
// Every breaking line kept by the run, in file order: "line N: PATH: why".
void WriteProblems(const TAnalysis& analysis, std::ostream& out);

}  // namespace tagmetry
