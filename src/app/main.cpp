// Tagmetry: the structure of one GEDCOM file, in a window.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "MainForm.h"
#include "ProductInfo.h"

namespace {

constexpr const char* kUsage =
    "Usage: tagmetry [FILE]\n"
    "Shows the tag structure of a GEDCOM file: per tag path its counts, sizes\n"
    "and occurrences, its values, and the links without a target.\n"
    "\n"
    "  FILE        the GEDCOM file to open and analyse at start\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is needed, so they work on a console.
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tagmetry %s\n", tagmetry::kProductVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--") == 0 && i + 1 < argc && !file) {
      file = argv[++i];
      continue;
    }
    if (argv[i][0] == '-' || file) {
      std::fprintf(stderr, "tagmetry: unexpected argument '%s'\n%s", argv[i], kUsage);
      return 2;
    }
    file = argv[i];
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tagmetry"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tagmetry"));
  QApplication::setDesktopFileName(QStringLiteral("tagmetry"));
  QApplication::setWindowIcon(tagmetry::MainIcon());
  tagmetry::TMainForm form;
  form.show();
  if (file) {
    // As bytes: a name that is not UTF-8 would not survive a QString.
    const std::string path = file;
    // Once the window is up, so the run is seen and can be cancelled.
    QTimer::singleShot(0, &form, [&form, path] { form.OpenLocalFile(path); });
  }
  const int code = QApplication::exec();
  // A large file's structures take a second or more to free: the process
  // ends without waiting for that.
  form.LetGoAtExit();
  return code;
}
