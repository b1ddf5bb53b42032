/*
 * Runs a Python reader on a saved workbook and turns its output into plain sheet, width and cell
 * records, so that tests can compare a file with the model it was written from. ReadBack builds
 * these records from the reader's output lines and Expected builds the same kind from a TWorkbook.
 * Differences sets the two side by side and returns text, empty when they agree. The remaining
 * functions supply temporary folders, raw file access and a conversion through LibreOffice.
 */
#include "ReadBack.h"

#include "ByteText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <variant>

namespace tagmetry::test {

namespace {

// One JSON value of the reader's output lines: string, number, bool or null.
using TJson = std::variant<std::nullptr_t, bool, double, std::string>;

// Reads one flat array, left to right. Brackets and commas are skipped like blanks, so nesting is
// not kept and an empty array gives no items. A token that is no string, null, true or false goes
// to std::stod, which throws if it is no number.
std::vector<TJson> ParseArray(const std::string& line) {
  std::vector<TJson> items;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',' || line[i] == '[' || line[i] == ']')) ++i;
  };
  auto hex4 = [&](std::size_t at) { return static_cast<std::uint32_t>(std::stoul(line.substr(at, 4), nullptr, 16)); };
  for (skip(); i < line.size(); skip()) {
    if (line[i] == '"') {
      std::string s;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') {
          s += line[i];
          continue;
        }
        const char e = line[++i];
        switch (e) {
          case 'n': s += '\n'; break;
          case 't': s += '\t'; break;
          case 'r': s += '\r'; break;
          case 'b': s += '\b'; break;
          case 'f': s += '\f'; break;
          case 'u': {
            std::uint32_t c = hex4(i + 1);
            // Leaves i on the last hex digit, since the loop's own ++i steps past it. The check
            // for a second escape therefore looks at i + 1, and its digits start at i + 3.
            i += 4;
            if (c >= 0xD800 && c < 0xDC00 && line.compare(i + 1, 2, "\\u") == 0) {
              // Joins a surrogate pair into one code point: D83D and DE00 give 0x10000 + (0x3D <<
              // 10) + 0x200 = 0x1F600.
              c = 0x10000 + ((c - 0xD800) << 10) + (hex4(i + 3) - 0xDC00);
              i += 6;
            }
            AppendUtf8(s, c);
            break;
          }
          // Quote, backslash and slash stand for themselves after a backslash.
          default: s += e;
        }
      }
      ++i;
      items.emplace_back(std::move(s));
    } else if (line.compare(i, 4, "null") == 0) {
      items.emplace_back(nullptr);
      i += 4;
    } else if (line.compare(i, 4, "true") == 0) {
      items.emplace_back(true);
      i += 4;
    } else if (line.compare(i, 5, "false") == 0) {
      items.emplace_back(false);
      i += 5;
    } else {
      // std::stod stops at the comma or bracket after the number and reports the characters it
      // took, which is how far i must move.
      std::size_t used = 0;
      items.emplace_back(std::stod(line.substr(i), &used));
      i += used;
    }
  }
  return items;
}

const char* FormatArg(TSaveFormat f) { return FormatExtension(f); }

std::string AlignName(THorzAlign a) {
  switch (a) {
    case THorzAlign::Left: return "left";
    case THorzAlign::Centre: return "center";
    case THorzAlign::Right: return "right";
    default: return "general";
  }
}

// Numbers print with the stream's default six significant digits, so 1234567.5 shows as
// 1.23457e+06.
std::string Describe(const TReadCell& c) {
  std::ostringstream s;
  s << c.Type << " ";
  if (c.Type == 's') s << '"' << c.Text << '"';
  else if (c.Type == 'n') s << c.Number;
  s << (c.Bold ? " bold" : "") << " " << c.Align << (c.Format.empty() ? "" : " " + c.Format);
  return s.str();
}

}  // namespace

// Each output line is an array led by its kind: sheet with a name, width with column and width,
// cell with row, column, type, value, bold, alignment and format. Width and cell lines belong to
// the latest sheet line, so one must come before them. A missing item or one of another type
// throws.
TReadBook ReadBack(const std::filesystem::path& file, TSaveFormat format) {
  TempDir tmp;
  const auto out = tmp / "out.txt", err = tmp / "err.txt";
  const std::string cmd = std::string("/usr/bin/python3 '") + TAGMETRY_WORKBOOK_READER + "' '" + file.string() +
                          "' " + FormatArg(format) + " > '" + out.string() + "' 2> '" + err.string() + "'";
  const int rc = std::system(cmd.c_str());
  if (rc != 0) {
    ADD_FAILURE() << "reader failed on " << file << " (" << FormatArg(format) << "):\n" << ReadFile(err);
    return {};
  }
  TReadBook book;
  std::istringstream lines(ReadFile(out));
  for (std::string line; std::getline(lines, line);) {
    const auto v = ParseArray(line);
    const auto& kind = std::get<std::string>(v.at(0));
    if (kind == "sheet") {
      book.push_back({std::get<std::string>(v.at(1)), {}, {}});
    } else if (kind == "width") {
      book.back().Widths[static_cast<int>(std::get<double>(v.at(1)))] = std::get<double>(v.at(2));
    } else if (kind == "cell") {
      TReadCell c;
      c.Type = std::get<std::string>(v.at(3)).at(0);
      // Only text and number cells take the value item. A blank keeps the defaults, which is what
      // Expected leaves there too.
      if (c.Type == 's') c.Text = std::get<std::string>(v.at(4));
      if (c.Type == 'n') c.Number = std::get<double>(v.at(4));
      c.Bold = std::get<bool>(v.at(5));
      c.Align = std::get<std::string>(v.at(6));
      c.Format = std::get<std::string>(v.at(7));
      const auto row = static_cast<std::uint32_t>(std::get<double>(v.at(1)));
      const auto col = static_cast<std::uint32_t>(std::get<double>(v.at(2)));
      book.back().Cells[{row, col}] = c;
    }
  }
  return book;
}

