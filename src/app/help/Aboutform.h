// The About window: product name, version and copyright line.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class QPushButton;

namespace tagmetry {

// Top-left corner that centres a window of aboutSize on mainGeometry:
// top = main top + main height / 2 - about height / 2, likewise for left
// (integer division).
QPoint CentredTopLeft(const QRect& mainGeometry, const QSize& aboutSize);

class THelpAbout : public QDialog {
  Q_OBJECT
 public:
  // Owned by the main window, so every About window goes with it.
  explicit THelpAbout(QWidget* parent = nullptr);

  // Moves this window to the centre of mainWindow.
  void CentreOn(const QWidget& mainWindow);

  QLabel* Heading = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* CloseBut = nullptr;

 private slots:
  void CloseButClick();
};

// Help > About: a new, non-modal About window centred on mainWindow, shown.
// Each call makes another window; all are deleted with mainWindow.
THelpAbout* ShowAbout(QWidget* mainWindow);

}  // namespace tagmetry
