// How the window behaves on one file, as a user would feel it:
//   bench_responsiveness FILE.ged [cancel-after-ms]
// - time from Open to the results shown, and the longest gap between two turns
//   of the GUI thread's event loop from Open until the grid's columns settle;
// - the same for showing the record tab with the most rows and scrolling it;
// - Cancel latency: Cancel pressed into a run (by default at half the run's
//   time), until the run has ended;
// - close latency, during a run and when idle;
// - the peak resident memory of this process after the first run.
// BENCH_PRINT_GAPS=1 prints every gap over 40 ms as it happens.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "GridContents.h"
#include "GridView.h"
#include "ScriptedDialogs.h"
#include "MainForm.h"

using namespace tagmetry;

namespace {

// A zero timer fires at every turn of the loop: the gap between two firings
// is how long the GUI thread was away.
struct TGapProbe {
  QElapsedTimer Clock;
  qint64 Last = 0, Longest = 0;
  const bool Print = qEnvironmentVariableIsSet("BENCH_PRINT_GAPS");
  QTimer Tick;
  TGapProbe() {
    Tick.setInterval(0);
    QObject::connect(&Tick, &QTimer::timeout, [this] {
      const qint64 now = Clock.nsecsElapsed();
      if (Last) Longest = std::max(Longest, now - Last);
      if (Last && now - Last > 40000000 && Print)
        std::fprintf(stderr, "gap %.1f ms at %.3f s\n", static_cast<double>(now - Last) / 1e6,
                     static_cast<double>(now) / 1e9);
      Last = now;
    });
    Clock.start();
    Tick.start();
  }
  double LongestMs() const { return static_cast<double>(Longest) / 1e6; }
  // Ends the measuring: what the bench does next is not the window's.
  void Stop() { Tick.stop(); }
};

void RunFor(qint64 ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("APPDATA", settings.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_responsiveness FILE.ged [cancel-after-ms]\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  TScriptedDialogs dialogs;  // any question: its first button
  double runSeconds = 0;
  {
    TMainForm form(&dialogs);
    form.show();
    QApplication::processEvents();
    TGapProbe probe;
    QElapsedTimer run;
    run.start();
    form.OpenFile(file);
    while (form.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    runSeconds = static_cast<double>(run.nsecsElapsed()) / 1e9;
    while (form.ResultGrid->RowsToFit() > 0) QApplication::processEvents();
    const double settled = static_cast<double>(run.nsecsElapsed()) / 1e9;
    RunFor(300);
    std::printf("file                    %s\n", argv[1]);
    std::printf("entries                 %zu, record types %d\n", form.Analysis().SortedStats().size(),
                static_cast<int>(form.TypeBox->count()) - 1);
    std::printf("results shown           %.3f s (columns settled %.3f s)\n", runSeconds, settled);
    std::printf("longest GUI gap (run)   %.1f ms\n", probe.LongestMs());
    std::printf("peak RSS after run      %.0f MB\n", PeakRssMb());
    probe.Stop();

    // The record type with the most rows: the bench's own work (a garbage
    // file's types take a few hundred ms), done before the next probe starts.
    const std::vector<std::string> names = MakeTabNames(form.Analysis().SortedStats());
    int largest = 0;
    std::size_t most = 0;
    for (std::size_t t = 0; t < names.size(); ++t) {
      const std::size_t rows = TabEntries(form.Analysis().SortedStats(), names[t]).size();
      if (rows > most) most = rows, largest = static_cast<int>(t);
    }
    TGapProbe tabProbe;
    RunFor(50);
    // Shown from the event loop, as a click on the tab would: the probe sees
    // the whole of it as one gap.
    QElapsedTimer tab;
    double shown = 0;
    QTimer::singleShot(0, &form, [&] {
      tab.start();
      form.ShowType(largest);
      form.ResultGrid->repaint();
      shown = static_cast<double>(tab.nsecsElapsed()) / 1e6;
    });
    while (!tab.isValid() || form.ResultGrid->RowsToFit() > 0 ||
           form.ResultGrid->model()->rowCount() < form.ResultGrid->rowCount())
      QApplication::processEvents();
    const double tabSettled = static_cast<double>(tab.nsecsElapsed()) / 1e6;
    // Scrolling: to the end and back, a page at a time near the end.
    form.ResultGrid->scrollToBottom();
    for (int i = 0; i < 20; ++i) {
      form.ResultGrid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
      QApplication::processEvents();
    }
    form.ResultGrid->scrollToTop();
    RunFor(200);
    std::printf("largest tab             %s, %d rows: shown %.1f ms, columns settled %.1f ms\n",
                qPrintable(form.TypeBox->currentText()), form.ResultGrid->rowCount(), shown,
                tabSettled);
    std::printf("longest GUI gap (tab)   %.1f ms\n", tabProbe.LongestMs());
    std::printf("peak RSS after tab      %.0f MB\n", PeakRssMb());
    QElapsedTimer close;
    close.start();
    form.close();
    std::printf("close with results      %.3f s\n", static_cast<double>(close.nsecsElapsed()) / 1e9);
  }
  {
    TMainForm form(&dialogs);
    form.show();
    QApplication::processEvents();
    const qint64 after = argc > 2 ? std::atoll(argv[2]) : static_cast<qint64>(runSeconds * 500);
    TGapProbe probe;
    form.OpenFile(file);
    RunFor(after);
    const bool running = form.Running();
    QElapsedTimer cancel;
    cancel.start();
    form.CancelRun();
    while (form.Running()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("Cancel after %lld ms     %.3f s%s, status \"%s\"\n", static_cast<long long>(after),
                static_cast<double>(cancel.nsecsElapsed()) / 1e9,
                running ? "" : " (the run had already ended)", qPrintable(form.Statusbox->text()));
    std::printf("longest GUI gap         %.1f ms\n", probe.LongestMs());
  }
  {
    TMainForm form(&dialogs);
    form.show();
    QApplication::processEvents();
    const qint64 after = argc > 2 ? std::atoll(argv[2]) : static_cast<qint64>(runSeconds * 500);
    form.OpenFile(file);
    RunFor(after);
    const bool running = form.Running();
    QElapsedTimer close;
    close.start();
    form.close();
    std::printf("close during a run      %.3f s%s\n", static_cast<double>(close.nsecsElapsed()) / 1e9,
                running ? "" : " (the run had already ended)");
  }
  {
    TMainForm form(&dialogs);
    form.show();
    RunFor(100);
    QElapsedTimer close;
    close.start();
    form.close();
    std::printf("close when idle         %.3f s\n", static_cast<double>(close.nsecsElapsed()) / 1e9);
  }
  return 0;
}
