#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include "MainForm.h"

namespace tagmetry {

// The icon: three tag lines indented as a tree beside a bar chart, on a dark
// blue tile. resources/tagmetry.svg is the same picture for the desktop.
QIcon MainIcon() {
  // The SVG itself where Qt can render it (the svg plugin is optional).
  if (QImageReader::supportedImageFormats().contains("svg")) {
    QIcon svg(QStringLiteral(":/icons/tagmetry.svg"));
    if (!svg.isNull()) return svg;
  }
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x68));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // Tree of tag lines: a trunk and three indented branches.
    p.setPen(QPen(QColor(0xc8, 0xd6, 0xe8), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 14), QPointF(12, 44));
    p.drawLine(QPointF(12, 26), QPointF(18, 26));
    p.drawLine(QPointF(12, 44), QPointF(18, 44));
    p.drawLine(QPointF(21, 26), QPointF(21, 35));
    p.drawLine(QPointF(21, 35), QPointF(26, 35));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 10, 22, 6), 2, 2);
    p.drawRoundedRect(QRectF(18, 23, 16, 6), 2, 2);
    p.drawRoundedRect(QRectF(26, 32, 10, 6), 2, 2);
    p.drawRoundedRect(QRectF(18, 41, 14, 6), 2, 2);
    // Bar chart.
    p.setBrush(QColor(0xf2, 0xa5, 0x3a));
    p.drawRect(QRectF(40, 30, 6, 24));
    p.setBrush(QColor(0x5c, 0xc2, 0x7a));
    p.drawRect(QRectF(48, 18, 6, 36));
    p.setBrush(QColor(0xf2, 0xd0, 0x4a));
    p.drawRect(QRectF(56, 40, 4, 14));
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace tagmetry
