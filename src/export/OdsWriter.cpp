// .ods: an OpenDocument spreadsheet zip written through libgsf, its first
// member the uncompressed "mimetype". content.xml is streamed row by row.
#include <cmath>
#include <cstdio>

#include "ColumnText.h"
#include "GsfOutput.h"
#include "Writers.h"

namespace tagmetry::detail {

namespace {

constexpr std::string_view Mime = "application/vnd.oasis.opendocument.spreadsheet";

// Starts with a space so that it can follow the name of a root element directly. It also carries
// the version attribute, and goes into content.xml, styles.xml and meta.xml alike.
constexpr std::string_view Namespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " office:version=\"1.2\"";

// Escapes text for an attribute or element; CR kept as a reference so that
// XML's line-end handling does not turn it into LF.
std::string Esc(std::string_view s) {
  // Both kinds of quote are escaped, so the result fits an attribute whichever quote surrounds it.
  // Tab and LF become references because a parser turns them into spaces when they stand plain in
  // an attribute. Other bytes pass unchanged, which keeps UTF-8 sequences whole.
  std::string out;
  out.reserve(s.size() + 8);
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      default: out += c;
    }
  }
  return out;
}

// Cell text as paragraphs, one per line. Runs of spaces, leading spaces and
// tabs need their own elements or a reader collapses them.
std::string ParagraphText(std::string_view s) {
  // An empty text still gives one empty paragraph, and an LF at the end gives an empty last one,
  // since each LF closes a paragraph and opens the next.
  std::string out = "<text:p>";
  out.reserve(s.size() + 16);
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ') {
      std::size_t j = i;
      while (j < s.size() && s[j] == ' ') ++j;
      // The number of spaces that still need an element. In "a   b" the first is written plainly
      // and the other two become one text:s with a count of 2; three spaces at the start or end of
      // a line become a text:s with a count of 3.
      std::size_t n = j - i;
      // One space between two other characters of a line stands as it is.
      auto plain = [&](std::size_t k) { return k < s.size() && s[k] != ' ' && s[k] != '\t' && s[k] != '\n'; };
      if (i > 0 && plain(i - 1) && plain(j)) {
        out += ' ';
        --n;
      }
      if (n == 1) out += "<text:s/>";
      else if (n > 1) out += "<text:s text:c=\"" + std::to_string(n) + "\"/>";
      i = j;
      continue;
    }
    if (c == '\t') out += "<text:tab/>";
    else if (c == '\n') out += "</text:p><text:p>";
    else if (c == '\r') out += "&#13;";
    else if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
    ++i;
  }
  out += "</text:p>";
  return out;
}

