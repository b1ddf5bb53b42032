/*
 * Finds out which character set and GEDCOM version a file's header names, and describes for people
 * how its texts are read. The header is parsed from one block at the start of the file, where a
 * byte-order mark outranks the CHAR line. The description also needs a survey of the bytes,
 * because valid UTF-8 with high bytes is read as UTF-8 even when another set is declared. The
 * survey is a second pass with its own open of the file.
 */
#include "FileCharset.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "ByteText.h"
#include "GedLine.h"
#include "RegularFile.h"
#include "TextStart.h"

namespace tagmetry {

namespace {

constexpr std::size_t kHeadBytes = 1 << 20;

std::string_view Trimmed(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

}  // namespace

int TFileCharset::GedcomMajor() const {
  std::string_view v = Trimmed(GedcomVersion);
  int major = 0;
  // The bound on major stops the loop before the int can overflow: at most four digits are taken
  // when the first is not zero. "5.5.1" gives 5, and "v7" gives 0 because it does not start with a
  // digit.
  for (std::size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9' && major < 1000; ++i)
    major = major * 10 + (v[i] - '0');
  return major;
}

TFileCharset ParseFileCharset(std::string_view head) {
  TFileCharset cs;
  switch (TextStartOf(head)) {
    case TTextStart::Utf16:
    case TTextStart::Utf32:
      cs.Charset = TCharset::Utf16;
      return cs;
    case TTextStart::Utf8Mark:
      cs.Utf8Mark = true;
      // The mark has to go before the lines are parsed, since it stands in front of the level
      // number of the HEAD line.
      head.remove_prefix(kUtf8Mark.size());
      break;
    case TTextStart::ZeroBytes:  // no header to read
    case TTextStart::Plain:
      break;
  }
  std::string_view parent;  // tag of the last level-1 line
  bool first = true;
  while (!head.empty()) {
    const auto eol = std::min(head.find_first_of("\r\n"), head.size());
    const std::string_view text = head.substr(0, eol);
    // Removes one line-break character, so CR LF leaves an empty line that the blank test below
    // skips. The min covers a last line without a break, where eol + 1 would pass the end.
    head.remove_prefix(std::min(eol + 1, head.size()));
    if (text.find_first_not_of(' ') == std::string_view::npos) continue;
    TGedLine line;
    ParseGedLine(text.data(), text.size(), line);
    if (first) {
      // When the first line that is not blank is something other than level 0 HEAD, nothing is
      // read from the text and both Declared and GedcomVersion stay empty.
      if (line.Level != 0 || !EqualNoCase(line.Tag, "HEAD")) break;
      first = false;
      continue;
    }
    // Continuation text belongs to the line before: it is no line of the header's own.
    if (line.Tag == kContTag || line.Tag == kConcTag) continue;
    // The next record ends the header, so a CHAR or VERS further down in the file has no effect.
    if (line.Level == 0) break;
    if (line.Level == 1) {
      // Remembered for the level-2 lines: VERS counts only under GEDC, as a VERS under another
      // tag, such as SOUR, is not the GEDCOM version.
      parent = line.Tag;
      if (EqualNoCase(line.Tag, "CHAR")) cs.Declared = std::string(Trimmed(line.Value));
    } else if (line.Level == 2 && EqualNoCase(parent, "GEDC") && EqualNoCase(line.Tag, "VERS")) {
      cs.GedcomVersion = std::string(Trimmed(line.Value));
    }
  }
  cs.Charset = CharsetFromDeclared(cs.Declared);
  // A byte-order mark decides over the CHAR line; UNICODE without one is
  // left to the reader, which refuses UTF-16.
  if (cs.Utf8Mark)
    cs.Charset = TCharset::Utf8;
  else if (cs.Charset == TCharset::Utf16)
    cs.Charset = TCharset::Unknown;
  return cs;
}

namespace {
// Opens a regular file for reading without blocking on FIFOs or devices; -1 otherwise.
int OpenRegular(const std::string& path) {
  struct stat st {};
  std::string why;
  return OpenRegularFile(path, st, why);
}

// Reads up to `size` bytes; the count read, or -1.
long ReadSome(int fd, char* buf, std::size_t size) {
  std::size_t got = 0;
  // read may return fewer bytes than asked for, so it is repeated until the buffer is full or the
  // file ends.
  while (got < size) {
    const ssize_t n = ::read(fd, buf + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}
}  // namespace

TFileCharset ReadFileCharset(const std::string& path) {
  const int fd = OpenRegular(path);
  if (fd < 0) return {};
  // Left uninitialised: a small file touches only the pages it fills.
  const auto buf = std::make_unique_for_overwrite<char[]>(kHeadBytes);
  const long n = ReadSome(fd, buf.get(), kHeadBytes);
  ::close(fd);
  // An empty file gives the defaults too, just like one that failed to read.
  if (n <= 0) return {};
  return ParseFileCharset(std::string_view(buf.get(), static_cast<std::size_t>(n)));
}

TByteSurvey SurveyFile(const std::string& path) {
  const int fd = OpenRegular(path);
  if (fd < 0) return {};
  constexpr std::size_t kChunk = 1 << 18;
  const auto buf = std::make_unique_for_overwrite<char[]>(kChunk);
  TByteSurveyor surveyor;
  // Stops early once further bytes cannot change the result.
  for (long n; !surveyor.Settled() && (n = ReadSome(fd, buf.get(), kChunk)) > 0;)
    surveyor.Add(std::string_view(buf.get(), static_cast<std::size_t>(n)));
  ::close(fd);
  return surveyor.Result();
}

std::string DescribeCharset(const TFileCharset& cs, const TByteSurvey& survey) {
  TCharset readAs = cs.Charset;
  if (readAs != TCharset::Utf8 && readAs != TCharset::Utf16) {
    // Follows the same preference as TTextDecoder::Text. A file declared ASCII with high bytes
    // that are not valid UTF-8 falls to the next branch and is described as "declared ASCII, read
    // as Windows-1252".
    if (survey.HighBytes && survey.ValidUtf8)
      readAs = TCharset::Utf8;
    else if (readAs == TCharset::Undeclared || readAs == TCharset::Unknown ||
             readAs == TCharset::Ascii)
      readAs = survey.HighBytes ? TCharset::Windows1252 : TCharset::Ascii;
  }
  const std::string name = CharsetName(readAs);
  if (cs.Declared.empty())
    return cs.Utf8Mark || readAs == TCharset::Utf16 ? name : "none declared, read as " + name;
  const std::string declared = UpperAscii(cs.Declared);
  // Compares sets, not spellings: ANSI names Windows-1252, so a file read that way passes on and
  // gives "Windows-1252 (declared ANSI)".
  if (readAs != CharsetFromDeclared(cs.Declared))
    return "declared " + declared + ", read as " + name;
  if (EqualNoCase(declared, name)) return name;
  return name + " (declared " + declared + ")";
}

std::string DescribeCharset(const TFileCharset& cs, const std::string& path) {
  // For these two sets the other overload never looks at the survey, so an empty one will do and
  // the whole file need not be read.
  const bool needsSurvey = cs.Charset != TCharset::Utf8 && cs.Charset != TCharset::Utf16;
  return DescribeCharset(cs, needsSurvey ? SurveyFile(path) : TByteSurvey{});
}

}  // namespace tagmetry
