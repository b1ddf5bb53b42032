/*
 * Keeps a tab strip and a combo box showing the same choice, though the strip has at most
 * kMaxTypeTabs tabs for types and the box lists them all. Fill sets up both; after that ShowItem
 * and ShowType carry a choice from the box to the strip, and SyncBox carries the current tab back.
 * When there are more types than tabs, the last type tab is shared and FChosen holds the type it
 * shows. Tab and item numbers therefore agree only up to that tab, and ClosingStart and TypeOfTab
 * do the conversion.
 */
#include "TypeStrip.h"

#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

namespace tagmetry {

namespace {

// Reached by its shortcut (Alt+G), the Go to list has its text selected, so
// that what is typed replaces it: whether the focus comes with the shortcut,
// or the list had it already (no focus event then, only the label's shortcut).
class TSelectOnShortcut : public QObject {
 public:
  // The box is the parent and deletes the filter. The label is added to what it watches in
  // SetLabel.
  explicit TSelectOnShortcut(QComboBox& box) : QObject(&box), FBox(box) { box.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    const bool shortcut =
        watched == &FBox ? e->type() == QEvent::FocusIn &&
                               static_cast<QFocusEvent*>(e)->reason() == Qt::ShortcutFocusReason
                         : e->type() == QEvent::Shortcut;
    if (!shortcut || !FBox.lineEdit()) return false;
    // The event is delivered by hand first, since handling it may move the focus or change the
    // selection; returning true then keeps it from being delivered twice.
    watched->event(e);
    if (FBox.hasFocus()) FBox.lineEdit()->selectAll();
    return true;
  }

 private:
  QComboBox& FBox;
};

}  // namespace

TTypeStrip::TTypeStrip(QTabBar& tabs, QComboBox& box)
    : FTabs(tabs), FBox(box), FModel(new QStringListModel(&box)) {
  FTabs.setUsesScrollButtons(true);
  FTabs.setExpanding(false);
  // The strip's scroll arrows are for the mouse: Tab goes past them, and the
  // arrow keys scroll the strip already.
  for (QToolButton* arrow : FTabs.findChildren<QToolButton*>()) arrow->setFocusPolicy(Qt::NoFocus);
  FBox.setModel(FModel);
  FBox.setEditable(true);
  // Typed text must not become an item: item numbers are mapped to types by position.
  FBox.setInsertPolicy(QComboBox::NoInsert);
  FBox.setMaxVisibleItems(20);
  FBox.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FBox.setMinimumContentsLength(8);
  static_cast<QListView*>(FBox.view())->setUniformItemSizes(true);
  // The completer exists only once the box is editable, so these calls must follow setEditable.
  FBox.completer()->setCompletionMode(QCompleter::PopupCompletion);
  FBox.completer()->setCaseSensitivity(Qt::CaseInsensitive);
  FBox.completer()->setFilterMode(Qt::MatchStartsWith);
  FBox.setToolTip(QStringLiteral("Record type to show: type its name"));
  FSelect = new TSelectOnShortcut(FBox);
}

void TTypeStrip::SetLabel(QLabel& label) {
  label.setBuddy(&FBox);
  label.installEventFilter(FSelect);
}

void TTypeStrip::Fill(const QStringList& fixed, QStringList types, const QStringList& closing) {
  FFixed = static_cast<int>(fixed.size());
  FClosing = static_cast<int>(closing.size());
  FTypes = std::move(types);
  FChosen = -1;
  {
    // Removing and adding tabs would send currentChanged for a half-built strip. Since the signals
    // are blocked, the caller has to show the first tab itself.
    const QSignalBlocker block(FTabs);
    // Hidden while it changes: a visible strip lays itself out at every tab.
    const bool shown = !FTabs.isHidden();
    FTabs.hide();
    while (FTabs.count() > 0) FTabs.removeTab(FTabs.count() - 1);
    for (const QString& name : fixed) FTabs.addTab(name);
    const int count = TypeCount();
    for (int t = 0; t < std::min(count, kMaxTypeTabs); ++t) FTabs.addTab(FTypes[t]);
    // With 2 fixed tabs, 50 types and 1 closing tab the strip has 43 tabs, and tab 41 is shared,
    // starting with type 39. With exactly 40 types each has its own tab and FChosen stays -1.
    if (count > kMaxTypeTabs) FChosen = kMaxTypeTabs - 1;
    for (const QString& name : closing) FTabs.addTab(name);
    FTabs.setCurrentIndex(0);
    if (shown) FTabs.show();
  }
  const QSignalBlocker block(FBox);
  FModel->setStringList(fixed + FTypes + closing);
  FBox.setCurrentIndex(0);
}

int TTypeStrip::ClosingStart() const { return FFixed + std::min(TypeCount(), kMaxTypeTabs); }

int TTypeStrip::TypeOfTab(int index) const {
  if (index < FFixed || index >= ClosingStart()) return -1;
  if (FChosen >= 0 && index == FFixed + kMaxTypeTabs - 1) return FChosen;
  return index - FFixed;
}

bool TTypeStrip::ShowType(int type) {
  if (type < 0) {
    FTabs.setCurrentIndex(0);
    return false;
  }
  if (type >= TypeCount()) return false;
  // Types 0 to 38 have tabs of their own even when the last one is shared; from 39 on they take
  // turns in it.
  if (FChosen < 0 || type < kMaxTypeTabs - 1) {
    FTabs.setCurrentIndex(FFixed + type);
    return false;
  }
  const int last = FFixed + kMaxTypeTabs - 1;
  // Set before the tab is made current, because a slot on currentChanged that asks TypeOfTab must
  // get the new type.
  FChosen = type;
  FTabs.setTabText(last, FTypes[type]);
  if (FTabs.currentIndex() == last) return true;
  FTabs.setCurrentIndex(last);
  return false;
}

bool TTypeStrip::ShowItem(int item) {
  if (item < 0) return false;
  if (item < FFixed) {
    FTabs.setCurrentIndex(item);
    return false;
  }
  if (item >= FFixed + TypeCount()) {
    // The box counts all types, the strip only its tabs: with 2 fixed tabs and 50 types, item 52
    // is closing tab 0, which is tab 42.
    const int closing = item - FFixed - TypeCount();
    if (closing < FClosing) FTabs.setCurrentIndex(ClosingStart() + closing);
    return false;
  }
  return ShowType(item - FFixed);
}

// The inverse of ShowItem. The box's signals are blocked so that following the strip does not look
// like a new choice by the user.
void TTypeStrip::SyncBox() {
  const QSignalBlocker block(FBox);
  const int index = FTabs.currentIndex();
  const int type = TypeOfTab(index);
  if (type >= 0)
    FBox.setCurrentIndex(FFixed + type);
  else if (index >= ClosingStart())
    FBox.setCurrentIndex(FFixed + TypeCount() + index - ClosingStart());
  else
    FBox.setCurrentIndex(index);
}

}  // namespace tagmetry
