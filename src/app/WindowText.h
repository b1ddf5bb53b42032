// Conversions between the core's byte texts and paths and Qt's strings.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "FileNameText.h"
#include "TextDecoder.h"

namespace tagmetry {

// A text of the GEDCOM file, as `text` reads its bytes.
inline QString Display(const TTextDecoder& text, std::string_view bytes) {
  return QString::fromUtf8(text.Text(bytes));
}
// A statistics key, record type or label: tags cut to a number of bytes.
inline QString DisplayPath(const TTextDecoder& text, std::string_view bytes, std::size_t tagBytes) {
  return QString::fromUtf8(text.PathText(bytes, tagBytes));
}

inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
inline QString FromLocalPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
// A path or a file's name as shown: what FromLocalPath would turn into U+FFFD
// (bytes the locale does not decode) stays visible as \xNN, as in the report.
// Not for handing back to the file system.
inline QString ShownPath(const std::string& path) { return QString::fromUtf8(FileNameText(path)); }
inline QString ShownFileName(const std::string& path) {
  return ShownPath(std::filesystem::path(path).filename().string());
}

}  // namespace tagmetry
