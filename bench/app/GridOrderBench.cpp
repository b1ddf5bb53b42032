// Sorting and filtering the window's largest record tab (offscreen unless a
// platform is chosen):
//   bench_grid_order FILE.ged [repeats]
// Prints, best of the repeats, the time from a click on a column title (or a
// filter applied) to the grid's rows reset and painted: wall clock and the
// GUI thread's CPU time.
// A file for a tab of about a million rows:
//   bench/data/gen-distinct-paths.py --lines 1100000 --one-type INDI > big.ged
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>

#include "GridContents.h"
#include "GridView.h"
#include "MainForm.h"
#include "ScriptedDialogs.h"

using namespace tagmetry;

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the GUI thread: on a shared machine the wall clock also counts
// the time other programs had the core.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("APPDATA", settings.path().toLocal8Bit());
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_grid_order FILE.ged [repeats]\n");
    return 2;
  }
  const QString file = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

  TScriptedDialogs dialogs;  // every question takes its first button
  TMainForm form(&dialogs);
  form.show();
  QApplication::processEvents();
  dialogs.OpenFiles.push_back(file);
  form.FileOpenClick();
  while (form.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!dialogs.Errors.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(dialogs.Errors.join(QLatin1Char('\n'))));
    return 1;
  }
  int largest = 0;
  std::size_t most = 0;
  const std::vector<std::string> names = MakeTabNames(form.Analysis().SortedStats());
  for (std::size_t t = 0; t < names.size(); ++t) {
    const std::size_t n = TabEntries(form.Analysis().SortedStats(), names[t]).size();
    if (n > most) most = n, largest = static_cast<int>(t);
  }
  form.ShowType(largest);
  QApplication::processEvents();

  double cpu = 0;
  const auto timed = [&](const std::function<void()>& step) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    step();
    form.ResultGrid->repaint();
    cpu = ThreadSeconds() - c0;
    return Seconds(t0);
  };
  const auto filter = [&](const QString& text, bool marked) {
    const QSignalBlocker quiet(form.MarkedBox);  // one reorder per step
    form.MarkedBox->setChecked(marked);
    form.FilterBox->setText(text);
    form.ReorderRows();
  };
  struct TStep {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<TStep> steps = {
      {"sort by Count", [&] { form.SortByColumn(3); }},
      {"  reversed", [&] { form.SortByColumn(3); }},
      {"sort by Size", [&] { form.SortByColumn(4); }},
      {"sort by Flag", [&] { form.SortByColumn(1); }},
      {"tree order (Tags)", [&] { form.SortByColumn(0); }},
      {"filter \"AB\" (tree)", [&] { filter(QStringLiteral("AB"), false); }},
      {"filter \"zzq\" (none)", [&] { filter(QStringLiteral("zzq"), false); }},
      {"only marked (tree)", [&] { filter(QString(), true); }},
      {"filter off", [&] { filter(QString(), false); }},
      {"sort by Total", [&] { form.SortByColumn(5); }},
      {"filter \"AB\" (sorted)", [&] { filter(QStringLiteral("AB"), false); }},
      {"filter off (sorted)", [&] { filter(QString(), false); }},
      {"tree order again", [&] { form.SortByColumn(0); }},
  };
  std::vector<double> best(steps.size(), 1e9), bestCpu(steps.size(), 1e9);
  QStringList counts;
  for (int i = 0; i < repeats; ++i) {
    counts.clear();
    for (std::size_t s = 0; s < steps.size(); ++s) {
      best[s] = std::min(best[s], timed(steps[s].run));
      bestCpu[s] = std::min(bestCpu[s], cpu);
      counts.append(form.RowCountLabel->text());
      QApplication::processEvents();
    }
  }
  std::printf("file                   %s (%.1f MB)\n", argv[1],
              static_cast<double>(QFileInfo(file).size()) / 1e6);
  std::printf("largest tab            %s, %zu rows\n", names[static_cast<std::size_t>(largest)].c_str(), most);
  for (std::size_t s = 0; s < steps.size(); ++s)
    std::printf("%-22s %8.1f ms wall %8.1f ms CPU  (%s)\n", steps[s].name, best[s] * 1e3,
                bestCpu[s] * 1e3, qPrintable(counts[static_cast<qsizetype>(s)]));
  return 0;
}
