// Conversions between the core's byte texts and paths and Qt's strings.
#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "ByteText.h"

namespace tagmetry {

inline QString Display(std::string_view bytes) { return QString::fromUtf8(ToDisplayText(bytes)); }

inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
inline QString FromLocalPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace tagmetry
