#include "RunWorker.h"

#include <QMetaObject>

namespace tagmetry {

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

void TRunWorker::Cancel() { FCancel = true; }

void TRunWorker::Wait() {
  if (FThread.joinable()) FThread.join();
}

void TRunWorker::PostToGui(std::function<void()> call) {
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

}  // namespace tagmetry
