#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "FreeLater.h"

namespace {

// A gate the destructors below wait at until it opens.
struct TGate {
  std::mutex Lock;
  std::condition_variable Changed;
  bool Open = false;
  int Freed = 0;
};

// An object whose freeing waits for the gate (or not), then counts itself.
struct TSlowToFree {
  TGate& Gate;
  bool Waits;
  ~TSlowToFree() {
    std::unique_lock<std::mutex> hold(Gate.Lock);
    if (Waits) Gate.Changed.wait(hold, [this] { return Gate.Open; });
    ++Gate.Freed;
    Gate.Changed.notify_all();
  }
};

TEST(FreeLater, FreeingOneNeverWaitsForAnother) {
  TGate gate;
  {
    tagmetry::TFreeLater later;
    // The first is stuck freeing: the second is handed over and freed all the same.
    later.Free(std::make_shared<TSlowToFree>(gate, true));
    later.Free(std::make_shared<TSlowToFree>(gate, false));
    {
      std::unique_lock<std::mutex> hold(gate.Lock);
      gate.Changed.wait(hold, [&] { return gate.Freed == 1; });
      gate.Open = true;
      gate.Changed.notify_all();
    }
  }
  // Gone with it: every object freed, every thread joined.
  EXPECT_EQ(gate.Freed, 2);
}

TEST(FreeLater, AtExitNothingIsWaitedFor) {
  TGate gate;
  {
    tagmetry::TFreeLater later;
    later.Free(std::make_shared<TSlowToFree>(gate, true));
    later.Free(std::make_shared<TSlowToFree>(gate, false));
    {
      std::unique_lock<std::mutex> hold(gate.Lock);
      gate.Changed.wait(hold, [&] { return gate.Freed == 1; });
    }
    // Returns, and lets `later` go, while the first is still being freed.
    later.LetGoAtExit();
    EXPECT_EQ(later.Pending(), 0u);
  }
  std::unique_lock<std::mutex> hold(gate.Lock);
  EXPECT_EQ(gate.Freed, 1);
  gate.Open = true;
  gate.Changed.notify_all();
  // The gate outlives the thread still using it.
  gate.Changed.wait(hold, [&] { return gate.Freed == 2; });
}

}  // namespace
