// Renders the Compare window for the README: two files compared, one record
// type's tab chosen (or "Records", with its first record side by side), saved
// as a PNG.
//   tagmetry_compare_screenshot FIRST.ged SECOND.ged OUT.png [TAB]
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "CompareRecords.h"
#include "CompareWindow.h"
#include "ScriptedDialogs.h"
#include "MainForm.h"
#include "WindowText.h"

int main(int argc, char** argv) {
  QTemporaryDir settings;
  qputenv("APPDATA", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: tagmetry_compare_screenshot FIRST.ged SECOND.ged OUT.png [TAB]\n");
    return 2;
  }
  QApplication::setApplicationDisplayName(QStringLiteral("Tagmetry"));
  QApplication::setWindowIcon(tagmetry::MainIcon());
  tagmetry::TScriptedDialogs dialogs;
  tagmetry::TCompareWindow window(tagmetry::LocalPath(QDir::current().absoluteFilePath(args[1])),
                                  tagmetry::LocalPath(QDir::current().absoluteFilePath(args[2])), dialogs);
  window.resize(760, 560);
  window.show();
  window.Start();
  while (!window.Comparison() && window.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QApplication::processEvents();
  if (!window.Comparison() || !dialogs.Errors.isEmpty()) {
    std::fprintf(stderr, "the comparison did not finish: %s\n", qPrintable(dialogs.Errors.join(QLatin1Char('\n'))));
    return 1;
  }
  if (args.size() > 4)
    for (int i = 0; i < window.Tabs->count(); ++i)
      if (window.Tabs->tabText(i) == args[4]) window.Tabs->setCurrentIndex(i);
  if (args.size() > 4 && args[4] == QStringLiteral("Records")) {
    window.resize(760, 560);
    bool shown = false;
    QObject::connect(window.RecordsPanel, &tagmetry::TCompareRecords::RecordShown, [&shown] { shown = true; });
    window.RecordsPanel->ShowRecord(0);
    // Read on a worker: the picture waits for the lines.
    while (!shown) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(25);
  }
  if (!window.grab().save(args[3])) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3]));
    return 1;
  }
  return 0;
}
