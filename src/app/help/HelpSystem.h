// Help pages from the compiled help file (.qch) beside the program or in its
// installed data folder, shown in the program's own help window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>

class QHelpEngine;
class QHelpEngineCore;
class QTemporaryDir;

namespace tagmetry {

// Pages the program addresses.
inline constexpr char kHelpPageMain[] = "/html/tmy01.htm";   // Help > Help, F1
inline constexpr char kHelpPageUtf16[] = "/html/tmy14.htm";  // advice for a refused file

// The help file of a program file: its path with the extension replaced by
// ".qch" (added when it has none). Renaming the program renames its help file.
QString HelpFileFor(const QString& programFile);
// Where an installed program's help file lives, from the program's folder
// ("../share/tagmetry" for /usr/bin/tagmetry).
QString InstalledHelpFolder();
// The help file of a program: HelpFileFor(programFile) where that file exists,
// else the file of the same name in the installed help folder where that one
// exists, else HelpFileFor(programFile), so a missing file is named where a
// build keeps it.
QString FindHelpFile(const QString& programFile, const QString& installedFolder = InstalledHelpFolder());
// FindHelpFile(QCoreApplication::applicationFilePath()).
QString DefaultHelpFile();

// A page address: the help file, "::" and the page's path inside it
// ("/path/tagmetry.qch::/html/tmy01.htm").
QString HelpPageAddress(const QString& helpFile, const QString& page);
struct THelpAddress {
  QString File;
  QString Page;  // kHelpPageMain when the address names no page
};
// Splits at the last "::" (a page path never holds one).
THelpAddress SplitHelpAddress(const QString& address);

// Browser that takes qthelp:// pages from the help engine, so links between
// pages work; a page missing from the file shows a message instead.
class THelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  THelpBrowser(QHelpEngineCore* engine, QString helpFile, QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QHelpEngineCore* FEngine;  // null when the help file could not be opened
  QString FHelpFile;
};

class THelpNavigation;

// One help window for one help file: its own engine over a collection made in
// a temporary folder; contents, index and search beside the page.
class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit THelpWindow(const QString& helpFile, QWidget* parent = nullptr);
  ~THelpWindow() override;
  const QString& HelpFile() const { return FHelpFile; }
  // False when the help file is missing or unreadable; the window says so.
  bool HelpFileOpened() const { return FOpened; }
  void ShowPage(const QString& page);
  THelpBrowser* Browser() const { return FBrowser; }
  // Null when the help file could not be opened.
  THelpNavigation* Navigation() const { return FNavigation; }

 private:
  QString FHelpFile;
  QString FNamespace;
  bool FOpened = false;
  std::unique_ptr<QTemporaryDir> FCollectionDir;
  std::unique_ptr<QHelpEngine> FEngine;
  THelpBrowser* FBrowser = nullptr;
  THelpNavigation* FNavigation = nullptr;
};

class THelpSystem : public QObject {
  Q_OBJECT
 public:
  explicit THelpSystem(QString helpFile = DefaultHelpFile(), QObject* parent = nullptr);
  // Closes every help window it opened.
  ~THelpSystem() override;

  const QString& HelpFile() const { return FHelpFile; }
  // Address of a page of this system's help file.
  QString PageAddress(const QString& page) const { return HelpPageAddress(FHelpFile, page); }
  // Shows the page of "<help file>::<page>" in the help window of that file,
  // opening one if none is open. Windows belong to no program window.
  THelpWindow* ShowPage(const QString& address);
  // ShowPage(PageAddress(page)).
  THelpWindow* ShowHelpPage(const QString& page = QString::fromLatin1(kHelpPageMain)) {
    return ShowPage(PageAddress(page));
  }
  void CloseAll();
  // The help windows still open.
  QList<THelpWindow*> Windows() const;

 private:
  QString FHelpFile;
  QList<QPointer<THelpWindow>> FWindows;
};

}  // namespace tagmetry
