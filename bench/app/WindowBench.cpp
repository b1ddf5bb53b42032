// Timing harness for the window (offscreen unless a platform is chosen):
//   bench_window FILE.ged [repeats]
// Prints, best of the repeats: the core analysis alone, File > Open in the
// window (settings, run with status and progress painting, tabs, summary), their
// ratio, and showing the largest record tab (grid filled and painted).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QComboBox>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "GridContents.h"
#include "GridView.h"
#include "MainForm.h"
#include "ScriptedDialogs.h"

using namespace tagmetry;

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
  // The steady clock never jumps when the system time is set, so a difference of two readings is a
  // true duration.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  // Set before the QApplication is made, since Qt picks its platform plugin in that constructor. A
  // value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Declared before the form, so the temporary directory is removed only after the window is gone.
  QTemporaryDir settings;
  qputenv("APPDATA", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_window FILE.ged [repeats]\n");
    return 2;
  }
  const QString file = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  // The same absolute path in the file system's encoding, for the core analysis, which takes a
  // std::string.
  const std::string path = QFile::encodeName(file).toStdString();
  // atoi gives 0 for text that is no number; the floor of 1 still makes one full pass, so the
  // results printed below exist.
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

  TScriptedDialogs dialogs;  // every question takes its first button
  TMainForm form(&dialogs);
  form.show();
  QApplication::processEvents();

  double bestCore = 1e9, bestOpen = 1e9, bestTab = 1e9, bestSummary = 1e9;
  int tabRows = 0;
  QString tabName;
  for (int i = 0; i < repeats; ++i) {
    {
      // The core run gets its own question object, so the count of questions printed at the end
      // holds only those put to the window's dialogs.
      TScriptedDialogs quiet;
      TRunProgress none;
      TAnalysis core(quiet, none);
      const auto t0 = std::chrono::steady_clock::now();
      core.RunAnalysis(path);
      bestCore = std::min(bestCore, Seconds(t0));
    }
    dialogs.OpenFiles.push_back(file);
    auto t0 = std::chrono::steady_clock::now();
    // The run can outlast this call, so the loop below turns the event loop until it ends,
    // sleeping between events instead of spinning. That wait is part of the time taken.
    form.FileOpenClick();
    while (form.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    bestOpen = std::min(bestOpen, Seconds(t0));
    if (!dialogs.Errors.isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(dialogs.Errors.join(QLatin1Char('\n'))));
      return 1;
    }
    // Events still pending are handled here, between two timings, so that they count in neither.
    QApplication::processEvents();

    // The record tab with the most rows.
    int largest = 0;
    std::size_t most = 0;
    const std::vector<std::string> names = MakeTabNames(form.Analysis().SortedStats());
    for (std::size_t t = 0; t < names.size(); ++t) {
      const std::size_t n = TabEntries(form.Analysis().SortedStats(), names[t]).size();
      // Holds the index plus one: the third name (t = 2) gives 3, and ShowType below gets 2 again.
      // On a tie the first name stays.
      if (n > most) most = n, largest = static_cast<int>(t) + 1;
    }
    t0 = std::chrono::steady_clock::now();
    form.ShowType(largest - 1);
    // repaint() paints before it returns, where update() would only queue the painting and leave
    // it out of the time.
    form.ResultGrid->repaint();
    bestTab = std::min(bestTab, Seconds(t0));
    // Read before the switch to the first tab, which shows its content in the same grid.
    tabRows = form.ResultGrid->rowCount();
    tabName = form.TypeBox->currentText();
    QApplication::processEvents();
    t0 = std::chrono::steady_clock::now();
    form.RecTabs->setCurrentIndex(0);
    form.ResultGrid->repaint();
    bestSummary = std::min(bestSummary, Seconds(t0));
    QApplication::processEvents();
  }
  std::printf("file                 %s (%.1f MB)\n", argv[1], static_cast<double>(QFileInfo(file).size()) / 1e6);
  std::printf("entries              %zu, questions answered %zu\n",
              form.Analysis().SortedStats().size(), dialogs.Asked.size());
  std::printf("core analysis        %.3f s\n", bestCore);
  std::printf("Open in the window   %.3f s\n", bestOpen);
  // Each best is taken on its own, so the two may come from different repeats.
  std::printf("ratio                %.3f\n", bestOpen / bestCore);
  std::printf("largest tab %-8s %d rows, shown in %.2f ms\n", qPrintable(tabName), tabRows,
              bestTab * 1e3);
  std::printf("summary tab          shown in %.2f ms\n", bestSummary * 1e3);
  return 0;
}