// 17 significant digits are enough for a reader to get back exactly the same double.
std::string NumberText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The cached display text of a number cell.
std::string DisplayNumber(double v, const std::string& format) {
  // Only this exact format is grouped here. The tests for finite and below 1e15 come first because
  // llround has no usable result for a value that does not fit its integer type.
  if (format == "#,##0" && std::isfinite(v) && std::fabs(v) < 1e15) {
    return IntWithCommas(std::llround(v), 1);
  }
  // 15 digits hide the binary rounding that NumberText keeps: 0.1 shows as 0.1, not as
  // 0.10000000000000001.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Number styles understood here: the general format and "#,##0"-like
// patterns (grouping and decimal places).
std::string NumberStyle(const std::string& name, const std::string& format) {
  // Any comma turns grouping on, and the characters after the dot count as decimal places: "#,##0"
  // gives grouping and 0 decimals, "#,##0.00" has 8 characters with the dot at position 5 and
  // gives 8 - 5 - 1 = 2.
  const bool grouping = format.find(',') != std::string::npos;
  const auto dot = format.find('.');
  const std::size_t decimals = dot == std::string::npos ? 0 : format.size() - dot - 1;
  return "<number:number-style style:name=\"" + name + "\"><number:number number:decimal-places=\"" +
         std::to_string(decimals) + "\" number:min-integer-digits=\"1\"" +
         (grouping ? " number:grouping=\"true\"" : "") + "/></number:number-style>";
}

// Writes a whole member from memory. With `stored` it goes into the zip uncompressed, as the
// mimetype member requires.
void WriteMember(GsfOutfile* zip, const char* name, std::string_view text, const std::string& path,
                 bool stored = false) {
  GsfOutput* m = stored ? gsf_outfile_new_child_full(zip, name, FALSE, "compression-level", GSF_ZIP_STORED,
                                                     nullptr)
                        : gsf_outfile_new_child(zip, name, FALSE);
  if (!m) Fail(std::string("zip member ") + name + " could not be created");
  // From here the member is closed and released even when Put throws.
  TGsfRef ref(m);
  Put(m, text.data(), text.size(), path);
  // Closed explicitly because Close reports a failure, while the destructor would drop it.
  ref.Close(path);
}

// Styles have to be written before the tables that name them, so the widths of all sheets are
// gathered in a first pass and the cells follow in a second.
void WriteContent(const TWorkbook& book, GsfOutput* out, const std::string& path) {
  TTextSink x(out, path);
  x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content" << Namespaces << ">";
  x << "<office:automatic-styles>";
  // Column styles, one per distinct width.
  std::vector<double> widths;
  // Gives the index of the style for a width, adding the width when it is new. Widths are compared
  // exactly, so equal ones share a style across sheets.
  auto widthStyle = [&](double w) {
    for (std::size_t i = 0; i < widths.size(); ++i)
      if (widths[i] == w) return i;
    widths.push_back(w);
    return widths.size() - 1;
  };
  // Registers every positive width before the styles are written. The later calls in the table
  // then find their width; one added at that point would name a style that the document does not
  // define.
  for (const auto& s : book.Sheets())
    for (double w : s->ColumnWidths())
      if (w > 0) widthStyle(w);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    char in[32];
    std::snprintf(in, sizeof in, "%.4fin", OdsColumnInches(widths[i]));
    x << "<style:style style:name=\"co" << std::to_string(i)
      << "\" style:family=\"table-column\"><style:table-column-properties fo:break-before=\"auto\" "
         "style:column-width=\""
      << in << "\"/></style:style>";
  }
  const auto& styles = book.Styles();
  // Style 0 is the default and is not written; cells that have it carry no style name. The others
  // keep their index in the name, so style 3 is "ce3" and its number format "Nce3".
  for (std::size_t i = 1; i < styles.size(); ++i) {
    const TCellStyle& s = styles[i];
    const std::string name = "ce" + std::to_string(i);
    if (!s.NumFormat.empty()) x << NumberStyle("N" + name, s.NumFormat);
    x << "<style:style style:name=\"" << name << "\" style:family=\"table-cell\"";
    if (!s.NumFormat.empty()) x << " style:data-style-name=\"N" << name << "\"";
    x << ">";
    // General writes no alignment and leaves it to the reader. The source "fix" makes the given
    // alignment apply instead of one chosen by the type of the value.
    if (s.Align != THorzAlign::General) {
      x << "<style:table-cell-properties style:text-align-source=\"fix\"/>"
        << "<style:paragraph-properties fo:text-align=\""
        << (s.Align == THorzAlign::Left ? "start" : s.Align == THorzAlign::Centre ? "center" : "end")
        << "\"/>";
    }
    if (s.Bold)
      x << "<style:text-properties fo:font-weight=\"bold\" style:font-weight-asian=\"bold\" "
           "style:font-weight-complex=\"bold\"/>";
    x << "</style:style>";
  }
  x << "</office:automatic-styles><office:body><office:spreadsheet>";

  // Writes one sheet; a null sheet gives a table with one column and one empty cell.
  auto table = [&](const std::string& name, const TSheet* sheet) {
    x << "<table:table table:name=\"" << Esc(name) << "\">";
    const std::uint32_t cols = sheet ? sheet->ColumnCount() : 0;
    // The reference keeps the vector that the conditional produces alive until the lambda ends.
    const auto& w = sheet ? sheet->ColumnWidths() : std::vector<double>{};
    for (std::uint32_t c = 0; c < cols; ++c) {
      x << "<table:table-column";
      if (c < w.size() && w[c] > 0) x << " table:style-name=\"co" << std::to_string(widthStyle(w[c])) << "\"";
      x << "/>";
    }
    // A table needs at least one column and one row, so an empty sheet gets one of each here and
    // after the row loop.
    if (!cols) x << "<table:table-column/>";
    const std::uint32_t rows = sheet ? sheet->RowCount() : 0;
    std::uint32_t empty = 0;  // run of rows without cells
    // Writes the pending run of empty rows as a single repeated element: three empty rows become
    // one row with a repeat count of 3. It must run before the next row with cells, or that row
    // would move up.
    auto flushEmpty = [&] {
      if (!empty) return;
      x << "<table:table-row";
      if (empty > 1) x << " table:number-rows-repeated=\"" << std::to_string(empty) << "\"";
      x << "><table:table-cell/></table:table-row>";
      empty = 0;
    };
    for (std::uint32_t r = 0; r < rows; ++r) {
      const auto& cells = sheet->Row(r);
      if (cells.empty()) {
        ++empty;
        continue;
      }
      flushEmpty();
      x << "<table:table-row>";
      // The first column not yet written. Cells must come in ascending column order: after a cell
      // in column 0 it is 1, and a cell in column 3 is then preceded by an empty cell repeated 3 -
      // 1 = 2 times.
      std::uint32_t next = 0;
      for (const TCell& c : cells) {
        // Since next does not move, a skipped cell becomes part of the gap before the following
        // one.
        if (c.Kind == TCellKind::Blank && c.Style == 0) continue;  // nothing to show
        if (c.Col > next) {
          x << "<table:table-cell";
          if (c.Col - next > 1) x << " table:number-columns-repeated=\"" << std::to_string(c.Col - next) << "\"";
          x << "/>";
        }
        next = c.Col + 1u;
        x << "<table:table-cell";
        if (c.Style) x << " table:style-name=\"ce" << std::to_string(c.Style) << "\"";
        switch (c.Kind) {
          case TCellKind::Blank:
            x << "/>";
            break;
          case TCellKind::Text:
            x << " office:value-type=\"string\">" << ParagraphText(sheet->Text(c)) << "</table:table-cell>";
            break;
          case TCellKind::Number:
            // The attribute holds the number at full precision and the paragraph its formatted
            // text.
            x << " office:value-type=\"float\" office:value=\"" << NumberText(c.Number) << "\"><text:p>"
              << DisplayNumber(c.Number, styles[c.Style].NumFormat) << "</text:p></table:table-cell>";
            break;
        }
      }
      // Reached with 0 when every cell of the row was an unstyled blank; the row still needs a
      // cell element.
      if (next == 0) x << "<table:table-cell/>";
      x << "</table:table-row>";
    }
    // Empty rows at the end of the sheet have no later row to trigger their output.
    flushEmpty();
    if (!rows) x << "<table:table-row><table:table-cell/></table:table-row>";
    x << "</table:table>";
  };
  // A workbook without sheets still gets one empty table.
  if (book.Sheets().empty()) table(EmptyWorkbookSheet, nullptr);
  for (const auto& s : book.Sheets()) table(s->Name(), s.get());
  x << "</office:spreadsheet></office:body></office:document-content>";
  // The sink has no destructor that flushes, so without this call the text left in its buffer
  // would be lost.
  x.Flush();
}

}  // namespace

