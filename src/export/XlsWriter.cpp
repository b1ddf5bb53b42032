// .xls: a BIFF8 record stream (Excel 97-2003) in the "Workbook" stream of an
// OLE2 compound file written through libgsf.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "GsfOutput.h"
#include "Writers.h"

namespace tagmetry::detail {

namespace {

constexpr std::size_t MaxRecordData = 8224;

enum : std::uint16_t {
  RecBof = 0x0809,
  RecEof = 0x000A,
  RecCodepage = 0x0042,
  RecWindow1 = 0x003D,
  RecDateMode = 0x0022,
  RecFont = 0x0031,
  RecFormat = 0x041E,
  RecXf = 0x00E0,
  RecStyle = 0x0293,
  RecBoundSheet = 0x0085,
  RecSst = 0x00FC,
  RecContinue = 0x003C,
  RecExtSst = 0x00FF,
  RecDefColWidth = 0x0055,
  RecColInfo = 0x007D,
  RecDimensions = 0x0200,
  RecRow = 0x0208,
  RecNumber = 0x0203,
  RecLabelSst = 0x00FD,
  RecBlank = 0x0201,
  RecWindow2 = 0x023E,
};

class TBytes {
 public:
  std::vector<std::uint8_t> B;
  void U8(unsigned v) { B.push_back(static_cast<std::uint8_t>(v)); }
  void U16(unsigned v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void F64(double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  std::size_t Size() const { return B.size(); }
  void Patch32(std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) B[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};

// Records are built in a scratch buffer and appended with their header.
class TRecord {
 public:
  TRecord(TBytes& out, std::uint16_t type) : FOut(out), FType(type) {}
  ~TRecord() {
    FOut.U16(FType);
    FOut.U16(static_cast<unsigned>(D.Size()));
    FOut.B.insert(FOut.B.end(), D.B.begin(), D.B.end());
  }
  // A copy would append the record a second time.
  TRecord(const TRecord&) = delete;
  TRecord& operator=(const TRecord&) = delete;
  TBytes D;

 private:
  TBytes& FOut;
  std::uint16_t FType;
};

std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

bool Compressible(const std::u16string& s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x100; });
}

void Chars(TBytes& d, const std::u16string& s, bool wide) {
  for (char16_t c : s) wide ? d.U16(c) : d.U8(c);
}

// Text with an 8-bit length (sheet and font names).
void ShortString(TBytes& d, const std::u16string& s) {
  const bool wide = !Compressible(s);
  d.U8(static_cast<unsigned>(s.size()));
  d.U8(wide ? 1 : 0);
  Chars(d, s, wide);
}

// Text with a 16-bit length (formats).
void LongString(TBytes& d, const std::u16string& s) {
  const bool wide = !Compressible(s);
  d.U16(static_cast<unsigned>(s.size()));
  d.U8(wide ? 1 : 0);
  Chars(d, s, wide);
}

void Bof(TBytes& out, unsigned kind) {
  TRecord r(out, RecBof);
  r.D.U16(0x0600);  // BIFF8
  r.D.U16(kind);    // 0x0005 workbook globals, 0x0010 worksheet
  r.D.U16(0x0DBB);  // build
  r.D.U16(0x07CC);  // year
  r.D.U32(0);
  r.D.U32(0x00000006);
}

void Eof(TBytes& out) { TRecord r(out, RecEof); }

void Font(TBytes& out, bool bold) {
  TRecord r(out, RecFont);
  r.D.U16(200);           // 10 pt in twips
  r.D.U16(bold ? 1 : 0);  // older readers take bold from here, newer from the weight
  r.D.U16(0x7FFF);  // automatic colour
  r.D.U16(bold ? 700 : 400);
  r.D.U16(0);
  r.D.U8(0);
  r.D.U8(0);
  r.D.U8(0);
  r.D.U8(0);
  ShortString(r.D, u"Arial");
}

// One XF: font index, format index, style or cell, horizontal alignment.
void Xf(TBytes& out, unsigned font, unsigned format, bool style, unsigned align) {
  TRecord r(out, RecXf);
  r.D.U16(font);
  r.D.U16(format);
  r.D.U16(style ? 0xFFF5 : 0x0001);  // locked; a style has no parent
  r.D.U8(align | 0x20);              // bottom aligned vertically
  r.D.U8(0);
  r.D.U8(0);
  // Attributes this XF sets: for a cell XF the bits mark what differs from
  // its style; for a style XF they mark what it leaves alone.
  unsigned used = 0;
  if (!style) {
    if (format) used |= 0x04;
    if (font) used |= 0x08;
    if (align) used |= 0x10;
  } else {
    used = 0xF4;
  }
  r.D.U8(used);
  r.D.U32(0);
  r.D.U32(0);
  r.D.U16(0x20C0);  // default pattern colours
}

// Shared strings with CONTINUE records, and EXTSST with bucket offsets.
class TSstWriter {
 public:
  explicit TSstWriter(TBytes& out) : FOut(out) {}
  TSstWriter(const TSstWriter&) = delete;
  TSstWriter& operator=(const TSstWriter&) = delete;

