#include "RecordContent.h"

#include <algorithm>
#include <cctype>

#include "ValueForms.h"

namespace tagmetry {

namespace {

std::string Folded(std::string_view text) {
  TValueForms forms;
  MakeValueForms(text, forms);
  return forms.Folded;
}

bool IsEvent(const std::string& tag) {
  return tag == "BIRT" || tag == "DEAT" || tag == "CHR" || tag == "BAPM" || tag == "BURI";
}

}  // namespace

std::string DateKey(std::string_view date) {
  std::string s = Folded(date);
  // Calendar escapes.
  for (std::size_t at = s.find("@#"); at != std::string::npos; at = s.find("@#")) {
    const std::size_t end = s.find('@', at + 2);
    s.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) continue;
    if (c == '/' && !out.empty() && std::isdigit(static_cast<unsigned char>(out.back())) && i + 1 < s.size() &&
        std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
      // A dual year: the digits after the slash replace the year's last ones.
      std::size_t j = i + 1;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      const std::string later = s.substr(i + 1, j - i - 1);
      std::size_t yearStart = out.size();
      while (yearStart > 0 && std::isdigit(static_cast<unsigned char>(out[yearStart - 1]))) --yearStart;
      const std::size_t yearLength = out.size() - yearStart;
      if (later.size() <= yearLength) {
        out.replace(out.size() - later.size(), later.size(), later);
        i = j - 1;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

std::string NameKey(std::string_view name) {
  std::string out;
  for (char c : Folded(name))
    if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) out += c;
  return out;
}

void TRecordContent::StartRecord(std::string_view type, std::string_view value) {
  Close();
  TRecord r;
  r.Type.assign(type);
  if (!value.empty() && r.Type == "NOTE") {
    Part(r, "NOTE", Folded(value));
    r.Name = std::string(value.substr(0, 60));
    r.HasName = true;
  }
  FRecords.push_back(std::move(r));
}

void TRecordContent::Line(const std::string* tags, int level, std::string_view value) {
  if (FRecords.empty() || level < 1) return;
  TRecord& r = FRecords.back();
  const std::string& tag = tags[level];
  const auto part = [&](const std::string& what, std::string key, bool name) {
    if (name && !r.HasName) {
      r.Name.assign(value);
      r.Name.erase(std::remove(r.Name.begin(), r.Name.end(), '/'), r.Name.end());
      r.HasName = true;
    }
    Part(r, what, key);
  };
  if (r.Type == "INDI") {
    if (level == 1 && tag == "NAME" && !r.HasName) part("NAME", NameKey(value), true);
    else if (level == 1 && tag == "SEX") part("SEX", Folded(value), false);
    else if (level == 2 && tag == "DATE" && IsEvent(tags[1])) part(tags[1], DateKey(value), false);
  } else if (r.Type == "FAM") {
    if (level == 1 && (tag == "HUSB" || tag == "WIFE" || tag == "CHIL") && value.size() >= 3 &&
        value.front() == '@' && value.back() == '@') {
      std::string label(value.substr(1, value.size() - 2));
      for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      r.Links.push_back(std::move(label));
    } else if (level == 2 && tag == "DATE" && tags[1] == "MARR") {
      part("MARR", DateKey(value), false);
    }
  } else if (r.Type == "SOUR") {
    if (level == 1 && (tag == "TITL" || tag == "AUTH")) part(tag, NameKey(value), tag == "TITL");
  } else if (r.Type == "REPO" || r.Type == "SUBM") {
    if (level == 1 && tag == "NAME") part(tag, NameKey(value), true);
  } else if (r.Type == "OBJE") {
    if ((level == 1 || level == 2) && tag == "FILE") part(tag, Folded(value), true);
  } else if (r.Type == "NOTE") {
    // The note's text is on its level-0 line.
  } else if (!value.empty() && !(value.size() >= 3 && value.front() == '@' && value.back() == '@')) {
    part(tag, Folded(value), false);
  }
}

void TRecordContent::Part(TRecord& r, std::string_view what, std::string_view key) {
  std::string part(what);
  part += '=';
  part += key;
  // Mixed before summing, so parts that differ do not cancel out.
  std::uint64_t h = ValueHash(part) + 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  r.Sum += h ^ (h >> 31);
  r.Key = 1;  // has content; made final in Close
}

void TRecordContent::Close() {
  if (FRecords.empty()) return;
  TRecord& r = FRecords.back();
  if (r.Key == 0) return;
  r.Key = (ValueHash(r.Type) ^ r.Sum) | 1;  // never 0, which means no content
}

void TRecordContent::Finish() { Close(); }

}  // namespace tagmetry
