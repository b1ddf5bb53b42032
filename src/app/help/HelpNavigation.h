// The help window's side panel: the help file's contents, its index with a
// filter line, and a full-text search, each choosing the page to show.
#pragma once

#include <QTabWidget>
#include <QUrl>

class QHelpEngine;
class QHelpSearchEngine;
class QLineEdit;

namespace tagmetry {

class THelpNavigation : public QTabWidget {
  Q_OBJECT
 public:
  // The engine has the help file registered; the panel uses its widgets.
  explicit THelpNavigation(QHelpEngine& engine, QWidget* parent = nullptr);
  QLineEdit* IndexFilter() const { return FIndexFilter; }
  // The search index is built in the background when the panel is made; until
  // it is done (or when it cannot be built) the Search tab is disabled.
  bool SearchReady() const { return FSearchReady; }
  QHelpSearchEngine* SearchEngine() const;

 signals:
  void PageChosen(const QUrl& url);

 private:
  void BuildSearch();
  QHelpEngine& FEngine;
  QLineEdit* FIndexFilter = nullptr;
  int FSearchTab = -1;
  bool FSearchReady = false;
};

}  // namespace tagmetry
