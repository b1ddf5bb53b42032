// Record types as tabs, for any number of them: the fixed tabs first
// (Summary, Files), then a tab per record type up to kMaxTypeTabs, then the
// closing tabs (Records). A strip
// lays out slower with every tab it holds, so beyond that its last tab shows
// whichever type is picked in the Go to list beside it, which holds them all
// and finds one by typing its name. Tabs carry only names: what a tab shows
// is made when it is shown.
#pragma once

#include <QStringList>

class QComboBox;
class QLabel;
class QObject;
class QStringListModel;
class QTabBar;

namespace tagmetry {

class TTypeStrip {
 public:
  static constexpr int kMaxTypeTabs = 40;
  // Sets `box` up as the Go to list (editable, completing by name).
  TTypeStrip(QTabBar& tabs, QComboBox& box);
  // `label` names the Go to list, its shortcut leading there.
  void SetLabel(QLabel& label);

  // The tabs and the list anew, the first tab current; no signal of either.
  // The list holds every tab: the fixed ones, the types, the closing ones.
  void Fill(const QStringList& fixed, QStringList types, const QStringList& closing = {});
  // The record type a tab shows; -1 for a fixed or closing tab.
  int TypeOfTab(int index) const;
  // Makes the type current (-1: the first tab). True when the current tab
  // stays and now shows another type: no currentChanged comes, so the caller
  // shows it again.
  bool ShowType(int type);
  // The same for an item of the Go to list (the fixed tabs, the types, the
  // closing tabs).
  bool ShowItem(int item);
  // The list shows the current tab's type.
  void SyncBox();
  int TypeCount() const { return static_cast<int>(FTypes.size()); }
  const QStringList& TypeTexts() const { return FTypes; }

 private:
  QTabBar& FTabs;
  QComboBox& FBox;
  QStringListModel* FModel;
  QObject* FSelect;  // selects the list's text when its shortcut leads there
  // The first closing tab.
  int ClosingStart() const;
  int FFixed = 1;
  int FClosing = 0;
  int FChosen = -1;  // the type in the last tab, when it is shared
  QStringList FTypes;
};

}  // namespace tagmetry
