// The GEDCOM version the window judges files by: the one each file declares,
// or one chosen in the Standard menu. The choice is kept in the settings file
// and judges the file shown again at once.
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "MainForm.h"
#include "Settings.h"

namespace tagmetry {

namespace {
constexpr const char* kConformanceSection = "Conformance";
constexpr const char* kStandardKey = "Standard";
}  // namespace

const std::vector<std::pair<QString, std::string>>& TMainForm::StandardChoices() {
  static const std::vector<std::pair<QString, std::string>> choices = {
      {QStringLiteral("As &declared"), ""},     {QStringLiteral("GEDCOM 5.5"), "5.5"},
      {QStringLiteral("GEDCOM 5.5.1"), "5.5.1"}, {QStringLiteral("GEDCOM 5.5.5"), "5.5.5"},
      {QStringLiteral("GEDCOM 7.0"), "7.0"}};
  return choices;
}

void TMainForm::BuildStandardMenu() {
  StandardMenu = menuBar()->addMenu(QStringLiteral("&Standard"));
  StandardMenu->setObjectName(QStringLiteral("StandardMenu"));
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (const auto& [title, version] : StandardChoices()) {
    QAction* a = StandardMenu->addAction(title);
    a->setCheckable(true);
    a->setData(QString::fromStdString(version));
    group->addAction(a);
    StandardActions.push_back(a);
    connect(a, &QAction::triggered, this, [this, v = version] { Command([this, v] { ChooseStandard(v); }); });
  }
  StandardActions.front()->setChecked(true);
}

void TMainForm::RestoreStandard() {
  std::string chosen;
  try {
    const TIniFile ini(FIniPath);
    chosen = ini.ReadString(kConformanceSection, kStandardKey, "");
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
  // A value no choice names (an older or edited file) is the file's own version.
  FStandard.clear();
  for (std::size_t i = 0; i < StandardActions.size(); ++i) {
    const bool on = StandardChoices()[i].second == chosen;
    StandardActions[i]->setChecked(on);
    if (on) FStandard = chosen;
  }
  if (FStandard.empty()) StandardActions.front()->setChecked(true);
}

void TMainForm::ChooseStandard(const std::string& version) {
  for (std::size_t i = 0; i < StandardActions.size(); ++i)
    StandardActions[i]->setChecked(StandardChoices()[i].second == version);
  if (version == FStandard) return;
  FStandard = version;
  try {
    TIniFile ini(FIniPath);
    ini.WriteString(kConformanceSection, kStandardKey, version);
  } catch (const std::exception& e) {
    ShowSettingsError(e);
  }
  // The file shown is judged again; a run going on keeps the version it began with.
  if (!FRunning && !FGedPath.empty()) OpenLocalFile(FGedPath);
}

}  // namespace tagmetry
