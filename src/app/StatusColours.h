// The colour a conformance status is shown in: none for what every program
// understands, blue for a program's own tags, red for what breaks.
#pragma once

#include <QColor>
#include <QVariant>

#include "Conformance.h"

namespace tagmetry {

inline QVariant StatusColour(TLineStatus s) {
  switch (s) {
    case TLineStatus::Standard:
    case TLineStatus::Continuation: return QVariant();
    case TLineStatus::Extension:
    case TLineStatus::UndocumentedExtension: return QColor(0x1f, 0x5f, 0xbf);
    case TLineStatus::ExtensionDefined: return QColor(0x8a, 0x3a, 0xb9);
    case TLineStatus::Misplaced:
    case TLineStatus::Undefined:
    case TLineStatus::Unresolved: return QColor(0xc0, 0x39, 0x2b);
  }
  return QVariant();
}

}  // namespace tagmetry
