// Reading written workbooks back through the Python readers (openpyxl, xlrd,
// odfpy) and the same view of a workbook model, for comparing the two.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Workbook.h"

namespace tagmetry::test {

struct TReadCell {
  char Type = 'b';  // 's' text, 'n' number, 'b' styled blank
  std::string Text;
  double Number = 0;
  bool Bold = false;
  std::string Align = "general";
  std::string Format;  // number cells only
  bool operator==(const TReadCell&) const = default;
};

struct TReadSheet {
  std::string Name;
  std::map<int, double> Widths;
  std::map<std::pair<std::uint32_t, std::uint32_t>, TReadCell> Cells;
  const TReadCell* At(std::uint32_t row, std::uint32_t col) const {
    auto it = Cells.find({row, col});
    return it == Cells.end() ? nullptr : &it->second;
  }
};

using TReadBook = std::vector<TReadSheet>;

// Runs the reader; fails the test (and returns empty) when the reader fails.
TReadBook ReadBack(const std::filesystem::path& file, TSaveFormat format);
// What a reader should find in a file written from `book`.
TReadBook Expected(const TWorkbook& book);
// Empty when equal, else a description of the first differences.
std::string Differences(const TReadBook& want, const TReadBook& got);

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(const std::string& name) const { return FPath / name; }
  // Names of the files in the folder, sorted.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path FPath;
};

// True when LibreOffice can be run.
bool HaveLibreOffice();
// Converts dir/name with LibreOffice into dir/out (e.g. to "csv" or "xlsx");
// true on success.
bool ConvertWithLibreOffice(const std::filesystem::path& dir, const std::string& name, const std::string& to);

// "I" followed by the number: identifiers for large link lists.
std::string Id(long n);

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& content);

}  // namespace tagmetry::test
