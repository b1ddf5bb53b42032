// Every question an analysis run asks, with its kind, text, hint and buttons.
// Texts are built by appending, never through printf formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Findings.h"
#include "Questions.h"
#include "TextDecoder.h"

namespace tagmetry {

// Labels are quoted as `text` reads the file's bytes; Record keeps the bytes.
// "Record LABEL: gap FROM to TO in level not allowed"; OK omits the line, Abort
// stops reading. The detail gives the line number.
TQuestion LevelGapQuestion(std::string_view record, std::int64_t from, std::int64_t to,
                           std::int64_t lineNo, const TTextDecoder& text = TTextDecoder());
// "Duplicate XRef LABEL not allowed"; OK reports the next one too, Ignore stops reporting.
TQuestion DuplicateLabelQuestion(std::string_view label, std::int64_t lineNo,
                                 const TTextDecoder& text = TTextDecoder());
// "Target of link LABEL not found"; OK goes on, Abort ends the link check,
// Ignore All goes on without asking again. The detail names the record that
// holds the link (its label, or its tag when it has none) and the line, when
// `lineNo` is not 0.
TQuestion MissingTargetQuestion(std::string_view target, std::string_view holderLabel = {},
                                std::string_view holderTag = {}, std::int64_t lineNo = 0,
                                const TTextDecoder& text = TTextDecoder());
// "Save links and targets?" Yes/No.
TQuestion SaveLinksQuestion();
// The reader's refusal of the file's encoding, then "View advice on how to correct?" Yes/No.
TQuestion EncodingAdviceQuestion(std::string_view refusal);
// "FILE does not begin with a GEDCOM header (0 HEAD). Analyse it anyway?" Yes/No.
TQuestion NotGedcomQuestion(std::string_view fileName);
// "FILE does not begin with a GEDCOM header (0 HEAD)": the question's fact alone.
std::string NotGedcomWarning(std::string_view fileName);
// The same without the file name: "does not begin with ...".
std::string NotGedcomReason();
// "The file FILE is empty."
std::string EmptyFileMessage(std::string_view fileName);
// "N lines at level 7 or deeper read as text of the line above (first: line L)".
std::string DeepLinesMessage(std::int64_t count, std::int64_t firstLine);
// The warnings on lines the reader read in an unusual way, each with the line
// of the first: deep lines (DeepLinesMessage), labels without their closing "@".
std::vector<std::string> ReaderLineMessages(const TScanFindings& found);

}  // namespace tagmetry