// Takes over fd, which OpenFileOutput closes itself if it fails. The mimetype member must come
// first. Because zip is declared after file, it is also destroyed before it when an exception
// leaves the function, so the archive is closed while its output still exists.
void WriteOds(const TWorkbook& book, const std::string& path, int fd) {
  TGsfRef file(OpenFileOutput(path, fd));
  GError* err = nullptr;
  TGsfRef zip(reinterpret_cast<GsfOutput*>(gsf_outfile_zip_new(file.Get(), &err)));
  if (!zip.Get()) {
    std::string reason = err && err->message ? err->message : "the zip file could not be started";
    if (err) g_error_free(err);
    Fail(reason);
  }
  WriteMember(zip.Outfile(), "mimetype", Mime, path, true);
  {
    // Streamed into the member through the sink instead of passed to WriteMember, which would need
    // the whole sheet text in one string.
    GsfOutput* m = gsf_outfile_new_child(zip.Outfile(), "content.xml", FALSE);
    if (!m) Fail("zip member content.xml could not be created");
    TGsfRef ref(m);
    WriteContent(book, m, path);
    ref.Close(path);
  }
  WriteMember(zip.Outfile(), "styles.xml",
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") +
                  std::string(Namespaces) + "><office:styles/></office:document-styles>",
              path);
  WriteMember(zip.Outfile(), "meta.xml",
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta") +
                  std::string(Namespaces) +
                  "><office:meta><meta:generator>Tagmetry</meta:generator></office:meta></office:document-meta>",
              path);
  {
    // TRUE makes this child a folder, so the manifest becomes META-INF/manifest.xml. The manifest
    // names each of the other XML members, so a new member needs an entry there too.
    GsfOutput* dir = gsf_outfile_new_child(zip.Outfile(), "META-INF", TRUE);
    if (!dir) Fail("zip folder META-INF could not be created");
    TGsfRef ref(dir);
    WriteMember(GSF_OUTFILE(dir), "manifest.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                "manifest:version=\"1.2\">"
                "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
                "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
                "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>"
                "</manifest:manifest>",
                path);
    ref.Close(path);
  }
  // Closing the zip writes its directory of members, so it comes after the last member and before
  // the file. Both closes report failures by throwing.
  zip.Close(path);
  file.Close(path);
}

}  // namespace tagmetry::detail
