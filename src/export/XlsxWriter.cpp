// .xlsx through libxlsxwriter. The model is complete, so rows go out in order.
// Workbooks of few sheets (the links workbook, a results workbook of a normal
// file) use the library's constant-memory mode: it keeps no copy of the cells
// but holds one temporary file and a row buffer of 16,384 cells per sheet, so
// a workbook of many sheets (one per record type of a garbage file) is built
// in memory instead, where each sheet costs only its cells.
#include <gsf/gsf.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GsfOutput.h"
#include "Writers.h"

namespace tagmetry::detail {

namespace {

// Sheets up to which the constant-memory mode is used.
constexpr std::size_t ConstantMemorySheets = 64;

class TXlsxBook {
 public:
  TXlsxBook(const std::string& path, bool constantMemory) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = LXW_FALSE;
    FBook = workbook_new_opt(path.c_str(), &options);
    if (!FBook) Fail("the workbook could not be created");
  }
  ~TXlsxBook() {
    if (FBook) workbook_close(FBook);  // frees; the caller removes the file
  }
  TXlsxBook(const TXlsxBook&) = delete;
  TXlsxBook& operator=(const TXlsxBook&) = delete;
  lxw_workbook* Get() const { return FBook; }
  lxw_error Close() {
    lxw_workbook* b = FBook;
    FBook = nullptr;
    return workbook_close(b);
  }

 private:
  lxw_workbook* FBook = nullptr;
};

// The library ignores some failed writes and loses their errno: the reason is
// found by looking at what can make a write fail.
std::string WhyIncomplete(const std::string& path, int writeErrno) {
  if (writeErrno == ENOSPC || writeErrno == EFBIG || writeErrno == EDQUOT || writeErrno == EIO)
    return std::strerror(writeErrno);
  // The library's own temporary files count against a file size limit too.
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return std::string(std::strerror(EFBIG)) + " (the limit on file sizes is " + std::to_string(limit.rlim_cur) +
           " bytes)";
  const std::string folder = std::filesystem::path(path).parent_path().string();
  for (const std::string& dir : {folder.empty() ? std::string(".") : folder,
                                 std::filesystem::temp_directory_path().string()}) {
    struct statvfs fs {};
    if (::statvfs(dir.c_str(), &fs) == 0 && fs.f_bavail == 0) return std::strerror(ENOSPC);
  }
  // Both places have room: nothing here says why.
  return "the file came out incomplete";
}

// The library does not check its writes (the sheets go through temporary
// files in constant-memory mode), so a full disk could leave a cut sheet in
// a well-formed zip. Read the zip back and make sure every part is whole.
void Verify(const std::string& path, std::size_t sheets, int writeErrno) {
  InitGsf();
  GError* err = nullptr;
  GsfInput* file = gsf_input_stdio_new(path.c_str(), &err);
  if (err) g_error_free(err);
  if (!file) Fail("the written file cannot be read back");
  err = nullptr;
  GsfInfile* zip = gsf_infile_zip_new(file, &err);
  g_object_unref(file);
  if (err) g_error_free(err);
  if (!zip) Fail("the written file is not a complete zip file");
  auto endsWith = [&](const char* dir, const char* sub, const std::string& name, const char* tail) {
    // Each child holds a reference to the zip and so to its file descriptor.
    GsfInput* m = sub ? gsf_infile_child_by_vname(zip, dir, sub, name.c_str(), nullptr)
                      : gsf_infile_child_by_vname(zip, dir, name.c_str(), nullptr);
    if (!m) return false;
    std::string last;
    std::vector<guint8> buf(1 << 16);
    bool ok = true;
    for (gsf_off_t left = gsf_input_size(m); left > 0;) {
      const auto n = static_cast<std::size_t>(std::min<gsf_off_t>(left, static_cast<gsf_off_t>(buf.size())));
      if (!gsf_input_read(m, n, buf.data())) {
        ok = false;
        break;
      }
      left -= static_cast<gsf_off_t>(n);
      last.append(reinterpret_cast<const char*>(buf.data()), n);
      if (last.size() > 64) last.erase(0, last.size() - 64);
    }
    g_object_unref(m);
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
    return ok && last.size() >= std::strlen(tail) && last.compare(last.size() - std::strlen(tail), std::string::npos, tail) == 0;
  };
  bool ok = endsWith("xl", nullptr, "workbook.xml", "</workbook>") &&
            endsWith("xl", nullptr, "styles.xml", "</styleSheet>");
  for (std::size_t i = 1; ok && i <= sheets; ++i)
    ok = endsWith("xl", "worksheets", "sheet" + std::to_string(i) + ".xml", "</worksheet>");
  g_object_unref(zip);
  if (!ok) Fail(WhyIncomplete(path, writeErrno));
}

// Excel reads "_xHHHH_" in a text as the character HHHH; a text that holds
// such a sequence itself has its "_" written as "_x005F_".
std::string OoxmlText(const std::string& s) {
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && hex(s[i + 2]) && hex(s[i + 3]) && hex(s[i + 4]) &&
        hex(s[i + 5]) && s[i + 6] == '_')
      out += "_x005F_";
    else
      out += s[i];
  }
  return out;
}

