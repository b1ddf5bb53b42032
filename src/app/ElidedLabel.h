// A one-line label that gives up width to its layout: a text longer than the
// room ends in "..." and the whole text shows in its tooltip, before the
// tooltip of its own if it has one.
#pragma once

#include <QLabel>

namespace tagmetry {

class TElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  // The text does not fit its width.
  bool Elided() const;
  // What its tooltip shows now.
  QString ShownToolTip() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;
};

}  // namespace tagmetry