TReadBook Expected(const TWorkbook& book) {
  TReadBook out;
  for (const auto& s : book.Sheets()) {
    TReadSheet r{s->Name(), {}, {}};
    const auto& w = s->ColumnWidths();
    for (std::size_t c = 0; c < w.size(); ++c)
      if (w[c] > 0) r.Widths[static_cast<int>(c)] = w[c];
    for (std::uint32_t row = 0; row < s->RowCount(); ++row)
      for (const TCell& c : s->Row(row)) {
        const TCellStyle& st = book.Styles()[c.Style];
        // A blank in style 0 is left out, while a blank in another style is expected as type 'b'.
        if (c.Kind == TCellKind::Blank && c.Style == 0) continue;
        TReadCell rc;
        rc.Type = c.Kind == TCellKind::Text ? 's' : c.Kind == TCellKind::Number ? 'n' : 'b';
        if (c.Kind == TCellKind::Text) rc.Text = s->Text(c);
        if (c.Kind == TCellKind::Number) {
          rc.Number = c.Number;
          // Only number cells carry a format, and an empty one in the style is expected back as
          // "General".
          rc.Format = st.NumFormat.empty() ? "General" : st.NumFormat;
        }
        rc.Bold = st.Bold;
        rc.Align = AlignName(st.Align);
        r.Cells[{row, c.Col}] = rc;
      }
    out.push_back(std::move(r));
  }
  return out;
}

// Only differing cells count towards the limit of 20; name and width lines do not. Sheets are
// paired by position, and those beyond the shorter book show up only in the sheet count.
std::string Differences(const TReadBook& want, const TReadBook& got) {
  std::ostringstream d;
  int shown = 0;
  if (want.size() != got.size()) d << "sheets: want " << want.size() << ", got " << got.size() << "\n";
  for (std::size_t i = 0; i < std::min(want.size(), got.size()) && shown < 20; ++i) {
    const TReadSheet &a = want[i], &b = got[i];
    if (a.Name != b.Name) d << "sheet " << i << " name: want \"" << a.Name << "\", got \"" << b.Name << "\"\n";
    for (const auto& [c, w] : a.Widths) {
      auto it = b.Widths.find(c);
      // Widths may differ by up to 0.1: for 7.5, a width of 7.57 passes and 7.7 is reported. Cells
      // must match exactly in every field.
      if (it == b.Widths.end() || std::fabs(it->second - w) > 0.1)
        d << a.Name << " width " << c << ": want " << w << ", got "
          << (it == b.Widths.end() ? std::string("none") : std::to_string(it->second)) << "\n";
    }
    for (const auto& [c, w] : b.Widths)
      if (!a.Widths.count(c)) d << a.Name << " unexpected width at column " << c << "\n";
    for (const auto& [pos, cell] : a.Cells) {
      const TReadCell* g = b.At(pos.first, pos.second);
      if (!g || !(*g == cell)) {
        d << a.Name << " (" << pos.first << "," << pos.second << "): want " << Describe(cell) << ", got "
          << (g ? Describe(*g) : std::string("nothing")) << "\n";
        if (++shown >= 20) break;
      }
    }
    for (const auto& [pos, cell] : b.Cells)
      if (!a.At(pos.first, pos.second) && shown++ < 20)
        d << a.Name << " (" << pos.first << "," << pos.second << "): unexpected " << Describe(cell) << "\n";
  }
  return d.str();
}

TempDir::TempDir() {
  std::random_device rd;
  FPath = std::filesystem::temp_directory_path() / ("tagmetry-export-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(FPath);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives the owner full rights on the folder again, in case a test took them away, as its entries
  // could not be removed otherwise. The error_code forms report failure without throwing, which a
  // destructor must not do.
  std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(FPath, ec);
}

std::vector<std::string> TempDir::Files() const {
  std::vector<std::string> names;
  // Lists subfolders too but does not enter them. The iterator's order is unspecified, hence the
  // sort.
  for (const auto& e : std::filesystem::directory_iterator(FPath)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The shell only looks the command up; LibreOffice is not started.
bool HaveLibreOffice() { return std::system("command -v libreoffice > /dev/null 2>&1") == 0; }

// The cd makes both the name and the out folder relative to dir. After 300 seconds timeout ends
// the run with a non-zero status, so a hang becomes false.
bool ConvertWithLibreOffice(const std::filesystem::path& dir, const std::string& name, const std::string& to) {
  // Its own profile in the folder: no state shared with other runs.
  const std::string cmd = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                          "' timeout 300 libreoffice --headless --convert-to " + to + " --outdir out '" + name +
                          "' > /dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string Id(long n) {
  std::string s = "I";
  s += std::to_string(n);
  return s;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// just as an empty file does.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces earlier contents; the stream closes on return, so the file can be read straight
// afterwards.
void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary);
  out << content;
}

}  // namespace tagmetry::test
