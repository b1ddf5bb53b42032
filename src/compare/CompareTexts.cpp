#include "CompareTexts.h"

#include <filesystem>
#include <set>

namespace tagmetry {

std::vector<std::string> FileNames(const TComparison& comparison) {
  std::vector<std::string> names, paths;
  std::set<std::string> seen;
  bool alike = false;
  for (const auto& f : comparison.Files()) {
    std::string name = std::filesystem::path(f->Path()).filename().string();
    if (name.empty()) name = f->Path();
    alike = alike || !seen.insert(name).second;
    names.push_back(std::move(name));
    paths.push_back(f->Path());
  }
  return alike ? paths : names;
}

std::vector<std::size_t> StatusFiles(const TComparison& comparison) {
  std::vector<std::size_t> files;
  const std::size_t n = comparison.Files().size();
  if (comparison.Reference() >= n) return files;
  if (n == 2) {
    files.push_back(comparison.Last());
    return files;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (i != comparison.Reference() && comparison.Files()[i]->Readable()) files.push_back(i);
  return files;
}

std::vector<std::string> CompareHeadings(const TComparison& comparison) {
  std::vector<std::string> headings;
  const std::vector<std::string> names = FileNames(comparison);
  for (const std::string& name : names) headings.push_back("Count " + name);
  if (names.size() == 2) {
    headings.emplace_back("Status");
  } else {
    for (std::size_t i : StatusFiles(comparison)) headings.push_back("Status " + names[i]);
  }
  return headings;
}

std::string ChangeText(const TCompareRow& row, std::size_t reference, std::size_t file) {
  if (file >= row.Statuses.size() || reference >= row.Files.size()) return "";
  const TEntryStatus s = row.Statuses[file];
  if (s == TEntryStatus::Fewer || s == TEntryStatus::More) {
    const std::int64_t d = row.Files[file]->Count - row.Files[reference]->Count;
    std::string text = std::to_string(d);
    if (d > 0) text.insert(text.begin(), '+');
    return text;
  }
  return s == TEntryStatus::Same ? "" : StatusName(s);
}

std::vector<TSummaryLine> SummaryLines(const TComparison& comparison) {
  const auto& files = comparison.Files();
  std::vector<TSummaryLine> lines;
  const auto numeric = [&](std::string name, auto value) {
    TSummaryLine line;
    line.Name = std::move(name);
    for (const auto& f : files) {
      const std::int64_t v = f->Readable() ? value(*f) : 0;
      line.Numbers.push_back(v);
      line.Cells.push_back(f->Readable() ? std::to_string(v) : std::string());
    }
    lines.push_back(std::move(line));
  };
  const auto text = [&](std::string name, auto value) {
    TSummaryLine line;
    line.Name = std::move(name);
    line.Numeric = false;
    for (const auto& f : files) {
      line.Numbers.push_back(0);
      line.Cells.push_back(value(*f));
    }
    lines.push_back(std::move(line));
  };
  numeric("Bytes", [](const TComparedFile& f) { return f.Bytes(); });
  numeric("Lines", [](const TComparedFile& f) { return f.Lines(); });
  text("Character set", [](const TComparedFile& f) { return f.Encoding(); });
  numeric("Level gaps omitted", [](const TComparedFile& f) { return f.LevelGaps().Count; });
  numeric("Duplicate labels", [](const TComparedFile& f) { return f.DuplicateLabels().Count; });
  numeric("Links without target", [](const TComparedFile& f) { return f.MissingTargets().Count; });
  for (const TCompareTab& tab : comparison.Tabs())
    numeric("Records " + comparison.TabText(tab).Text(tab.Name),
            [&](const TComparedFile& f) { return f.Records(tab.Name); });
  if (!comparison.AllRead())
    text("Could not be read", [](const TComparedFile& f) { return f.Error(); });
  return lines;
}

std::string LabelListText(const TLabelChange& change) {
  if (change.Renumbered) return "labels renumbered";
  const auto list = [](const char* what, const std::vector<std::string>& labels, std::int64_t all) {
    std::string s = what;
    for (std::size_t i = 0; i < labels.size(); ++i) s += (i ? ", " : " ") + labels[i];
    if (all > static_cast<std::int64_t>(labels.size()))
      s += " and " + std::to_string(all - static_cast<std::int64_t>(labels.size())) + " more";
    return s;
  };
  std::string text;
  if (change.Gone > 0) text = list("gone:", change.GoneFirst, change.Gone);
  if (change.New > 0) text += (text.empty() ? "" : "; ") + list("new:", change.NewFirst, change.New);
  return text;
}

}  // namespace tagmetry
