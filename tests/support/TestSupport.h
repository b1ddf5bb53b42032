// Small helpers for core tests: temporary GEDCOM files, scripted answers and a
// recorder of stage texts and progress positions.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Analysis.h"
#include "Questions.h"
#include "RealFiles.h"

namespace tagmetry::test {

// A file in a fresh temporary folder, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& content, const std::string& name = "t.ged");
  ~TempFile();
  const std::string& Path() const { return FPath; }

 private:
  std::filesystem::path FDir;
  std::string FPath;
};

// Answers from a script; when the script runs out, the first button offered.
class ScriptedQuestions : public TQuestions {
 public:
  std::vector<TButton> Script;
  std::vector<TQuestion> Asked;
  // The header question is answered Yes without a record unless this is set:
  // most fixtures are a few lines without a header.
  bool RecordHeaderQuestion = false;
  // Called as each question is asked, before it is answered (the run waits).
  std::function<void(const TQuestion&)> OnAsk;
  TButton Ask(const TQuestion& q) override;
};

class RecordingProgress : public TRunProgress {
 public:
  std::vector<std::string> Stages;
  std::vector<int> Positions;
  int Shows = 0, Hides = 0;
  bool IsBusy = false;
  bool HadEntries = false;
  void Stage(std::string_view text) override { Stages.emplace_back(text); }
  void Busy(bool b) override { IsBusy = b; }
  void ShowProgress(bool v) override { v ? ++Shows : ++Hides; }
  void Position(int p) override { Positions.push_back(p); }
  void ScanFinished(bool e) override { HadEntries = e; }
};

// Runs a whole analysis of `content` with the given answers.
struct Analysed {
  ScriptedQuestions Questions;
  RecordingProgress Progress;
  TAnalysis Analysis{Questions, Progress};
  std::vector<std::string> TargetsSeen, LinksSeen;
  explicit Analysed(const std::string& content, std::vector<TButton> script = {});
  const TStats* Entry(const std::string& path) const { return Analysis.FindEntry(path); }
  std::vector<std::string> SortedPaths() const;
};

}  // namespace tagmetry::test
