#include "RunWorker.h"

#include <QMetaObject>
#include <stdexcept>

namespace tagmetry {

TRunWorker::TRunWorker(QObject* parent) : QObject(parent) {}

TRunWorker::~TRunWorker() {
  Cancel();
  Wait();
}

bool TRunWorker::Start(std::function<void()> job) {
  if (FRunning) return false;
  Wait();
  FCancel = false;
  FRunning = true;
  const auto finish = [this](std::exception_ptr error) {
    QMetaObject::invokeMethod(
        this,
        [this, error] {
          FRunning = false;
          emit Finished(error);
        },
        Qt::QueuedConnection);
  };
  FThread = std::make_unique<TWorkerThreads>("tmy-run", 1, [job = std::move(job), finish] {
    std::exception_ptr error;
    try {
      job();
    } catch (...) {
      error = std::current_exception();
    }
    finish(error);
  });
  // The run ends as a failed one, through the same path, rather than leave
  // the window waiting for a job that never began.
  if (FThread->Started() == 0)
    finish(std::make_exception_ptr(std::runtime_error("The system could not start a thread for the run.")));
  return true;
}

void TRunWorker::Cancel() { FCancel = true; }

void TRunWorker::Wait() {
  if (FThread) FThread->Join();
}

void TRunWorker::PostToGui(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

}  // namespace tagmetry
