// Every pair the record pairing makes between two files, one line each
// ("reference label TAB other label", "-" for none), with the time it took:
// two lists taken before and after a change to the pairing must be equal.
//   bench_pair_list FIRST.ged SECOND.ged > PAIRS.txt
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "ComparedFile.h"
#include "RecordPairing.h"

using namespace tagmetry;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_pair_list FIRST.ged SECOND.ged\n");
    return 2;
  }
  TComparedFile a(argv[1]), b(argv[2]);
  std::atomic<int> percent{0};
  const std::atomic<bool> cancel{false};
  a.Analyse(percent, cancel, 2);
  b.Analyse(percent, cancel, 2);
  if (!a.Readable() || !b.Readable()) {
    std::fprintf(stderr, "unreadable: %s%s\n", a.Error().c_str(), b.Error().c_str());
    return 1;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const TRecordPairs pairs = PairRecords(a.Values(), b.Values());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const TFileValues& va = a.Values();
  const TFileValues& vb = b.Values();
  std::size_t paired = 0;
  for (std::uint32_t r = 0; r < pairs.OfReference.size(); ++r) {
    const std::uint32_t o = pairs.OfReference[r];
    paired += o != kNoRecord;
    const std::string left = std::to_string(r) + ":" + std::string(va.RecordLabel(r));
    const std::string right = o == kNoRecord ? "-" : std::to_string(o) + ":" + std::string(vb.RecordLabel(o));
    std::printf("%s\t%s\n", left.c_str(), right.c_str());
  }
  for (const TRecordMatch& m : pairs.Types)
    std::printf("# %s matched %lld gone %lld new %lld ambiguous %lld\n", m.Type.c_str(),
                static_cast<long long>(m.Matched), static_cast<long long>(m.Gone), static_cast<long long>(m.New),
                static_cast<long long>(m.Ambiguous));
  std::fprintf(stderr, "%zu of %zu records paired in %.3f s\n", paired, pairs.OfReference.size(), seconds);
  return 0;
}
