/*
 * Turns one statistics entry into the text of a cell, chosen by column number. Numbers share one
 * comma grouping, and a cell that asks for a look ends in kMark, which HasMark recognises from the
 * text alone.
 */
#include "ColumnText.h"

namespace tagmetry {

std::string IntWithCommas(std::int64_t value, int fromDigits) {
  std::string s = std::to_string(value);
  const std::ptrdiff_t sign = value < 0 ? 1 : 0;
  const auto end = static_cast<std::ptrdiff_t>(s.size());
  // The minus sign is no digit: -1234 has four and stays as it is by default. Stopping short of
  // the sign keeps -123456 from becoming -,123,456.
  if (end - sign >= fromDigits) {
    // From the right, each insertion leaves the positions still to come in place.
    for (std::ptrdiff_t p = end - 3; p > sign; p -= 3) s.insert(static_cast<std::size_t>(p), 1, ',');
  }
  return s;
}

bool HasMark(std::string_view cell) {
  return cell.size() >= kMark.size() && cell.substr(cell.size() - kMark.size()) == kMark;
}

namespace {

std::string Range(std::int64_t lo, std::int64_t hi) {
  return IntWithCommas(lo) + "-" + IntWithCommas(hi);
}

std::string SizeText(const TStats& e) {
  return e.MinSize < e.MaxSize ? Range(e.MinSize, e.MaxSize) : IntWithCommas(e.MaxSize);
}

std::string Indented(const TStats& e) {
  // The level is checked before the cast, as a negative one would become a huge unsigned width.
  return std::string(static_cast<std::size_t>(e.Level > 0 ? 4 * e.Level : 0), ' ').append(e.Tag());
}

}  // namespace

std::string ColumnText(const TStats& e, int column) {
  std::string s;
  switch (column) {
    case 0:
      s = Indented(e);
      if (e.Level > 2) s += kMark;
      break;
    case 1:
      s = std::string(1, e.Flag);
      break;
    case 2:
      if (e.Level > 0) {
        s = Range(e.MinOccur, e.MaxOccur);
        if (e.Level >= 2 && e.MaxOccur > 1) s += kMark;
      }
      break;
    case 3:
      s = IntWithCommas(e.Count);
      break;
    case 4:
      // An entry with no bytes gets an empty cell, not a 0.
      if (e.TotalSize > 0) {
        s = SizeText(e);
        if (e.MaxSize > 4096) s += kMark;
      }
      break;
    case 5:
      if (e.TotalSize > 0) s = IntWithCommas(e.TotalSize);
      break;
    case 6:
      if (e.TotalSize > 0) s = SizeText(e);
      break;
    case 7:
      s = Indented(e);
      break;
    default:
      break;
  }
  return s;
}

}  // namespace tagmetry
