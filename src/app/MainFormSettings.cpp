// The start folders the file dialogs remember in the settings file.
#include "MainForm.h"
#include "Settings.h"
#include "WindowText.h"

namespace tagmetry {

QString TMainForm::StartFolder(const char* key, const QString& fallback) {
  try {
    const TIniFile ini(FIniPath);
    if (auto v = ini.Read(kStartFolderSection, key)) return FromLocalPath(*v);
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
  return fallback;
}

void TMainForm::StoreStartFolder(const char* key, const QString& filePath) {
  try {
    TIniFile ini(FIniPath);
    ini.WriteString(kStartFolderSection, key, FolderOf(LocalPath(filePath)));
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

}  // namespace tagmetry
