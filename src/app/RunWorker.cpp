#include "RunWorker.h"

#include <QMetaObject>
#include <condition_variable>
#include <mutex>

namespace tagmetry {

// One call from the job to the GUI thread: pending, begun, done or dropped.
struct TRunWorker::TGuiCall {
  enum TState { Pending, Begun, Done, Dropped };
  std::mutex Lock;
  std::condition_variable Changed;
  TState State = Pending;
};

TRunWorker::TRunWorker(QObject* parent) : QObject(parent) {}

TRunWorker::~TRunWorker() {
  Cancel();
  if (FThread.joinable()) FThread.join();
}

bool TRunWorker::Start(std::function<void()> job) {
  if (FRunning) return false;
  if (FThread.joinable()) FThread.join();
  FCancel = false;
  FRunning = true;
  FThread = std::thread([this, job = std::move(job)] {
    std::exception_ptr error;
    try {
      job();
    } catch (...) {
      error = std::current_exception();
    }
    QMetaObject::invokeMethod(
        this,
        [this, error] {
          FRunning = false;
          emit Finished(error);
        },
        Qt::QueuedConnection);
  });
  return true;
}

void TRunWorker::Cancel() {
  FCancel = true;
  // Wake a job waiting for a call the GUI has not begun.
  std::shared_ptr<TGuiCall> call = std::atomic_load(&FPending);
  if (!call) return;
  std::lock_guard<std::mutex> lock(call->Lock);
  if (call->State == TGuiCall::Pending) {
    call->State = TGuiCall::Dropped;
    call->Changed.notify_all();
  }
}

void TRunWorker::Wait() {
  if (FThread.joinable()) FThread.join();
}

bool TRunWorker::CallOnGui(const std::function<void()>& call) {
  if (Cancelled()) return false;
  auto state = std::make_shared<TGuiCall>();
  std::atomic_store(&FPending, state);
  // Closes the gap between the check above and the store.
  if (Cancelled()) {
    std::atomic_store(&FPending, std::shared_ptr<TGuiCall>());
    return false;
  }
  QMetaObject::invokeMethod(
      this,
      [state, &call] {
        {
          std::lock_guard<std::mutex> lock(state->Lock);
          if (state->State != TGuiCall::Pending) return;  // dropped: `call` may be gone
          state->State = TGuiCall::Begun;
        }
        try {
          call();
        } catch (...) {
          // The call's own failure is the caller's to report; the job must
          // wake in any case.
        }
        std::lock_guard<std::mutex> lock(state->Lock);
        state->State = TGuiCall::Done;
        state->Changed.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(state->Lock);
  state->Changed.wait(lock, [&] {
    return state->State == TGuiCall::Done || state->State == TGuiCall::Dropped;
  });
  const bool made = state->State == TGuiCall::Done;
  lock.unlock();
  std::atomic_store(&FPending, std::shared_ptr<TGuiCall>());
  return made;
}

void TRunWorker::PostToGui(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

}  // namespace tagmetry
