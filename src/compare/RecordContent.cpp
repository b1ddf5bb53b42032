/*
 * Boils each record down to hashes, so that records can be compared without keeping their lines.
 * StartRecord opens a record, then Line, Whole and Link feed the last entry of the per-record
 * arrays, and the next StartRecord or Finish seals its key. Part adds into a sum that ignores the
 * order of lines, while Whole chains the lines it is given, so order counts there. Names and links
 * lie in two long strings with an end offset per record, which Append shifts when it joins two
 * sets.
 */
#include "RecordContent.h"

#include <algorithm>
#include <cctype>

#include "ValueForms.h"

namespace tagmetry {

namespace {

// In a scratch of the calling thread's: every record's content is folded.
const std::string& Folded(std::string_view text) {
  // The returned reference holds this text only until the next call on the same thread, so a
  // caller that needs it longer must copy it, as DateKey does.
  thread_local TValueForms forms;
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
    // An escape without its closing "@" takes the rest of the text with it. Each pass erases at
    // least the "@#" it found, so the loop ends.
    s.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) continue;
    // The look back is at `out`, where spaces are already gone, so "1637 /38" counts as a dual
    // year but "1637/ 38" does not.
    if (c == '/' && !out.empty() && std::isdigit(static_cast<unsigned char>(out.back())) && i + 1 < s.size() &&
        std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
      // A dual year: the digits after the slash replace the year's last ones.
      std::size_t j = i + 1;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      const std::string later = s.substr(i + 1, j - i - 1);
      std::size_t yearStart = out.size();
      while (yearStart > 0 && std::isdigit(static_cast<unsigned char>(out[yearStart - 1]))) --yearStart;
      const std::size_t yearLength = out.size() - yearStart;
      // With 1637/38 the two digits "38" replace the last two of four and give 1638. More digits
      // after the slash than before it, as in 5/1637, are no dual year, and the slash stays.
      if (later.size() <= yearLength) {
        out.replace(out.size() - later.size(), later.size(), later);
        // The loop's own ++i then lands on the first character after the digits.
        i = j - 1;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

// Bytes from 0x80 up are kept without a test, so letters outside ASCII survive while ASCII spaces,
// slashes and punctuation go: "O'Brien /Smith/" gives "obriensmith".
std::string NameKey(std::string_view name) {
  std::string out;
  for (char c : Folded(name))
    if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) out += c;
  return out;
}

void TRecordContent::StartRecord(std::string_view type, std::string_view value) {
  Close();
  FType.assign(type);
  FKind = FType == "INDI"                      ? TKind::Indi
          : FType == "FAM"                     ? TKind::Fam
          : FType == "SOUR"                    ? TKind::Sour
          : FType == "REPO" || FType == "SUBM" ? TKind::Named
          : FType == "OBJE"                    ? TKind::Obje
          : FType == "NOTE"                    ? TKind::Note
                                               : TKind::Other;
  FSum = 0;
  FOpen = true;
  FHasContent = FHasName = false;
  // Each end starts where the previous record's stopped, so a record that gets no name or link has
  // an empty slice.
  FNameEnds.push_back(FNames.size());
  FLinkEnds.push_back(FLinks.size());
  FLinkCounts.push_back(FLinkPlaces.size());
  FKeys.push_back(0);
  FWholes.push_back(ValueHash(value, ValueHash(FType)) | 1);
  // A note's text stands on its level-0 line, and Wants turns down all lines below it, so the
  // content is taken here, after the resets above.
  if (!value.empty() && FKind == TKind::Note) {
    Part("NOTE", Folded(value));
    SetName(value.substr(0, 60), false);
  }
}

bool TRecordContent::Wants(const std::string* tags, int level) const {
  if (!FOpen || level < 1 || level > 2) return false;
  const std::string& tag = tags[level];
  switch (FKind) {
    case TKind::Indi:
      // FHasName lets only the first NAME count, so further names leave the key alone. A DATE is
      // judged by its parent in tags[1]: below BIRT it is wanted, below RESI it is not.
      return level == 1 ? (tag == "NAME" && !FHasName) || tag == "SEX" : tag == "DATE" && IsEvent(tags[1]);
    case TKind::Fam:
      return level == 2 && tag == "DATE" && tags[1] == "MARR";
    case TKind::Sour: return level == 1 && (tag == "TITL" || tag == "AUTH");
    case TKind::Named: return level == 1 && tag == "NAME";
    case TKind::Obje: return tag == "FILE";
    case TKind::Note: return false;
    case TKind::Other: return true;
  }
  return false;
}

// Appends to FNames and moves the last record's end, so it works only for the newest record. The
// first call wins, even with an empty name. "Albert  /Smith/ " with slashes dropped becomes
// "Albert Smith".
void TRecordContent::SetName(std::string_view name, bool dropSlashes) {
  if (FHasName) return;
  FHasName = true;
  // Shown between other words: a single space where the slashes or the
  // file left several, none at the ends.
  const std::size_t start = FNames.size();
  for (char c : name) {
    // The slashes around a surname part it from the given names.
    if (c == ' ' || c == '\t' || (dropSlashes && c == '/')) {
      if (FNames.size() > start && FNames.back() != ' ') FNames += ' ';
    } else {
      FNames += c;
    }
  }
  // Runs of blanks were already cut to one space, so one pop is enough.
  if (FNames.size() > start && FNames.back() == ' ') FNames.pop_back();
  FNameEnds[FNameEnds.size() - 1] = FNames.size();
}

void TRecordContent::Line(const std::string* tags, int level, std::string_view value) {
  if (!Wants(tags, level)) return;
  const std::string& tag = tags[level];
  switch (FKind) {
    case TKind::Indi:
      if (level == 1 && tag == "NAME") {
        SetName(value, true);
        Part("NAME", NameKey(value));
      } else if (level == 1) {
        Part("SEX", Folded(value));
      } else {
        // Keyed by the event's tag, so the same date as a birth and as a burial makes two
        // different parts.
        Part(tags[1], DateKey(value));
      }
      break;
    case TKind::Fam: Part("MARR", DateKey(value)); break;
    case TKind::Sour:
      if (tag == "TITL") SetName(value, true);
      Part(tag, NameKey(value));
      break;
    case TKind::Named:
      SetName(value, true);
      Part(tag, NameKey(value));
      break;
    case TKind::Obje:
      SetName(value, true);
      Part(tag, Folded(value));
      break;
    case TKind::Note: break;
    case TKind::Other:
      // A value such as "@N1@" is a link, and its label may change from program to program, so it
      // stays out of the key.
      if (!value.empty() && !(value.size() >= 3 && value.front() == '@' && value.back() == '@'))
        Part(tag, Folded(value));
      break;
  }
}

namespace {

std::uint64_t PlaceStep(std::uint64_t h, char c) {
  return (h ^ static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)))) * 1099511628211ull;
}

}  // namespace

