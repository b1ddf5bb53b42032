/*
 * Builds the texts an analysis run shows, as values: nothing here asks, prints or keeps state, so
 * calls may come in any order. Each question starts in Make, and those that concern a line then
 * add its place. A label takes two ways: decoded by the TTextDecoder into the displayed text, and
 * as unchanged bytes into Record. The message functions return strings, some of which the
 * questions build on.
 */
#include "QuestionTexts.h"

#include "ByteText.h"
#include "FileNameText.h"
#include "GedLine.h"

namespace tagmetry {

namespace {
// Detail, LineNo and Record keep their defaults (empty, 0, empty), which is how a question tied to
// no line looks; callers set them afterwards.
TQuestion Make(TQuestionKind kind, TDialogType type, std::string message, std::string hint,
               std::vector<TButton> buttons) {
  TQuestion q;
  q.Kind = kind;
  q.Type = type;
  q.Message = std::move(message);
  q.Hint = std::move(hint);
  q.Buttons = std::move(buttons);
  return q;
}
}  // namespace

TQuestion LevelGapQuestion(std::string_view record, std::int64_t from, std::int64_t to,
                           std::int64_t lineNo, const TTextDecoder& text) {
  TQuestion q = Make(TQuestionKind::LevelGap, TDialogType::Warning,
                     "Record " + text.Text(record) + ": gap " + std::to_string(from) + " to " +
                         std::to_string(to) + " in level not allowed",
                     "OK to omit entry, Abort to quit", {TButton::OK, TButton::Abort});
  q.Detail = "Line " + std::to_string(lineNo);
  q.LineNo = lineNo;
  q.Record.assign(record);
  return q;
}

TQuestion DuplicateLabelQuestion(std::string_view label, std::int64_t lineNo,
                                 const TTextDecoder& text) {
  TQuestion q = Make(TQuestionKind::DuplicateLabel, TDialogType::Warning,
                     "Duplicate XRef " + text.Text(label) + " not allowed", "",
                     {TButton::OK, TButton::Ignore});
  q.LineNo = lineNo;
  q.Record.assign(label);
  return q;
}

// With a lineNo of 0, the default, the holder arguments are ignored and Detail, LineNo and Record
// stay unset.
TQuestion MissingTargetQuestion(std::string_view target, std::string_view holderLabel,
                                std::string_view holderTag, std::int64_t lineNo,
                                const TTextDecoder& text) {
  TQuestion q = Make(TQuestionKind::MissingTarget, TDialogType::Warning,
                     "Target of link " + text.Text(target) + " not found", "",
                     {TButton::OK, TButton::Abort, TButton::IgnoreAll});
  if (lineNo > 0) {
    // A holder without a label is named by its tag here, while Record below becomes empty: a tag
    // in Record would read as a label.
    q.Detail = holderLabel.empty() ? "Link in the " + text.Text(holderTag) + " record"
                                   : "Link in record " + text.Text(holderLabel);
    q.Detail += ", line " + std::to_string(lineNo);
    q.LineNo = lineNo;
    q.Record.assign(holderLabel);
  }
  return q;
}

TQuestion SaveLinksQuestion() {
  return Make(TQuestionKind::SaveLinks, TDialogType::Information, "Save links and targets?", "",
              {TButton::Yes, TButton::No});
}

// The refusal is shown unchanged as the message; the hint carries what Yes and No answer.
TQuestion EncodingAdviceQuestion(std::string_view refusal) {
  return Make(TQuestionKind::EncodingAdvice, TDialogType::Information, std::string(refusal),
              "View advice on how to correct?", {TButton::Yes, TButton::No});
}

std::string NotGedcomReason() { return "does not begin with a GEDCOM header (0 HEAD)"; }

// Ends without a full stop because NotGedcomQuestion continues the sentence with its own.
std::string NotGedcomWarning(std::string_view fileName) {
  return FileNameText(fileName) + " " + NotGedcomReason();
}

TQuestion NotGedcomQuestion(std::string_view fileName) {
  return Make(TQuestionKind::NotGedcom, TDialogType::Warning,
              NotGedcomWarning(fileName) + ". Analyse it anyway?", "", {TButton::Yes, TButton::No});
}

std::string EmptyFileMessage(std::string_view fileName) {
  return "The file " + FileNameText(fileName) + " is empty.";
}

std::string DeepLinesMessage(std::int64_t count, std::int64_t firstLine) {
  return std::to_string(count) + (count == 1 ? " line" : " lines") + " at level " +
         std::to_string(kGedLevels) + " or deeper read as text of the line above (first: line " +
         std::to_string(firstLine) + ")";
}

// Returns an empty list when both tallies are zero; otherwise deep lines come before unclosed
// labels, whichever was met first in the file.
std::vector<std::string> ReaderLineMessages(const TScanFindings& found) {
  std::vector<std::string> messages;
  if (const TLineTally& deep = found.DeepLines; deep.Count > 0)
    messages.push_back(DeepLinesMessage(deep.Count, deep.First));
  if (const TLineTally& open = found.UnclosedLabels; open.Count > 0)
    messages.push_back(std::to_string(open.Count) + (open.Count == 1 ? " label" : " labels") +
                       " without the closing \"@\" read up to the first space (first: line " +
                       std::to_string(open.First) + ")");
  return messages;
}

}  // namespace tagmetry
