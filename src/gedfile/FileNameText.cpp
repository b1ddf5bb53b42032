#include "FileNameText.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdio>

#include "ByteText.h"

namespace tagmetry {

namespace {

void AppendEscape(std::string& out, unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  out += buf;
}

// The UTF-8 text with its control bytes escaped.
std::string WithoutControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) AppendEscape(out, c);
    else out += ch;
  }
  return out;
}

// Bytes of the well-formed UTF-8 sequence at the start of `s`; 0 when there is none.
std::size_t Utf8Sequence(std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return 1;
  const std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  return len && len <= s.size() && IsValidUtf8(s.substr(0, len)) ? len : 0;
}

std::string FromUtf8(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  while (!name.empty()) {
    const std::size_t len = Utf8Sequence(name);
    if (len == 0) {
      AppendEscape(out, static_cast<unsigned char>(name[0]));
      name.remove_prefix(1);
    } else {
      out.append(name.substr(0, len));
      name.remove_prefix(len);
    }
  }
  return out;
}

// Through iconv, one byte escaped wherever the conversion stops.
std::string Converted(std::string_view name, iconv_t cd) {
  std::string out;
  std::string buffer(name.size() * 4 + 16, '\0');
  while (!name.empty()) {
    char* in = const_cast<char*>(name.data());
    std::size_t inLeft = name.size();
    char* to = buffer.data();
    std::size_t toLeft = buffer.size();
    const std::size_t r = ::iconv(cd, &in, &inLeft, &to, &toLeft);
    const int e = errno;
    out.append(buffer.data(), static_cast<std::size_t>(to - buffer.data()));
    name.remove_prefix(name.size() - inLeft);
    if (r != static_cast<std::size_t>(-1)) break;
    if (e == E2BIG) continue;
    // Undecodable or cut short: escape the byte it stopped at and go on afresh.
    AppendEscape(out, static_cast<unsigned char>(name[0]));
    name.remove_prefix(1);
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // A stateful set may owe a closing sequence.
  char* to = buffer.data();
  std::size_t toLeft = buffer.size();
  ::iconv(cd, nullptr, nullptr, &to, &toLeft);
  out.append(buffer.data(), static_cast<std::size_t>(to - buffer.data()));
  return out;
}

bool IsUtf8Name(const std::string& charset) {
  return charset.empty() || EqualNoCase(charset, "UTF-8") || EqualNoCase(charset, "UTF8") ||
         EqualNoCase(charset, "ANSI_X3.4-1968") || EqualNoCase(charset, "ASCII") ||
         EqualNoCase(charset, "US-ASCII");
}

const std::string& LocaleCharset() {
  static const std::string charset = [] {
    std::string name;
    if (const locale_t loc = ::newlocale(LC_CTYPE_MASK, "", locale_t{})) {
      name = ::nl_langinfo_l(CODESET, loc);
      ::freelocale(loc);
    }
    return name;
  }();
  return charset;
}

}  // namespace

std::string FileNameText(std::string_view name, const std::string& charset) {
  if (IsUtf8Name(charset)) return WithoutControls(FromUtf8(name));
  const iconv_t cd = ::iconv_open("UTF-8", charset.c_str());
  // A set iconv does not know: the bytes as UTF-8, the rest escaped.
  if (cd == reinterpret_cast<iconv_t>(-1)) return WithoutControls(FromUtf8(name));
  std::string text = Converted(name, cd);
  ::iconv_close(cd);
  return WithoutControls(text);
}

std::string FileNameText(std::string_view name) { return FileNameText(name, LocaleCharset()); }

}  // namespace tagmetry
