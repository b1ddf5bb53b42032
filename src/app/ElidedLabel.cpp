/*
 * Paints a label's text cut to the present width while text() keeps the whole of it. Elided
 * decides by font metrics whether the text fits, and the tooltip is put together from that when it
 * is asked for, so it follows each resize without stored state.
 */
#include "ElidedLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tagmetry {

bool TElidedLabel::Elided() const {
  return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QSize TElidedLabel::minimumSizeHint() const {
  // Room for a few letters and the dots; the height of one line.
  const QSize full = QLabel::minimumSizeHint();
  // QLabel's own minimum is the full text width, which would stop the layout from narrowing the
  // label. A text shorter than the sample keeps its smaller width.
  return {std::min(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("Wwww...")) +
                                     2 * margin() + contentsMargins().left() +
                                     contentsMargins().right()),
          full.height()};
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // QLabel's painting is not called, so the frame has to be drawn here.
  drawFrame(&p);
  const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
  style()->drawItemText(&p, r, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                        foregroundRole());
}

QString TElidedLabel::ShownToolTip() const {
  QString tip = toolTip();
  // A tooltip that already holds the text (a file's full path) says enough.
  if (Elided() && !tip.contains(text())) tip = tip.isEmpty() ? text() : text() + '\n' + tip;
  return tip;
}

bool TElidedLabel::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    const QString tip = ShownToolTip();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this);
    }
    // Handled in both cases, so the base class does not show the plain toolTip() instead.
    return true;
  }
  return QLabel::event(e);
}

}  // namespace tagmetry
