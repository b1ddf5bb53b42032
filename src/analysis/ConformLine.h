// The judging of one line, inlined in the scan's loop: it runs for every
// line of the file, so it touches only the entry's decision and the open
// lines, and leaves the rare cases to calls.
#pragma once

#include "Conformance.h"
#include "ReadGed.h"
#include "standard/PayloadForms.h"

namespace tagmetry {

inline std::uint32_t TConformPart::CountChild(int place, std::uint8_t slot) {
  const auto p = static_cast<std::size_t>(place);
  TChildCount& c = FChildren[p][slot];
  if (c.Stamp != FOpen[p].Stamp) {
    c.Stamp = FOpen[p].Stamp;
    c.Count = 0;
  }
  return ++c.Count;
}

inline void TConformPart::Line(const TReadGed& reader, int level, std::string_view tag, char flag,
                               const TStats& entry) {
  const int place = level + 1;
  if (FRequiredOpen >> place) [[unlikely]]
    CloseFrom(place);
  const std::uint32_t index = entry.Index;
  if (index >= FDecidable) [[unlikely]]
    Grow(index);
  const TOpen& parent = FOpen[level];
  TDecision* d = FDecided + index;
  if (d->ParentKind != parent.Kind) [[unlikely]]
    d = &Decide(index, parent, tag, flag);
  ++d->Lines;
  TOpen& line = FOpen[place];
  line.Kind = d->Kind;
  if (TypeOf(d->Kind) != standard::kNoType) {
    if (++FStamp == 0) [[unlikely]]
      ForgetStamps();
    line.Stamp = FStamp;
    if (d->Counted && CountChild(level, d->Slot) == d->Over) [[unlikely]]
      TooMany(reader, index, d->Over - 1);
    std::uint8_t target = d->Target;
    if (const standard::TType* type = d->Checked)
      if (const char* why = standard::WrongValue(FVersion, *type, reader.Value)) [[unlikely]] {
        BadValue(reader, *type, index, why);
        target = 0;
      }
    // The record a link names is known once every label is: judged then.
    if (flag == 'L') NoteLink(target);
    if (d->Required) {
      line.Entry = index;
      line.Line = reader.LineNo;
      FRequiredOpen |= 1u << place;
    }
    if (d->Schema) [[unlikely]]
      SchemaTag(reader);
  } else {
    if (flag == 'L') NoteLink(0);
    const TLineStatus status = StatusOf(d->Kind);
    if (FRun.KeepBreaks && (status == TLineStatus::Misplaced || status == TLineStatus::Undefined))
      NotAllowed(reader, level, entry, status);
  }
  if (reader.ContLines | reader.ConcLines) [[unlikely]]
    Continuations(reader, line, entry);
}

}  // namespace tagmetry
