// How the window behaves while it analyses a large file: the longest gap
// between two turns of the GUI thread's event loop during the run, and how
// long closing the window takes when asked half a second into a run.
//   bench_responsiveness FILE.ged
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "ScriptedDialogs.h"
#include "MainForm.h"

using namespace tagmetry;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_responsiveness FILE.ged\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  TScriptedDialogs dialogs;  // any question: its first button
  {
    TMainForm form(&dialogs);
    form.show();
    QApplication::processEvents();
    // A zero timer fires at every turn of the loop: the gap between two
    // firings is how long the GUI thread was away.
    QElapsedTimer clock, run;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      if (last) longest = std::max(longest, now - last);
      last = now;
    });
    clock.start();
    run.start();
    form.OpenFile(file);
    tick.start();
    while (form.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    std::printf("run in the window       %.3f s\n", static_cast<double>(run.nsecsElapsed()) / 1e9);
    std::printf("longest GUI gap         %.1f ms\n", static_cast<double>(longest) / 1e6);
    if (!dialogs.Errors.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(dialogs.Errors.join('\n')));
  }
  {
    TMainForm form(&dialogs);
    form.show();
    QApplication::processEvents();
    form.OpenFile(file);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool running = form.Running();
    QElapsedTimer close;
    close.start();
    form.close();
    std::printf("close during a run      %.3f s%s\n", static_cast<double>(close.nsecsElapsed()) / 1e9,
                running ? "" : " (the run had already ended)");
  }
  return 0;
}
