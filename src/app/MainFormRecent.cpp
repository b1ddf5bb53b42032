// File > Recent Files: the files analysed last, read from the settings file
// each time the menu opens, so several windows share one list.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "MainForm.h"
#include "RecentFiles.h"
#include "Settings.h"
#include "WindowText.h"

namespace tagmetry {

void TMainForm::BuildRecentMenu() {
  RecentMenu = FileMenu->addMenu(QStringLiteral("Recent Files"));
  RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
  connect(RecentMenu, &QMenu::aboutToShow, this, [this] { Command([this] { FillRecentMenu(); }); });
}

void TMainForm::FillRecentMenu() {
  RecentMenu->clear();
  std::vector<std::string> list;
  try {
    list = ReadRecentFiles(TIniFile(FIniPath));
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const QString path = FromLocalPath(list[i]);
    QString label = path;
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Accelerators 1..9, then 0 for the tenth.
    const QString number = QString::number((i + 1) % 10);
    QAction* a = RecentMenu->addAction(QLatin1Char('&') + number + QLatin1Char(' ') + label);
    a->setData(path);
    // A file that is gone stays listed, greyed, until the list is cleared.
    a->setEnabled(QFileInfo(path).isFile());
    connect(a, &QAction::triggered, this, [this, path] { Command([this, path] { OpenFile(path); }); });
  }
  if (list.empty()) RecentMenu->addAction(QStringLiteral("(empty)"))->setEnabled(false);
  RecentMenu->addSeparator();
  RecentClear = RecentMenu->addAction(QStringLiteral("Clear list"), this,
                                      [this] { Command([this] { ClearRecentFiles(); }); });
  RecentClear->setEnabled(!list.empty());
}

void TMainForm::AddRecentFile(const std::string& path) {
  try {
    TIniFile ini(FIniPath);
    StoreRecentFile(ini, path);
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
}

void TMainForm::ClearRecentFiles() {
  try {
    TIniFile ini(FIniPath);
    WriteRecentFiles(ini, {});
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
}

}  // namespace tagmetry
