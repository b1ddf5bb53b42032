/*
 * Finds the help file that goes with a program and shows its pages in windows, one per help file.
 * THelpSystem::ShowPage splits an address into file and page, reuses the open window of that file
 * or makes one, and hands it the page. The window turns the page into a qthelp URL; setting that
 * as the browser's source leads to loadResource, which reads the bytes from the window's engine.
 * Browser and navigation panel only borrow that engine, so the window builds it before them and
 * deletes it after them.
 */
#include "HelpSystem.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QHelpEngine>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

#include "HelpNavigation.h"
#include "ScreenFit.h"

namespace tagmetry {

namespace {

const QString kSeparator = QStringLiteral("::");
// Matches <virtualFolder> of the help project.
const QString kVirtualFolder = QStringLiteral("doc");

// Both texts are escaped because file names and paths may hold "&" or "<". One arg call fills both
// markers, so a "%2" inside the title is not replaced in turn.
QString MessagePage(const QString& title, const QString& text) {
  return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
      .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

}  // namespace

QString HelpFileFor(const QString& programFile) {
  // The dot counts only inside the file name: "/opt/app.d/tagmetry" has its dot at 8 and its last
  // slash at 10, so ".qch" is appended. Without a slash the position is -1, and "tagmetry.exe"
  // still becomes "tagmetry.qch".
  const qsizetype slash = programFile.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = programFile.lastIndexOf(QLatin1Char('.'));
  // A dot that begins the file name starts no extension.
  if (dot > slash + 1) return programFile.left(dot) + QStringLiteral(".qch");
  return programFile + QStringLiteral(".qch");
}

QString InstalledHelpFolder() { return QStringLiteral(TAGMETRY_HELP_FROM_PROGRAM); }

QString FindHelpFile(const QString& programFile, const QString& installedFolder) {
  const QString beside = HelpFileFor(programFile);
  if (QFileInfo(beside).isFile()) return beside;
  const QFileInfo program(programFile);
  // The installed folder is taken relative to the program's folder, and cleanPath resolves the
  // "..": "/usr/bin/tagmetry" with "../share/tagmetry" gives "/usr/share/tagmetry/tagmetry.qch".
  const QString installed = QDir::cleanPath(program.absolutePath() + QLatin1Char('/') + installedFolder +
                                            QLatin1Char('/') + QFileInfo(beside).fileName());
  if (QFileInfo(installed).isFile()) return installed;
  return beside;
}

// Needs the application object to exist, also where it serves as the default argument of
// THelpSystem.
QString DefaultHelpFile() { return FindHelpFile(QCoreApplication::applicationFilePath()); }

QString HelpPageAddress(const QString& helpFile, const QString& page) {
  return helpFile + kSeparator + page;
}

THelpAddress SplitHelpAddress(const QString& address) {
  const qsizetype at = address.lastIndexOf(kSeparator);
  // An address without "::" is all file name; one that ends in "::" gets the main page below.
  if (at < 0) return {address, QString::fromLatin1(kHelpPageMain)};
  QString page = address.mid(at + kSeparator.size());
  if (page.isEmpty()) page = QString::fromLatin1(kHelpPageMain);
  return {address.left(at), page};
}

THelpBrowser::THelpBrowser(QHelpEngineCore* engine, QString helpFile, QWidget* parent)
    : QTextBrowser(parent), FEngine(engine), FHelpFile(std::move(helpFile)) {
  // Links inside the help file stay here; anything else is not followed.
  setOpenLinks(true);
  setOpenExternalLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme() != QLatin1String("qthelp")) return QTextBrowser::loadResource(type, name);
  QByteArray bytes;
  // The engine looks files up by plain path; the fragment is only a place within the page. Without
  // an engine the bytes stay empty and the message below is used.
  if (FEngine) bytes = FEngine->fileData(name.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery));
  // Only a page gets the message. A missing picture or style sheet returns empty bytes, since HTML
  // text would be no use in its place.
  if (bytes.isEmpty() && type == QTextDocument::HtmlResource) {
    QString page = name.path();
    const QString prefix = QLatin1Char('/') + kVirtualFolder;
    // Drops "/doc" but keeps the next slash, so "/doc/html/a.htm" is named as "/html/a.htm".
    if (page.startsWith(prefix + QLatin1Char('/'))) page = page.mid(prefix.size());
    return MessagePage(tr("Page not found"),
                       tr("The page %1 was not found in the help file \"%2\".")
                           .arg(page, QDir::toNativeSeparators(FHelpFile)));
  }
  return bytes;
}

