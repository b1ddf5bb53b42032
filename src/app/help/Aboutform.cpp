/*
 * Builds a small fixed-size About dialog and places it over the main window. ShowAbout creates the
 * dialog as a child of the main window, and the constructor sets every label, the icon and the
 * button at fixed pixel positions, with no layout object. It is then centred and shown without
 * blocking the caller. Closing only hides it, so an instance lives on until its parent is
 * destroyed.
 */
#include "Aboutform.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "ProductInfo.h"

namespace tagmetry {

namespace {

// The families are tried in order, and the style hint lets Qt pick another serif face when none is
// installed. The size is in pixels, matching the pixel positions of the labels.
QFont SerifFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Cambria"), QStringLiteral("DejaVu Serif"),
                    QStringLiteral("serif")});
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QLabel* PlacedLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  return label;
}

}  // namespace

// Each half is truncated on its own: left 100, width 1000 and an About width of 385 give 100 + 500
// - 192 = 408.
QPoint CentredTopLeft(const QRect& mainGeometry, const QSize& aboutSize) {
  return {mainGeometry.left() + mainGeometry.width() / 2 - aboutSize.width() / 2,
          mainGeometry.top() + mainGeometry.height() / 2 - aboutSize.height() / 2};
}

THelpAbout::THelpAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("HelpAbout"));
  setWindowTitle(tr("About Tagmetry"));
  setFixedSize(384, 198);
  setModal(false);

  Heading = PlacedLabel(this, QStringLiteral("Tagmetry"), 16, 47);
  Heading->setObjectName(QStringLiteral("Heading"));
  Heading->setFont(SerifFont(21, true));
  QPalette blue = Heading->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 64));
  Heading->setPalette(blue);

  Label1 = PlacedLabel(this, tr("Display GEDCOM File Statistics"), 16, 82);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(SerifFont(12, false));

  Label2 = PlacedLabel(this, QStringLiteral("Version ") + QString::fromUtf8(kProductVersion), 16, 104);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = PlacedLabel(this, QStringLiteral("Copyright ") + QString::fromUtf8(kCopyright), 16, 128);
  Label3->setObjectName(QStringLiteral("Label3"));
  // Without a layout nothing else sizes the labels, so this must follow the setting of text and
  // fonts.
  for (QLabel* label : {Heading, Label1, Label2, Label3}) label->adjustSize();

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(304, 16, 56, 56);
  Image1->setScaledContents(true);
  const QIcon icon = windowIcon();
  if (!icon.isNull()) {
    // The largest size the icon has, stretched to the box.
    const QList<QSize> sizes = icon.availableSizes();
    // Starting from the box size means smaller icons never win: sizes 16, 32 and 256 pick 256,
    // while 16 and 32 alone leave 56.
    QSize best(56, 56);
    for (const QSize& s : sizes)
      if (s.width() * s.height() > best.width() * best.height()) best = s;
    Image1->setPixmap(icon.pixmap(best));
  }

  CloseBut = new QPushButton(tr("&Close"), this);
  CloseBut->setObjectName(QStringLiteral("CloseBut"));
  CloseBut->setGeometry(285, 160, 75, 25);
  CloseBut->setDefault(true);
  connect(CloseBut, &QPushButton::clicked, this, &THelpAbout::CloseButClick);
}

void THelpAbout::CloseButClick() { hide(); }

void THelpAbout::CentreOn(const QWidget& mainWindow) {
  // Client areas: known before the window is shown, unlike the frame, and both
  // windows have the same kind of frame, so centring them centres the frames.
  setGeometry(QRect(CentredTopLeft(mainWindow.geometry(), size()), size()));
}

THelpAbout* ShowAbout(QWidget* mainWindow) {
  auto* about = new THelpAbout(mainWindow);
  // Placed before show() so that the window does not appear elsewhere first and jump.
  if (mainWindow) about->CentreOn(*mainWindow);
  about->show();
  return about;
}

}  // namespace tagmetry
