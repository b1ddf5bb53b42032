// A window's first size, no larger than its screen leaves room for (at a
// scale factor of 2 a size in pixels may not be).
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tagmetry {

inline void FitToScreen(QWidget& window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.resize(window.size().boundedTo(screen->availableGeometry().size() * 9 / 10));
}

}  // namespace tagmetry
