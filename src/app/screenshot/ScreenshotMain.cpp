// Renders the real window after analysing a file and saves it as a PNG, for
// the README. Dialogs are scripted: the file is "chosen" in the open dialog and
// every question takes its first button.
//   tagmetry_screenshot FILE.ged OUT.png [TAB [ROW [view]]]
// TAB is chosen, ROW selected; "view" then presses View.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include "GridView.h"
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "MainForm.h"
#include "ScriptedDialogs.h"

int main(int argc, char** argv) {
  // Settings go to a scratch folder, never the user's.
  QTemporaryDir settings;
  qputenv("APPDATA", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: tagmetry_screenshot FILE.ged OUT.png [TAB [ROW [view]]]\n");
    return 2;
  }
  QApplication::setApplicationDisplayName(QStringLiteral("Tagmetry"));
  QApplication::setWindowIcon(tagmetry::MainIcon());

  tagmetry::TScriptedDialogs dialogs;
  dialogs.OpenFiles.push_back(QDir::current().absoluteFilePath(args[1]));
  tagmetry::TMainForm form(&dialogs);
  form.show();
  QApplication::processEvents();
  form.FileOpenClick();
  while (form.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!dialogs.Errors.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(dialogs.Errors.join(QLatin1Char('\n'))));
    return 1;
  }
  if (args.size() > 3) {
    for (int i = 0; i < form.RecTabs->count(); ++i)
      if (form.RecTabs->tabText(i) == args[3]) form.RecTabs->setCurrentIndex(i);
  }
  if (args.size() > 4) {
    form.ResultGrid->setCurrentCell(args[4].toInt(), 0);
    form.ResultGridClick();
  }
  if (args.size() > 5 && args[5] == QLatin1String("view")) form.ViewButClick();
  // Let the window system map and paint the window before it is grabbed.
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(25);
  }
  if (!form.grab().save(args[2])) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
