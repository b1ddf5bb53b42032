// Fuzz target: any bytes as a GEDCOM file through the analysis into both
// workbooks (results and links), each saved as .xls, .xlsx and .ods. A save
// either succeeds and leaves a file, or fails with EExportError and leaves
// nothing behind: no temporary file, no earlier file damaged.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Analysis.h"
#include "ExportWorkbooks.h"
#include "FileErrors.h"
#include "FuzzSupport.h"

namespace {

using namespace tagmetry;

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != ".." && n != "input.ged") names.push_back(n);
    }
    ::closedir(d);
  }
  return names;
}

void SaveChecked(const TWorkbook& book, const std::string& file, TSaveFormat format) {
  bool saved = false;
  try {
    book.SaveToFile(file, format);
    saved = true;
  } catch (const EExportError&) {
  }
  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  if (saved != exists || (saved && st.st_size == 0)) std::abort();
  const std::vector<std::string> left = FolderEntries(fuzz::ScratchFolder());
  if (left.size() != (exists ? 1u : 0u)) std::abort();  // a temporary file stayed
  ::unlink(file.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path;
  if (!fuzz::WriteInput(data, size, path)) return 0;
  fuzz::TAnswers answers(size ? data[0] : 0);
  TRunProgress progress;
  TAnalysis analysis(answers, progress);
  std::vector<std::string> targets, links;
  analysis.OnLinkListsReady = [&](const TAnalysis& a) {
    targets = a.TargetList();
    links = a.LinkList();
  };
  try {
    analysis.RunAnalysis(path);
  } catch (const tagmetry::EFileIOError&) {
    return 0;  // refused as no text (zero bytes): nothing was counted
  }

  TWorkbook results, linkBook;
  try {
    BuildResultsWorkbook(results, analysis.SortedStats());
  } catch (const EExportError&) {
    return 0;  // a record type no sheet name can carry
  }
  BuildLinksWorkbook(linkBook, targets, links);
  const std::string out = fuzz::ScratchFolder() + "/out.";
  for (TSaveFormat f : {TSaveFormat::Xls, TSaveFormat::Xlsx, TSaveFormat::Ods}) {
    SaveChecked(results, out + FormatExtension(f), f);
    SaveChecked(linkBook, out + FormatExtension(f), f);
  }
  return 0;
}