  void Write(const std::vector<std::u16string>& strings, std::uint32_t total) {
    const std::size_t n = strings.size();
    FBucket = std::max<std::size_t>(8, (n + 127) / 128);
    Begin(RecSst);
    U32(total);
    U32(static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
      const std::u16string& s = strings[i];
      const bool wide = !Compressible(s);
      const std::size_t charSize = wide ? 2 : 1;
      // Readers cannot join a character split between records: a surrogate
      // pair (a character outside the BMP) is one character and moves whole.
      auto unitsAt = [&](std::size_t k) {
        return wide && k + 1 < s.size() && s[k] >= 0xD800 && s[k] <= 0xDBFF ? 2 * charSize : charSize;
      };
      // The 3-byte header and the first character stay in one record.
      if (Room() < 3 + (s.empty() ? 0 : unitsAt(0))) Begin(RecContinue);
      if (i % FBucket == 0) {
        FBucketPos.push_back(static_cast<std::uint32_t>(FOut.Size() + FRec.Size() + 4));
        FBucketOffset.push_back(static_cast<std::uint16_t>(FRec.Size() + 4));
      }
      FRec.U16(static_cast<unsigned>(s.size()));
      FRec.U8(wide ? 1 : 0);
      for (std::size_t k = 0; k < s.size(); ++k) {
        const bool pairEnd = k > 0 && wide && s[k] >= 0xDC00 && s[k] <= 0xDFFF && s[k - 1] >= 0xD800 &&
                             s[k - 1] <= 0xDBFF;
        if (!pairEnd && Room() < unitsAt(k)) {
          Begin(RecContinue);
          FRec.U8(wide ? 1 : 0);  // a string going on repeats its flags
        }
        wide ? FRec.U16(s[k]) : FRec.U8(s[k]);
      }
    }
    End();
    TRecord ext(FOut, RecExtSst);
    ext.D.U16(static_cast<unsigned>(FBucket));
    for (std::size_t b = 0; b < FBucketPos.size(); ++b) {
      ext.D.U32(FBucketPos[b]);
      ext.D.U16(FBucketOffset[b]);
      ext.D.U16(0);
    }
  }

 private:
  std::size_t Room() const { return MaxRecordData - FRec.Size(); }
  void U32(std::uint32_t v) { FRec.U32(v); }
  void Begin(std::uint16_t type) {
    End();
    FType = type;
    FOpen = true;
  }
  void End() {
    if (!FOpen) return;
    FOut.U16(FType);
    FOut.U16(static_cast<unsigned>(FRec.Size()));
    FOut.B.insert(FOut.B.end(), FRec.B.begin(), FRec.B.end());
    FRec.B.clear();
    FOpen = false;
  }

