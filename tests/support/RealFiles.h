// Real GEDCOM files written by others: those carried in tests/data/gedcom,
// then any others found in ../shared/gedcom beside the clone. Files whose
// licence does not let them travel are found only there; tests needing them
// skip elsewhere and say which file is missing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tagmetry::test {

// The file's path, or empty when neither place has it.
std::filesystem::path RealGedcomFile(const std::string& name);
// Every real .ged file, one per name, sorted by name.
std::vector<std::filesystem::path> RealGedcomFiles();
// Why a test that needs `name` cannot run here.
std::string MissingRealFile(const std::string& name);
// Calls `check` on each named file found; returns why the others were not
// checked, "" when none is missing.
std::string ForEachRealFile(const std::vector<std::string>& names,
                            const std::function<void(const std::filesystem::path&)>& check);
// Adds the reasons `more` (as ForEachRealFile gives them) to `missing`.
void AddMissing(std::string& missing, const std::string& more);

}  // namespace tagmetry::test