// Must step through the characters just as Link does, which puts "." between the tags: a link at
// SOUR below BIRT has the place PlaceOf("BIRT.SOUR").
std::uint64_t TRecordContent::PlaceOf(std::string_view path) {
  std::uint64_t h = kValueHashStart;
  for (char c : path) h = PlaceStep(h, c);
  return h;
}

// Each line is mixed into the result of the lines before it, so the same lines in another order
// lead to another key, unlike the sum that Part keeps.
void TRecordContent::Whole(int level, std::string_view tag, std::uint64_t value) {
  if (!FOpen) return;
  std::uint64_t h = FWholes[FWholes.size() - 1] ^ static_cast<std::uint64_t>(level);
  for (char c : tag) h = PlaceStep(h, c);
  h = (h ^ value) * 0x9E3779B97F4A7C15ull;
  FWholes[FWholes.size() - 1] = (h ^ (h >> 29)) | 1;
}

void TRecordContent::Link(const std::string* tags, int level, std::string_view value) {
  if (!FOpen || level < 1 || value.size() < 3 || value.front() != '@' || value.back() != '@') return;
  std::uint64_t place = kValueHashStart;
  for (int l = 1; l <= level; ++l) {
    if (l > 1) place = PlaceStep(place, '.');
    for (char c : tags[l]) place = PlaceStep(place, c);
  }
  for (char c : value.substr(1, value.size() - 2))
    FLinks += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // EachLink goes from one line break to the next and takes one entry of FLinkPlaces for each, so
  // a link must add exactly one of both.
  FLinks += '\n';
  FLinkEnds[FLinkEnds.size() - 1] = FLinks.size();
  FLinkPlaces.push_back(place);
  FLinkCounts[FLinkCounts.size() - 1] = FLinkPlaces.size();
}

