/*
 * Writes test content to a throwaway folder, answers an analysis's questions from a script, and
 * runs the analysis while copying the link lists it reports.
 */
#include "TestSupport.h"

#include <fstream>
#include <random>

namespace tagmetry::test {

TempFile::TempFile(const std::string& content, const std::string& name) {
  std::random_device rd;
  FDir = std::filesystem::temp_directory_path() /
         ("tagmetry-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(FDir);
  FPath = (FDir / name).string();
  // Binary mode keeps CR and LF bytes exactly as the test gave them.
  std::ofstream out(FPath, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

TempFile::~TempFile() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(FDir, ec);
}

TButton ScriptedQuestions::Ask(const TQuestion& q) {
  if (q.Kind == TQuestionKind::NotGedcom && !RecordHeaderQuestion) return TButton::Yes;
  Asked.push_back(q);
  if (OnAsk) OnAsk(q);
  // q is already in Asked, so the first recorded question takes Script[0]. Header questions
  // answered above use up no entry.
  if (Asked.size() <= Script.size()) return Script[Asked.size() - 1];
  return q.Buttons.empty() ? TButton::None : q.Buttons.front();
}

Analysed::Analysed(const std::string& content, std::vector<TButton> script) {
  Questions.Script = std::move(script);
  // Must be set before RunAnalysis, which calls it.
  Analysis.OnLinkListsReady = [this](const TAnalysis& a) {
    TargetsSeen = a.TargetList();
    LinksSeen = a.LinkList();
  };
  // Lives only until the constructor ends; the file is gone afterwards.
  TempFile file(content);
  Analysis.RunAnalysis(file.Path());
}

std::vector<std::string> Analysed::SortedPaths() const {
  std::vector<std::string> paths;
  for (const TStats* e : Analysis.SortedStats()) paths.emplace_back(e->Path());
  return paths;
}

}  // namespace tagmetry::test
