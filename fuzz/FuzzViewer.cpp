// Fuzz target: any bytes as a GEDCOM file through the analysis, then the
// viewer on a few of its tag paths (chosen by the input's last bytes): several
// batches of varying size, then the rest at once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Analysis.h"
#include "FileErrors.h"
#include "FuzzSupport.h"
#include "ReadGed.h"
#include "RecordViewer.h"

using namespace tagmetry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path;
  if (!fuzz::WriteInput(data, size, path)) return 0;
  fuzz::TAnswers answers(size ? data[0] : 0);
  TRunProgress progress;
  TAnalysis analysis(answers, progress);
  try {
    analysis.RunAnalysis(path);
  } catch (const tagmetry::EFileIOError&) {
    return 0;  // refused as no text (zero bytes): nothing was counted
  }
  const auto& sorted = analysis.SortedStats();
  if (sorted.empty()) return 0;

  for (std::size_t pick = 0; pick < 4 && pick < size; ++pick) {
    const std::uint8_t b = data[size - 1 - pick];
    const TStats& entry = *sorted[b % sorted.size()];
    if (!CanView(entry.Path())) continue;
    try {
      TRecordViewer viewer(path, std::string(entry.Path()));
      std::int64_t rows = 0, lastRecord = 0;
      auto seen = [&](std::int64_t recordNo) {
        if (recordNo < lastRecord) std::abort();  // file order
        lastRecord = recordNo;
        ++rows;
      };
      for (int k = 0; k < 3 && !viewer.Ended(); ++k) {
        const int batch = 1 + (b >> (2 * k)) % 7;
        const auto got = viewer.ShowMoreData(batch);
        if (got.size() > static_cast<std::size_t>(batch)) std::abort();
        for (const TViewRow& r : got) {
          if (r.Value.empty()) std::abort();
          seen(r.RecordNo);
        }
      }
      viewer.ShowAllData([&](std::int64_t recordNo, std::string_view value) {
        if (value.empty()) std::abort();
        seen(recordNo);
      });
      if (!viewer.Ended() || !viewer.ShowMoreData().empty()) std::abort();
      // Without questions every line was counted, so no path lists more
      // values than it has lines.
      if (answers.Asked == 0 && rows > entry.Count) std::abort();
    } catch (const EFileError&) {
    } catch (const EFileIOError&) {
    }
  }
  return 0;
}