void TRecordContent::Part(std::string_view what, std::string_view key) {
  // The hash of "what=key", mixed before summing, so parts that differ do
  // not cancel out.
  std::uint64_t h = ValueHash(key, ValueHash("=", ValueHash(what))) + 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  // Unsigned addition wraps and ignores order, so a record with its lines rearranged keeps its
  // key. Two equal parts add up, where an xor would cancel them.
  FSum += h ^ (h >> 31);
  FHasContent = true;
}

// A second call does nothing, so StartRecord and Finish can both call it. A record without parts
// keeps the 0 that StartRecord pushed.
void TRecordContent::Close() {
  if (!FOpen) return;
  FOpen = false;
  if (FHasContent) FKeys[FKeys.size() - 1] = (ValueHash(FType) ^ FSum) | 1;  // never 0, which means no content
}

void TRecordContent::Finish() { Close(); }

void TRecordContent::Append(TRecordContent& part) {
  part.Finish();
  Finish();
  if (FKeys.size() == 0) {
    *this = std::move(part);
    // The move leaves `part` in no promised state, so it is set back to empty, as at the end of
    // the longer way below.
    part = TRecordContent();
    return;
  }
  // Taken before anything is appended, because the ends in `part` count from its own start. If
  // FNames holds 100 bytes here, a name ending at 12 there ends at 112 afterwards.
  const std::uint64_t names = FNames.size(), links = FLinks.size(), places = FLinkPlaces.size();
  for (std::size_t r = 0; r < part.FKeys.size(); ++r) {
    FKeys.push_back(part.FKeys[r]);
    FWholes.push_back(part.FWholes[r]);
    FNameEnds.push_back(names + part.FNameEnds[r]);
    FLinkEnds.push_back(links + part.FLinkEnds[r]);
    FLinkCounts.push_back(places + part.FLinkCounts[r]);
  }
  for (std::size_t l = 0; l < part.FLinkPlaces.size(); ++l) FLinkPlaces.push_back(part.FLinkPlaces[l]);
  FNames += part.FNames;
  FLinks += part.FLinks;
  part = TRecordContent();
}

void TRecordContent::Shrink() {
  for (auto* a : {&FKeys, &FWholes, &FNameEnds, &FLinkEnds, &FLinkCounts, &FLinkPlaces}) a->shrink_to_fit();
  FNames.shrink_to_fit();
  FLinks.shrink_to_fit();
}

// Entry `i` runs from the end of the one before it to its own end. With the text "Ann LeeBob" and
// the ends 7 and 10, entry 1 is "Bob". `i` must be below the number of ends.
std::string_view TRecordContent::Slice(const std::string& text, const TGrowArray<std::uint64_t>& ends,
                                       std::size_t i) {
  const std::size_t begin = i == 0 ? 0 : ends[i - 1];
  return std::string_view(text).substr(begin, ends[i] - begin);
}

std::string TRecordContent::Name(std::size_t record) const { return std::string(Slice(FNames, FNameEnds, record)); }

// Only links directly below the record match, since a deeper HUSB is hashed together with the tags
// above it. Labels come in file order, repeats included.
std::vector<std::string> TRecordContent::Links(std::size_t record) const {
  static const std::uint64_t husb = PlaceOf("HUSB"), wife = PlaceOf("WIFE"), chil = PlaceOf("CHIL");
  std::vector<std::string> links;
  EachLink(record, [&](std::uint64_t place, std::string_view label) {
    if (place == husb || place == wife || place == chil) links.emplace_back(label);
  });
  return links;
}

}  // namespace tagmetry