  TBytes& FOut;
  TBytes FRec;
  std::uint16_t FType = RecSst;
  bool FOpen = false;
  std::size_t FBucket = 8;
  std::vector<std::uint32_t> FBucketPos;
  std::vector<std::uint16_t> FBucketOffset;
};

// Column width in 1/256 of a character, padding included as programs store it.
unsigned ColumnUnits(double characters) {
  return static_cast<unsigned>(std::min(65535.0, (characters + 0.7109375) * 256.0 + 0.5));
}

void WriteSheet(TBytes& out, const TSheet* sheet, bool first,
                const std::vector<std::uint32_t>& sstIndex, std::size_t& nextText,
                const std::vector<unsigned>& xfOf) {
  Bof(out, 0x0010);
  {
    TRecord r(out, RecDefColWidth);
    r.D.U16(8);
  }
  if (sheet) {
    const auto& widths = sheet->ColumnWidths();
    for (std::size_t c = 0; c < widths.size(); ++c) {
      if (widths[c] <= 0) continue;
      TRecord r(out, RecColInfo);
      r.D.U16(static_cast<unsigned>(c));
      r.D.U16(static_cast<unsigned>(c));
      r.D.U16(ColumnUnits(widths[c]));
      r.D.U16(15);
      r.D.U16(0x0002);  // custom width
      r.D.U16(0);
    }
  }
  const std::uint32_t rows = sheet ? sheet->RowCount() : 0;
  // At most 256 columns here: checked before writing.
  const auto cols = static_cast<std::uint16_t>(sheet ? sheet->ColumnCount() : 0);
  {
    TRecord r(out, RecDimensions);
    r.D.U32(0);
    r.D.U32(rows);
    r.D.U16(0);
    r.D.U16(cols);
    r.D.U16(0);
  }
  // Rows in blocks of 32: the ROW records, then the cells of those rows.
  for (std::uint32_t block = 0; block < rows; block += 32) {
    const std::uint32_t end = std::min(rows, block + 32);
    for (std::uint32_t rw = block; rw < end; ++rw) {
      const auto& cells = sheet->Row(rw);
      if (cells.empty()) continue;
      TRecord r(out, RecRow);
      r.D.U16(rw);
      r.D.U16(cells.front().Col);
      r.D.U16(cells.back().Col + 1u);
      r.D.U16(0x00FF);
      r.D.U16(0);
      r.D.U16(0);
      r.D.U32(0x000F0100);
    }
    for (std::uint32_t rw = block; rw < end; ++rw) {
      for (const TCell& c : sheet->Row(rw)) {
        if (c.Kind == TCellKind::Blank && c.Style == 0) continue;  // nothing to show
        const unsigned xf = xfOf[c.Style];
        switch (c.Kind) {
          case TCellKind::Blank: {
            TRecord r(out, RecBlank);
            r.D.U16(rw);
            r.D.U16(c.Col);
            r.D.U16(xf);
            break;
          }
          case TCellKind::Number: {
            TRecord r(out, RecNumber);
            r.D.U16(rw);
            r.D.U16(c.Col);
            r.D.U16(xf);
            r.D.F64(c.Number);
            break;
          }
          case TCellKind::Text: {
            TRecord r(out, RecLabelSst);
            r.D.U16(rw);
            r.D.U16(c.Col);
            r.D.U16(xf);
            r.D.U32(sstIndex[nextText++]);
            break;
          }
        }
      }
    }
  }
  {
    TRecord r(out, RecWindow2);
    r.D.U16(first ? 0x06B6 : 0x00B6);  // grid, headers, zeros, outline; first one selected
    r.D.U16(0);
    r.D.U16(0);
    r.D.U32(64);  // automatic grid colour
    r.D.U16(0);
    r.D.U16(0);
    r.D.U32(0);
  }
  Eof(out);
}

}  // namespace

void WriteXls(const TWorkbook& book, const std::string& path, int fd) {
  TGsfRef file(OpenFileOutput(path, fd));

  // Shared strings in the order the cells are written, each distinct text once.
  std::vector<std::u16string> strings;
  std::vector<std::uint32_t> sstIndex;  // per text cell, in writing order
  {
    std::unordered_map<std::string_view, std::uint32_t> seen;
    for (const auto& s : book.Sheets())
      for (std::uint32_t r = 0; r < s->RowCount(); ++r)
        for (const TCell& c : s->Row(r)) {
          if (c.Kind != TCellKind::Text) continue;
          const std::string& t = s->Text(c);
          auto [it, added] = seen.emplace(t, static_cast<std::uint32_t>(strings.size()));
          if (added) strings.push_back(Utf16(t));
          sstIndex.push_back(it->second);
        }
  }

  // Formats 164 on for custom number formats; XF 15 is the default cell XF,
  // 16 on the workbook's other styles. Font 5 (index 4 does not exist) is bold.
  const auto& styles = book.Styles();
  std::vector<std::string> formats;
  std::vector<unsigned> xfOf(styles.size(), 15);
  TBytes g;
  Bof(g, 0x0005);
  {
    TRecord r(g, RecCodepage);
    r.D.U16(1200);  // UTF-16
  }
  {
    TRecord r(g, RecWindow1);
    r.D.U16(0);
    r.D.U16(0);
    r.D.U16(0x3A5C);
    r.D.U16(0x23BE);
    r.D.U16(0x0038);
    r.D.U16(0);  // active sheet
    r.D.U16(0);
    r.D.U16(1);
    r.D.U16(600);
  }
  {
    TRecord r(g, RecDateMode);
    r.D.U16(0);
  }
  for (int i = 0; i < 4; ++i) Font(g, false);
  Font(g, true);
  for (const TCellStyle& s : styles)
    if (!s.NumFormat.empty() && std::find(formats.begin(), formats.end(), s.NumFormat) == formats.end())
      formats.push_back(s.NumFormat);
  for (std::size_t i = 0; i < formats.size(); ++i) {
    TRecord r(g, RecFormat);
    r.D.U16(static_cast<unsigned>(164 + i));
    LongString(r.D, Utf16(formats[i]));
  }
  for (int i = 0; i < 15; ++i) Xf(g, 0, 0, true, 0);
  Xf(g, 0, 0, false, 0);
  for (std::size_t i = 1; i < styles.size(); ++i) {
    const TCellStyle& s = styles[i];
    unsigned fmt = 0;
    if (!s.NumFormat.empty())
      fmt = 164 + static_cast<unsigned>(std::find(formats.begin(), formats.end(), s.NumFormat) - formats.begin());
    const unsigned align = s.Align == THorzAlign::Left ? 1 : s.Align == THorzAlign::Centre ? 2
                         : s.Align == THorzAlign::Right ? 3 : 0;
    Xf(g, s.Bold ? 5 : 0, fmt, false, align);
    xfOf[i] = static_cast<unsigned>(15 + i);
  }
  {
    TRecord r(g, RecStyle);
    r.D.U16(0x8000);  // built-in style "Normal" on XF 0
    r.D.U8(0);
    r.D.U8(0xFF);
  }
  std::vector<std::string> names;
  for (const auto& s : book.Sheets()) names.push_back(s->Name());
  if (names.empty()) names.emplace_back(EmptyWorkbookSheet);
  std::vector<std::size_t> positionAt;  // where each BOUNDSHEET's offset goes
  for (const std::string& n : names) {
    TRecord r(g, RecBoundSheet);
    positionAt.push_back(g.Size() + 4 + r.D.Size());
    r.D.U32(0);
    r.D.U8(0);  // visible
    r.D.U8(0);  // worksheet
    ShortString(r.D, Utf16(n));
  }
  {
    std::uint32_t total = static_cast<std::uint32_t>(sstIndex.size());
    TSstWriter sst(g);
    sst.Write(strings, total);
  }
  Eof(g);
  strings.clear();
  strings.shrink_to_fit();

  TBytes sheets;
  std::size_t nextText = 0;
  std::vector<std::size_t> starts;
  if (book.Sheets().empty()) {
    starts.push_back(0);
    WriteSheet(sheets, nullptr, true, sstIndex, nextText, xfOf);
  }
  for (std::size_t i = 0; i < book.Sheets().size(); ++i) {
    starts.push_back(sheets.Size());
    WriteSheet(sheets, book.Sheets()[i].get(), i == 0, sstIndex, nextText, xfOf);
  }
  for (std::size_t i = 0; i < starts.size(); ++i)
    g.Patch32(positionAt[i], static_cast<std::uint32_t>(g.Size() + starts[i]));
  g.B.insert(g.B.end(), sheets.B.begin(), sheets.B.end());
  // Streams under 4096 bytes would go to the compound file's mini stream,
  // which some readers do not expect for the workbook.
  if (g.Size() < 4096) g.B.resize(4096, 0);

  GsfOutfile* ole = gsf_outfile_msole_new(file.Get());
  if (!ole) Fail("the compound file could not be started");
  TGsfRef oleRef(reinterpret_cast<GsfOutput*>(ole));
  {
    GsfOutput* stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
    if (!stream) Fail("the Workbook stream could not be created");
    TGsfRef ref(stream);
    Put(stream, g.B.data(), g.B.size(), path);
    ref.Close(path);
  }
  oleRef.Close(path);
  file.Close(path);
}

}  // namespace tagmetry::detail