// The library prints its own account of a failure on standard error, left
// to the process as it is, and returns a code; where the system failed, its
// reason is in errno.
std::string Reason(lxw_error e, int err) {
  const bool system = e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE ||
                      e == LXW_ERROR_READING_TMPFILE || e == LXW_ERROR_ZIP_FILE_OPERATION ||
                      e == LXW_ERROR_ZIP_FILE_ADD || e == LXW_ERROR_ZIP_CLOSE;
  return system && err != 0 ? std::strerror(err) : lxw_strerror(e);
}

void Check(lxw_error e) {
  const int err = errno;
  if (e != LXW_NO_ERROR) Fail(Reason(e, err));
}

}  // namespace

void WriteXlsx(const TWorkbook& model, const std::string& path) {
  TXlsxBook book(path, model.Sheets().size() <= ConstantMemorySheets);
  std::vector<lxw_format*> formats;
  for (const TCellStyle& s : model.Styles()) {
    if (s == TCellStyle{}) {
      formats.push_back(nullptr);
      continue;
    }
    lxw_format* f = workbook_add_format(book.Get());
    if (!f) Fail(std::strerror(ENOMEM));
    if (s.Bold) format_set_bold(f);
    switch (s.Align) {
      case THorzAlign::General: break;
      case THorzAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
      case THorzAlign::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
      case THorzAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
    }
    if (!s.NumFormat.empty()) format_set_num_format(f, s.NumFormat.c_str());
    formats.push_back(f);
  }
  if (model.Sheets().empty() && !workbook_add_worksheet(book.Get(), EmptyWorkbookSheet))
    Fail("the sheet could not be added");
  for (const auto& sheet : model.Sheets()) {
    errno = 0;
    lxw_worksheet* ws = workbook_add_worksheet(book.Get(), sheet->Name().c_str());
    if (!ws) {
      const int err = errno;
      Fail("sheet \"" + sheet->Name() + "\" could not be added" + (err != 0 ? ": " + std::string(std::strerror(err)) : ""));
    }
    const auto& widths = sheet->ColumnWidths();
    for (std::size_t c = 0; c < widths.size(); ++c)
      if (widths[c] > 0)
        Check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c],
                                   nullptr));
    for (std::uint32_t r = 0; r < sheet->RowCount(); ++r) {
      for (const TCell& c : sheet->Row(r)) {
        lxw_format* f = formats[c.Style];
        switch (c.Kind) {
          case TCellKind::Blank:
            if (f) Check(worksheet_write_blank(ws, r, c.Col, f));
            break;
          case TCellKind::Text:
          {
            const std::string& text = sheet->Text(c);
            Check(worksheet_write_string(ws, r, c.Col,
                                         text.find("_x") == std::string::npos ? text.c_str() : OoxmlText(text).c_str(),
                                         f));
          }
            break;
          case TCellKind::Number:
            Check(worksheet_write_number(ws, r, c.Col, c.Number, f));
            break;
        }
      }
    }
  }
  // The library does not check every write; a failed one leaves its reason
  // in errno, which Verify reports when the file came out incomplete.
  errno = 0;
  Check(book.Close());
  Verify(path, std::max<std::size_t>(1, model.Sheets().size()), errno);
}

}  // namespace tagmetry::detail
