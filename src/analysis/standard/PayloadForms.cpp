/*
 * Checks whether a line's value has the form its type calls for, by the rules of 7.0 or of 5.x.
 * CheckValue picks a checker by the type's form and turns its verdict into a null pointer or a
 * short message. Date values first go through a quick pass over the bytes that knows the common
 * spellings; what it turns down is read again by TWords, which splits off words, and TDateReader,
 * which takes dates from them. A quick refusal is therefore no verdict, while a quick acceptance
 * is final. No state outlives a call.
 */
#include "PayloadForms.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "ByteText.h"

namespace tagmetry::standard {

namespace {

// Reads a value word by word; 5.x compares its words without regard to case.
class TWords {
 public:
  TWords(std::string_view text, bool fold) : FText(text), FFold(fold) {}
  bool AtEnd() const { return FText.empty(); }
  // With no space left, find gives npos and substr returns the whole rest; a 7.0 text that starts
  // with a space gives an empty word.
  std::string_view Peek() const { return FText.substr(0, FText.find(' ')); }
  std::string_view Take() {
    const std::string_view w = Peek();
    FText.remove_prefix(w.size());
    // One space between words in 7.0; 5.x files often hold more.
    if (!FText.empty()) {
      // With folding off, a second space or one at the very end is remembered as an error, and
      // reading goes on.
      FText.remove_prefix(1);
      if (FFold)
        while (!FText.empty() && FText.front() == ' ') FText.remove_prefix(1);
      else if (FText.empty() || FText.front() == ' ')
        FBad = true;
    }
    return w;
  }
  bool Is(std::string_view word) const { return Same(Peek(), word); }
  bool TakeIf(std::string_view word) {
    if (!Is(word)) return false;
    Take();
    return true;
  }
  // `b` is upper case, as every keyword and month here is.
  bool Same(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    if (!FFold) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (AsciiUpper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    return true;
  }
  std::string_view Rest() const { return FText; }
  bool Bad() const { return FBad; }

 private:
  std::string_view FText;
  bool FFold;
  bool FBad = false;
};

bool Digits(std::string_view s, std::size_t most = 0) {
  if (s.empty() || (most && s.size() > most)) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Needs digits only and few of them, as nothing here stops an overflow; the callers check for at
// most two first.
int Number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// An underscore and at least one letter, digit or underscore, so "_" alone fails. The cast matters
// because isalnum takes no negative values other than EOF.
bool ExtensionTag(std::string_view s) {
  if (s.size() < 2 || s[0] != '_') return false;
  for (char c : s.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Upper case, as TWords::Same folds only its first argument. GregorianMonth repeats these names
// and has to agree with them.
constexpr std::string_view kGregorian[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::string_view kFrench[] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                                        "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
constexpr std::string_view kHebrew[] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                        "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};

// Picks the list of month names; Other has none, so there a word passes as a month unless it is
// all digits.
enum class TCalendar { Gregorian, Julian, French, Hebrew, Other };

// Reads dates off the caller's words and leaves them at what follows, so two Date calls around a
// TakeIf("AND") read both ends of a range. The callers check that nothing is left over.
class TDateReader {
 public:
  TDateReader(TWords& w, bool seven) : W(w), FSeven(seven) {}

  // [calendar] [[day] month] year [epoch]
  bool Date() {
    TCalendar cal = TCalendar::Gregorian;
    if (FSeven) {
      if (W.TakeIf("GREGORIAN")) cal = TCalendar::Gregorian;
      else if (W.TakeIf("JULIAN")) cal = TCalendar::Julian;
      else if (W.TakeIf("FRENCH_R")) cal = TCalendar::French;
      else if (W.TakeIf("HEBREW")) cal = TCalendar::Hebrew;
      else if (ExtensionTag(W.Peek())) { W.Take(); cal = TCalendar::Other; }
    } else if (W.Peek().starts_with("@#")) {
      // "@#DFRENCH R@" holds a space: the escape is read up to its closing "@".
      std::string_view rest = W.Rest();
      const std::size_t end = rest.find('@', 2);
      if (end == std::string_view::npos) return false;
      // The loop below drops whole words until no more than the text after the escape is left. For
      // "@#DFRENCH R@ 3 VEND 2" that is 9 bytes: one Take leaves 11, the next 8.
      const std::string_view esc = rest.substr(0, end + 1);
      if (W.Same(esc, "@#DGREGORIAN@")) cal = TCalendar::Gregorian;
      else if (W.Same(esc, "@#DJULIAN@")) cal = TCalendar::Julian;
      else if (W.Same(esc, "@#DFRENCH R@")) cal = TCalendar::French;
      else if (W.Same(esc, "@#DHEBREW@")) cal = TCalendar::Hebrew;
      else if (W.Same(esc, "@#DROMAN@") || W.Same(esc, "@#DUNKNOWN@")) cal = TCalendar::Other;
      else return false;
      while (!W.AtEnd() && W.Rest().size() > rest.size() - end - 1) W.Take();
    }
    std::string_view first = W.Take();
    if (first.empty()) return false;
    // Digits are a day only when a month follows; otherwise they stay as the year, so "12" alone
    // is the year 12.
    if (Digits(first, 2) && Month(W.Peek(), cal)) {
      const int day = Number(first);
      if (day < 1 || day > 31) return false;
      first = W.Take();
    }
    if (Month(first, cal)) first = W.Take();
    if (!Year(first, cal)) return false;
    if (FSeven) {
      if (W.Is("BCE") || ExtensionTag(W.Peek())) W.Take();
    } else if (W.Is("B.C.") || W.Is("BC") || W.Is("BCE")) {
      W.Take();
    }
    return true;
  }

 private:
  bool Month(std::string_view m, TCalendar cal) const {
    if (m.empty()) return false;
    if (FSeven && ExtensionTag(m)) return true;
    auto in = [&](const auto& list) {
      for (std::string_view known : list)
        if (W.Same(m, known)) return true;
      return false;
    };
    switch (cal) {
      case TCalendar::Gregorian:
      case TCalendar::Julian: return in(kGregorian);
      case TCalendar::French: return in(kFrench);
      case TCalendar::Hebrew: return in(kHebrew);
      case TCalendar::Other: return !Digits(m);
    }
    return false;
  }
  bool Year(std::string_view y, TCalendar cal) const {
    if (Digits(y)) return FSeven || y.size() <= 4;
    // 5.x Gregorian dual years: 1699/00.
    const std::size_t slash = y.find('/');
    // For "1699/00" the slash is at 4, and 7 - 4 = 3 demands exactly two digits after it.
    return !FSeven && cal == TCalendar::Gregorian && slash != std::string_view::npos &&
           Digits(y.substr(0, slash), 4) && Digits(y.substr(slash + 1), 2) && y.size() - slash == 3;
  }

  TWords& W;
  bool FSeven;
};

// Both tests count: Take on "1808 " in 7.0 reaches the end but has marked the stray space as bad.
bool Ended(const TWords& w) { return w.AtEnd() && !w.Bad(); }

// One comparison covers both limits, as a byte below '0' wraps round: '/' gives -1, which becomes
// 255.
bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Packs three bytes into one number, the first highest, so "JAN" is 0x4A414E; being constexpr it
// can serve as a case label. `p` must have three readable bytes.
constexpr std::uint32_t Key3(const char* p) {
  return std::uint32_t{static_cast<unsigned char>(p[0])} << 16 | std::uint32_t{static_cast<unsigned char>(p[1])} << 8 |
         static_cast<unsigned char>(p[2]);
}

// A Gregorian month as written in upper case, the three bytes at `p`.
bool GregorianMonth(const char* p) {
  switch (Key3(p)) {
    case Key3("JAN"): case Key3("FEB"): case Key3("MAR"): case Key3("APR"):
    case Key3("MAY"): case Key3("JUN"): case Key3("JUL"): case Key3("AUG"):
    case Key3("SEP"): case Key3("OCT"): case Key3("NOV"): case Key3("DEC"):
      return true;
    default:
      return false;
  }
}

// What a date of the common shape held.
struct TQuickDate {
  bool Day = false;
};

// The common "1 FEB 1808", "FEB 1808" or "1808" from `p`, in upper case with
// single spaces: where it ends (the end or a space), or null when the date is
// not of that shape and is left to the general reader.
const char* QuickDatePart(const char* p, const char* end, bool seven, TQuickDate& got) {
  if (p == end) return nullptr;
  const char* q = p;
  while (q != end && IsDigit(*q)) ++q;
  if (q == p) {
    if (end - p < 5 || !GregorianMonth(p) || p[3] != ' ') return nullptr;
    p += 4;
  } else if (q - p <= 2 && end - q >= 6 && q[0] == ' ' && GregorianMonth(q + 1) && q[4] == ' ') {
    // For "1 FEB 1808" q is at 1, the day is 1 and p moves to 1 + 5 = 6, the first digit of the
    // year.
    const int day = q - p == 1 ? p[0] - '0' : (p[0] - '0') * 10 + (p[1] - '0');
    if (day < 1 || day > 31) return nullptr;
    got.Day = true;
    p = q + 5;
  }  // else the digits are the year itself
  q = p;
  while (q != end && IsDigit(*q)) ++q;
  // A year needs a digit, and in 5.x has four at most. "1699/00" stops at the slash and so goes to
  // the general reader.
  if (q == p || (!seven && q - p > 4) || (q != end && *q != ' ')) return nullptr;
  return q;
}

// The common dates in one pass: a date of the common shape, alone or after
// ABT, CAL, EST, BEF or AFT, and BET ... AND ..., FROM ... [TO ...], TO ....
// False leaves the value to the general reader.
bool QuickDateValue(std::string_view value, bool seven) {
  const char* p = value.data();
  const char* const end = p + value.size();
  TQuickDate got;
  // Moves p past one date. On failure p becomes null, so nothing may read it afterwards; the &&
  // chains below stop at once.
  auto date = [&] { return (p = QuickDatePart(p, end, seven, got)) != nullptr; };
  // `word` and a space follow: past them.
  auto skip = [&](std::string_view word) {
    if (static_cast<std::size_t>(end - p) <= word.size() || p[word.size()] != ' ') return false;
    for (std::size_t i = 0; i < word.size(); ++i)
      if (p[i] != word[i]) return false;
    p += word.size() + 1;
    return true;
  };
  if (value.size() > 4 && value[3] == ' ') {
    switch (Key3(p)) {
      case Key3("ABT"): case Key3("CAL"): case Key3("EST"): case Key3("BEF"): case Key3("AFT"):
        p += 4;
        return date() && p == end;
      case Key3("BET"):
        p += 4;
        // For "BET 1808 AND 1810" p goes from 4 to 8, over the space to 9, past AND to 13 and to
        // the end at 17.
        return date() && p != end && *p++ == ' ' && skip("AND") && date() && p == end;
      default:
        break;
    }
  }
  if (value.size() > 5 && p[0] == 'F' && skip("FROM"))
    return date() && (p == end || (*p++ == ' ' && skip("TO") && date() && p == end));
  if (value.size() > 3 && p[0] == 'T' && skip("TO")) return date() && p == end;
  return date() && p == end;
}

bool IsDateExact(std::string_view value, bool seven) {
  if (QuickDate(value, seven, true)) return true;
  TWords w(value, !seven);
  // A missing word comes back empty, which Digits refuses. The declarations run from left to
  // right, so the order here is the order in the value.
  const std::string_view day = w.Take(), month = w.Take(), year = w.Take();
  if (!Digits(day, 2) || Number(day) < 1 || Number(day) > 31 || !Digits(year)) return false;
  bool known = false;
  for (std::string_view m : kGregorian) known = known || w.Same(month, m);
  return known && Ended(w);
}

bool IsPeriod(TWords& w, bool seven) {
  TDateReader d(w, seven);
  if (w.TakeIf("FROM")) {
    if (!d.Date()) return false;
    if (w.TakeIf("TO") && !d.Date()) return false;
    return Ended(w);
  }
  return w.TakeIf("TO") && d.Date() && Ended(w);
}

bool IsDateValue(std::string_view value, bool seven) {
  if (value.empty()) return seven;
  if (QuickDateValue(value, seven)) return true;
  // A phrase alone: "(about the time of the war)".
  if (!seven && value.front() == '(' && value.back() == ')') return true;
  TWords w(value, !seven);
  TDateReader d(w, seven);
  // Most dates begin with a day or a year: no keyword to look for.
  if (value.front() >= '0' && value.front() <= '9') return d.Date() && Ended(w);
  // Only looked at, not taken: IsPeriod takes the keyword itself.
  if (w.Is("FROM") || w.Is("TO")) return IsPeriod(w, seven);
  if (w.TakeIf("BEF") || w.TakeIf("AFT")) return d.Date() && Ended(w);
  if (w.TakeIf("BET")) return d.Date() && w.TakeIf("AND") && d.Date() && Ended(w);
  if (w.TakeIf("ABT") || w.TakeIf("CAL") || w.TakeIf("EST")) return d.Date() && Ended(w);
  if (!seven && w.TakeIf("INT")) {
    if (!d.Date()) return false;
    const std::string_view rest = w.Rest();
    return rest.empty() || (rest.front() == '(' && rest.back() == ')');
  }
  return d.Date() && Ended(w);
}

bool IsAge(std::string_view value, bool seven) {
  if (value.empty()) return seven;
  TWords w(value, !seven);
  if (!seven && (w.Is("CHILD") || w.Is("INFANT") || w.Is("STILLBORN"))) {
    w.Take();
    return Ended(w);
  }
  std::string_view rest = value;
  if (rest.front() == '<' || rest.front() == '>') {
    rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  TWords parts(rest, !seven);
  // Years, months, weeks (7.0), days: each at most once, in that order.
  const std::string_view units = seven ? "ymwd" : "ymd";
  std::size_t next = 0;
  int seen = 0;
  while (!parts.AtEnd()) {
    const std::string_view p = parts.Take();
    if (p.size() < 2 || !Digits(p.substr(0, p.size() - 1))) return false;
    const char unit = static_cast<char>(seven ? p.back() : std::tolower(static_cast<unsigned char>(p.back())));
    // Searching from `next` keeps the order and bars repeats: in "3y 2m" y is found at 0 and m at
    // 1, while in "2m 3y" the search for y starts at 2 and fails.
    const std::size_t at = units.find(unit, next);
    if (at == std::string_view::npos) return false;
    next = at + 1;
    ++seen;
  }
  // "<" alone gets here with no unit read, hence the count.
  return seen > 0 && !parts.Bad();
}

bool IsTime(std::string_view value, bool seven) {
  if (seven && !value.empty() && value.back() == 'Z') value.remove_suffix(1);
  const std::size_t c1 = value.find(':');
  if (c1 == std::string_view::npos) return false;
  const std::string_view h = value.substr(0, c1);
  std::string_view rest = value.substr(c1 + 1);
  // Hours may have one digit, minutes and seconds need two: "9:05" passes and "9:5" does not. The
  // seconds are optional.
  if (!Digits(h, 2) || Number(h) > 23) return false;
  const std::size_t c2 = rest.find(':');
  const std::string_view m = rest.substr(0, c2);
  if (!Digits(m) || m.size() != 2 || Number(m) > 59) return false;
  if (c2 == std::string_view::npos) return true;
  rest = rest.substr(c2 + 1);
  const std::size_t dot = rest.find('.');
  const std::string_view s = rest.substr(0, dot);
  if (!Digits(s) || s.size() != 2 || Number(s) > 59) return false;
  return dot == std::string_view::npos || Digits(rest.substr(dot + 1));
}

bool InEnum(const TVersion& v, const TType& type, std::string_view value) {
  return InSet(v, type.Set, value) || (!v.FoldValues && ExtensionTag(value));
}

bool IsEnumList(const TVersion& v, const TType& type, std::string_view value) {
  for (;;) {
    const std::size_t comma = value.find(',');
    std::string_view item = value.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!InEnum(v, type, item)) return false;
    if (comma == std::string_view::npos) return true;
    value.remove_prefix(comma + 1);
  }
}

bool IsPointer(std::string_view value) {
  // The first "@" after the opening one must be the last byte, so "@I1@" passes and "@A@B@" does
  // not. This is the form alone; whether the record exists is not looked up.
  return value.size() >= 3 && value.front() == '@' && value.back() == '@' &&
         value.find('@', 1) == value.size() - 1;
}

}  // namespace

bool QuickDate(std::string_view value, bool seven, bool exact) {
  if (!exact) return QuickDateValue(value, seven);
  TQuickDate got;
  const char* end = value.data() + value.size();
  // The day is required and the date must fill the value: "FEB 1808" reaches the end but has no
  // day.
  return QuickDatePart(value.data(), end, seven, got) == end && got.Day;
}

// Returns null when the value fits, otherwise a message; the messages are string literals, so
// callers must not free them.
const char* CheckValue(const TVersion& v, const TType& type, std::string_view value) {
  const bool seven = !v.FoldValues;
  // 5.x files often set values apart by more than one space.
  if (!seven) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  }
  switch (type.Form) {
    case TForm::Text: return nullptr;
    case TForm::None: return value.empty() ? nullptr : "a value where none belongs";
    case TForm::DateValue: return IsDateValue(value, seven) ? nullptr : "not a valid date";
    case TForm::DateExact: return IsDateExact(value, seven) ? nullptr : "not an exact date (day month year)";
    case TForm::DatePeriod: {
      if (value.empty() && seven) return nullptr;
      TWords w(value, !seven);
      return IsPeriod(w, seven) ? nullptr : "not a period (FROM ... TO ...)";
    }
    case TForm::Age: return IsAge(value, seven) ? nullptr : "not an age";
    case TForm::Time: return IsTime(value, seven) ? nullptr : "not a time";
    case TForm::Integer: return Digits(value) ? nullptr : "not a whole number";
    // Y is compared as written, even in 5.x, where date keywords may differ in case.
    case TForm::YNull: return value.empty() || value == "Y" ? nullptr : "neither Y nor empty";
    case TForm::Enum: return InEnum(v, type, value) ? nullptr : "not one of the allowed values";
    case TForm::EnumList: return IsEnumList(v, type, value) ? nullptr : "not a list of the allowed values";
    case TForm::Pointer:
      return IsPointer(value) ? nullptr : "not a pointer to a record";
    case TForm::PointerOrNull:
      return value.empty() || IsPointer(value) ? nullptr : "not a pointer to a record";
  }
  // Reached only if Form holds a value not handled above; such a value is let through.
  return nullptr;
}

}  // namespace tagmetry::standard
