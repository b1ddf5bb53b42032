// Tagmetry: the structure of one GEDCOM file, in a window.
#include <QApplication>

#include "MainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tagmetry"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tagmetry"));
  QApplication::setDesktopFileName(QStringLiteral("tagmetry"));
  QApplication::setWindowIcon(tagmetry::MainIcon());
  tagmetry::TMainForm form;
  form.show();
  return QApplication::exec();
}
