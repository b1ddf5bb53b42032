/*
 * Fills a three-tab side panel with the help engine's own widgets and turns every way of choosing
 * a page into the one signal PageChosen. The constructor makes the Contents and Index tabs, then
 * BuildSearch adds the Search tab and starts indexing. That tab stays disabled until the engine
 * reports the index finished. The engine is held by reference, so it must outlive the panel's use
 * of it.
 */
#include "HelpNavigation.h"

#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tagmetry {

THelpNavigation::THelpNavigation(QHelpEngine& engine, QWidget* parent)
    : QTabWidget(parent), FEngine(engine) {
  QHelpContentWidget* contents = engine.contentWidget();
  contents->setObjectName(QStringLiteral("HelpContents"));
  connect(contents, &QHelpContentWidget::linkActivated, this, &THelpNavigation::PageChosen);
  // The engine fills the contents model in the background, so expanding waits for this signal;
  // earlier there would be no rows to expand.
  connect(engine.contentModel(), &QHelpContentModel::contentsCreated, contents,
          &QTreeView::expandAll);
  addTab(contents, tr("Contents"));

  auto* indexPage = new QWidget(this);
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->setContentsMargins(2, 2, 2, 2);
  FIndexFilter = new QLineEdit(indexPage);
  FIndexFilter->setPlaceholderText(tr("Look for"));
  FIndexFilter->setClearButtonEnabled(true);
  QHelpIndexWidget* index = engine.indexWidget();
  index->setObjectName(QStringLiteral("HelpIndex"));
  indexLayout->addWidget(FIndexFilter);
  indexLayout->addWidget(index);
  // The lambda is needed because filterIndices has a second, defaulted parameter that textChanged
  // does not supply.
  connect(FIndexFilter, &QLineEdit::textChanged, index,
          [index](const QString& text) { index->filterIndices(text); });
  // Enter opens the index entry that is current after filtering, without moving focus to the list.
  connect(FIndexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
  connect(index, &QHelpIndexWidget::documentActivated, this,
          [this](const QHelpLink& link, const QString&) { emit PageChosen(link.url); });
  // A keyword on several pages: its first page.
  connect(index, &QHelpIndexWidget::documentsActivated, this,
          [this](const QList<QHelpLink>& links, const QString&) {
            // first() must not be called on an empty list.
            if (!links.isEmpty()) emit PageChosen(links.first().url);
          });
  addTab(indexPage, tr("Index"));

  BuildSearch();
}

QHelpSearchEngine* THelpNavigation::SearchEngine() const { return FEngine.searchEngine(); }

void THelpNavigation::BuildSearch() {
  QHelpSearchEngine* search = FEngine.searchEngine();
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  QHelpSearchQueryWidget* query = search->queryWidget();
  QHelpSearchResultWidget* results = search->resultWidget();
  query->setObjectName(QStringLiteral("HelpSearchQuery"));
  results->setObjectName(QStringLiteral("HelpSearchResults"));
  layout->addWidget(query);
  layout->addWidget(results, 1);
  // The query widget only announces that a search was asked for; its text is read here and handed
  // to the engine, which fills the result widget.
  connect(query, &QHelpSearchQueryWidget::search, search,
          [search, query] { search->search(query->searchInput()); });
  connect(results, &QHelpSearchResultWidget::requestShowLink, this, &THelpNavigation::PageChosen);
  // The tab's index is kept so the indexing handler can enable it later; inserting a tab before
  // this one would make it stale.
  FSearchTab = addTab(page, tr("Search"));
  setTabEnabled(FSearchTab, false);
  // The index lives beside the window's own collection file, so it is built
  // each time a help window opens: a few pages take a moment.
  connect(search, &QHelpSearchEngine::indexingFinished, this, [this] {
    FSearchReady = true;
    setTabEnabled(FSearchTab, true);
  });
  // Started last, once the handler above is connected, so the finish signal cannot be missed.
  search->reindexDocumentation();
}

}  // namespace tagmetry
