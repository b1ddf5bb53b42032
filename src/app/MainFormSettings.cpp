// What the window remembers in the settings file: the dialogs' start folders
// and its own place on the screen. A settings file that cannot be read or
// written is told once per session; the window goes on without it.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <string>

#include "MainForm.h"
#include "Settings.h"
#include "WindowText.h"

namespace tagmetry {

QString TMainForm::StartFolder(const char* key, const QString& fallback) {
  try {
    const TIniFile ini(FIniPath);
    if (auto v = ini.Read(kStartFolderSection, key)) return FromLocalPath(*v);
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
  return fallback;
}

void TMainForm::StoreStartFolder(const char* key, const QString& filePath) {
  try {
    TIniFile ini(FIniPath);
    ini.WriteString(kStartFolderSection, key, FolderOf(LocalPath(filePath)));
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
}

void TMainForm::ShowSettingsError(const std::exception& e) {
  if (FSettingsErrorShown) return;
  FSettingsErrorShown = true;
  FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
}

namespace {

constexpr const char* kWindowSection = "Window";
// The title bar and frame a window manager adds around the client area.
constexpr int kTitleRoom = 32;

int ReadInt(const TIniFile& ini, const char* key, bool& ok) {
  const auto v = ini.Read(kWindowSection, key);
  bool good = false;
  const int n = v ? QString::fromStdString(*v).toInt(&good) : 0;
  ok = ok && good;
  return n;
}

}  // namespace

void TMainForm::RestoreGeometry() {
  QRect saved;
  bool maximised = false;
  try {
    const TIniFile ini(FIniPath);
    bool ok = true;
    saved = QRect(ReadInt(ini, "Left", ok), ReadInt(ini, "Top", ok), ReadInt(ini, "Width", ok),
                  ReadInt(ini, "Height", ok));
    if (!ok) saved = QRect();
    maximised = ini.ReadString(kWindowSection, "Maximized", "0") == "1";
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QScreen* savedOn = saved.isEmpty() ? nullptr : QGuiApplication::screenAt(saved.center());
  if (savedOn) screen = savedOn;
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect r = savedOn ? saved : QRect(pos(), size());
  r.setWidth(std::clamp(r.width(), minimumSizeHint().width(), std::max(area.width(), 1)));
  r.setHeight(std::clamp(r.height(), minimumSizeHint().height(),
                         std::max(area.height() - kTitleRoom, 1)));
  // First start, or the screen it was on is gone: centred on this one.
  if (!savedOn) r.moveCenter(area.center());
  // Whole on the screen, the title bar included.
  if (r.bottom() + kTitleRoom > area.bottom()) r.moveBottom(area.bottom() - kTitleRoom);
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.top() < area.top()) r.moveTop(area.top());
  if (r.left() < area.left()) r.moveLeft(area.left());
  resize(r.size());
  move(r.topLeft());
  if (maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::StoreGeometry() {
  // The normal geometry, so a maximised window comes back to its old size.
  const QRect r = isMaximized() ? normalGeometry() : QRect(pos(), size());
  try {
    TIniFile ini(FIniPath);
    const bool maximised = isMaximized();
    ini.Update([&](TIniFile& now) {
      now.SetString(kWindowSection, "Left", std::to_string(r.x()));
      now.SetString(kWindowSection, "Top", std::to_string(r.y()));
      now.SetString(kWindowSection, "Width", std::to_string(r.width()));
      now.SetString(kWindowSection, "Height", std::to_string(r.height()));
      now.SetString(kWindowSection, "Maximized", maximised ? "1" : "0");
    });
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
}

}  // namespace tagmetry
