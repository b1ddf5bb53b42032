/*
 * Checks the questions put to the user: for each builder function, the kind, dialog type, full
 * text, buttons, line number and record label of the question it returns. All rows sit in one
 * table, where the builder's result stands beside the values expected of it, and a single loop
 * compares them field by field. No analysis is run, so a changed wording or button shows up here
 * on its own.
 */
#include <gtest/gtest.h>

#include "QuestionTexts.h"

using namespace tagmetry;

namespace {

struct Case {
  const char* Name;
  TQuestion Question;
  TQuestionKind Kind;
  TDialogType Type;
  // The whole text, with \r between its lines.
  std::string Text;
  // Order counts, as the vectors are compared element by element; code that answers by position,
  // such as taking the first button, depends on it.
  std::vector<TButton> Buttons;
  // 0 when the question belongs to no line, as for SaveLinksQuestion or a missing target that was
  // not located.
  std::int64_t LineNo;
  // Only ever the label: for a link in the unlabelled HEAD record the text names HEAD, but this
  // stays empty.
  std::string Record;
};

TEST(QuestionTexts, EveryKindWithItsTextButtonsAndData) {
  const std::vector<TButton> okAbort{TButton::OK, TButton::Abort};
  const std::vector<TButton> yesNo{TButton::Yes, TButton::No};
  // Of the rows below, only the missing-target questions offer IgnoreAll.
  const std::vector<TButton> okAbortAll{TButton::OK, TButton::Abort, TButton::IgnoreAll};
  const Case cases[] = {
      {"gap", LevelGapQuestion("I1", 1, 3, 17), TQuestionKind::LevelGap, TDialogType::Warning,
       "Record I1: gap 1 to 3 in level not allowed\rOK to omit entry, Abort to quit\rLine 17",
       okAbort, 17, "I1"},
      // Numbers past 32 bits print whole: no printf conversion cuts them.
      {"gap 64-bit", LevelGapQuestion("", 0, 5000000000LL, 6000000000LL), TQuestionKind::LevelGap,
       TDialogType::Warning,
       "Record : gap 0 to 5000000000 in level not allowed\rOK to omit entry, Abort to quit\r"
       "Line 6000000000",
       okAbort, 6000000000LL, ""},
      // A label holding "%s" or "%d" is text, not a format.
      {"gap percent", LevelGapQuestion("%s%d", 2, 4, 1), TQuestionKind::LevelGap,
       TDialogType::Warning,
       "Record %s%d: gap 2 to 4 in level not allowed\rOK to omit entry, Abort to quit\rLine 1",
       okAbort, 1, "%s%d"},
      // Bytes that are not UTF-8 are shown as Windows-1252; Record keeps the bytes.
      {"duplicate", DuplicateLabelQuestion("I\xE9", 9), TQuestionKind::DuplicateLabel,
       TDialogType::Warning, "Duplicate XRef I\xC3\xA9 not allowed",
       {TButton::OK, TButton::Ignore}, 9, "I\xE9"},
      // Where the link stands: the record holding it by its label, or by its tag when it has none.
      {"missing", MissingTargetQuestion("F8", "I\xE9", "INDI", 12), TQuestionKind::MissingTarget,
       TDialogType::Warning, "Target of link F8 not found\rLink in record I\xC3\xA9, line 12",
       okAbortAll, 12, "I\xE9"},
      {"missing in unlabelled", MissingTargetQuestion("U1", "", "HEAD", 3),
       TQuestionKind::MissingTarget, TDialogType::Warning,
       "Target of link U1 not found\rLink in the HEAD record, line 3", okAbortAll, 3, ""},
      {"missing, not located", MissingTargetQuestion("F8"), TQuestionKind::MissingTarget,
       TDialogType::Warning, "Target of link F8 not found", okAbortAll, 0, ""},
      {"save links", SaveLinksQuestion(), TQuestionKind::SaveLinks, TDialogType::Information,
       "Save links and targets?", yesNo, 0, ""},
      {"advice", EncodingAdviceQuestion("File is in UTF-16 - cannot read"),
       TQuestionKind::EncodingAdvice, TDialogType::Information,
       "File is in UTF-16 - cannot read\rView advice on how to correct?", yesNo, 0, ""},
      {"not gedcom", NotGedcomQuestion("/tmp/page.ged"), TQuestionKind::NotGedcom,
       TDialogType::Warning,
       "/tmp/page.ged does not begin with a GEDCOM header (0 HEAD). Analyse it anyway?", yesNo, 0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // EXPECT rather than ASSERT, so one wrong field does not hide the others or the rows after it.
    EXPECT_EQ(c.Question.Kind, c.Kind);
    EXPECT_EQ(c.Question.Type, c.Type);
    // Text is a call that yields the display form, while Record below is compared as raw bytes:
    // for the label I\xE9 the two differ.
    EXPECT_EQ(c.Question.Text(), c.Text);
    EXPECT_EQ(c.Question.Buttons, c.Buttons);
    EXPECT_EQ(c.Question.LineNo, c.LineNo);
    EXPECT_EQ(c.Question.Record, c.Record);
  }
}

}  // namespace