THelpWindow::THelpWindow(const QString& helpFile, QWidget* parent)
    : QWidget(parent, Qt::Window), FHelpFile(helpFile) {
  // Closing deletes the window, so it must be made with new, and THelpSystem holds it through
  // QPointer, which then turns null.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Tagmetry Help"));
  resize(860, 560);
  FitToScreen(*this);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  const QString absolute = QFileInfo(helpFile).absoluteFilePath();
  QString problem;
  if (!QFileInfo(absolute).isFile()) {
    problem = tr("The help file \"%1\" was not found.").arg(QDir::toNativeSeparators(absolute));
  } else {
    // The engine needs a collection file it may write; the registration only
    // lives as long as this window.
    FCollectionDir = std::make_unique<QTemporaryDir>();
    // Read from the file itself, before any engine exists; it is empty when the file is no valid
    // help file. ShowPage later uses it as the host of the page URLs.
    FNamespace = QHelpEngineCore::namespaceName(absolute);
    if (!FCollectionDir->isValid()) {
      problem = tr("No temporary folder for the help file \"%1\".").arg(absolute);
    } else if (FNamespace.isEmpty()) {
      problem = tr("The help file \"%1\" could not be read.").arg(QDir::toNativeSeparators(absolute));
    } else {
      FEngine = std::make_unique<QHelpEngine>(FCollectionDir->filePath(QStringLiteral("help.qhc")));
      // Registering writes to the collection, so read-only mode is turned off before the first
      // setupData opens it.
      FEngine->setReadOnly(false);
      // Set up again after registering, so contents and index read the new file.
      if (!FEngine->setupData() || !FEngine->registerDocumentation(absolute) ||
          !FEngine->setupData()) {
        // The error text comes from the engine, so it is fetched before the reset.
        problem = tr("The help file \"%1\" could not be read: %2")
                      .arg(QDir::toNativeSeparators(absolute), FEngine->error());
        FEngine.reset();
      } else {
        FOpened = true;
      }
    }
  }

  // Made only now because the browser keeps the pointer it is given: after any failure above that
  // pointer is null.
  FBrowser = new THelpBrowser(FEngine.get(), absolute, this);
  auto* bar = new QToolBar(this);
  QAction* back = bar->addAction(tr("Back"), FBrowser, &QTextBrowser::backward);
  QAction* forward = bar->addAction(tr("Forward"), FBrowser, &QTextBrowser::forward);
  back->setShortcut(QKeySequence::Back);
  forward->setShortcut(QKeySequence::Forward);
  // A new browser has no history; from here on its two signals switch the actions.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  if (FOpened) {
    auto* split = new QSplitter(Qt::Horizontal, this);
    // Takes the engine by reference, so the panel exists only when the help file was opened.
    FNavigation = new THelpNavigation(*FEngine, split);
    connect(FNavigation, &THelpNavigation::PageChosen, FBrowser,
            [this](const QUrl& url) { FBrowser->setSource(url); });
    FBrowser->setParent(split);
    split->addWidget(FNavigation);
    split->addWidget(FBrowser);
    // Extra width goes to the page, at index 1, rather than to the panel. The sizes below add up
    // to the 860 of the resize above.
    split->setStretchFactor(1, 1);
    split->setSizes({240, 620});
    layout->addWidget(split);
  } else {
    layout->addWidget(FBrowser);
  }

  if (!FOpened) FBrowser->setHtml(MessagePage(tr("No help"), problem));
}

// Left to QWidget, the children would be deleted after the members, when the engine is already
// gone. FEngine is declared after FCollectionDir, so it is destroyed before its folder is removed.
THelpWindow::~THelpWindow() {
  // Browser and panel go first: they use the engine and its widgets.
  delete FBrowser;
  FBrowser = nullptr;
  delete FNavigation;
  FNavigation = nullptr;
}

void THelpWindow::ShowPage(const QString& page) {
  if (FOpened) {
    QString path = page.startsWith(QLatin1Char('/')) ? page : QLatin1Char('/') + page;
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(FNamespace);
    // The fragment must be cut off before setPath, which would take "#" as part of the path.
    // "html/a.htm#x" becomes path "/doc/html/a.htm" with fragment "x".
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
      url.setFragment(path.mid(hash + 1));
      path.truncate(hash);
    }
    url.setPath(QLatin1Char('/') + kVirtualFolder + path);
    FBrowser->setSource(url);
  }
  show();
  raise();
  activateWindow();
}

THelpSystem::THelpSystem(QString helpFile, QObject* parent)
    : QObject(parent), FHelpFile(std::move(helpFile)) {}

THelpSystem::~THelpSystem() { CloseAll(); }

THelpWindow* THelpSystem::ShowPage(const QString& address) {
  const THelpAddress a = SplitHelpAddress(address);
  // Absolute paths are compared, so a relative and a full address of one file share a window.
  // Closed windows leave null entries in the list, which the loop skips.
  const QString file = QFileInfo(a.File).absoluteFilePath();
  THelpWindow* window = nullptr;
  for (const auto& w : FWindows)
    if (w && QFileInfo(w->HelpFile()).absoluteFilePath() == file) window = w;
  if (!window) {
    window = new THelpWindow(a.File);
    FWindows.append(window);
  }
  window->ShowPage(a.Page);
  return window;
}

void THelpSystem::CloseAll() {
  // Deleted at once rather than later, so no window outlives its system.
  const auto windows = FWindows;
  // The list is emptied before the first delete, so code run by a destructor finds no half-deleted
  // window in it. Deleting a null entry does nothing.
  FWindows.clear();
  for (const auto& w : windows) delete w.data();
}

QList<THelpWindow*> THelpSystem::Windows() const {
  QList<THelpWindow*> open;
  for (const auto& w : FWindows)
    if (w) open.append(w.data());
  return open;
}

}  // namespace tagmetry
