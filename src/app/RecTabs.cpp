/*
 * Asks OnChanging before the tab bar handles a press, double click, key or wheel turn, and
 * swallows the event on false.
 */
#include <QEvent>

#include "MainForm.h"

namespace tagmetry {

bool TRecTabs::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      if (OnChanging && !OnChanging()) {
        e->accept();
        return true;
      }
      break;
    default:
      break;
  }
  return QTabBar::event(e);
}

}  // namespace tagmetry
