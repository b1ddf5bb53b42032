// Runs one core job on a thread of its own while the GUI thread goes on
// painting. The job tells the GUI thread things (progress) without waiting,
// and never waits for it: questions come after the job, on the GUI thread.
#pragma once

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "WorkerThreads.h"

namespace tagmetry {

class TRunWorker : public QObject {
  Q_OBJECT
 public:
  explicit TRunWorker(QObject* parent = nullptr);
  // Cancels a job still running and waits for its thread.
  ~TRunWorker() override;
  TRunWorker(const TRunWorker&) = delete;
  TRunWorker& operator=(const TRunWorker&) = delete;

  // GUI thread: starts `job` unless one is running. Finished is emitted on
  // the GUI thread when it returns or throws, or with the reason when the
  // system cannot start a thread for it.
  bool Start(std::function<void()> job);
  bool Running() const { return FRunning; }
  // Any thread: asks the job to stop.
  void Cancel();
  bool Cancelled() const { return FCancel.load(); }
  // GUI thread: waits for the job's thread to end; Finished is still
  // delivered through the event loop.
  void Wait();

  // Job thread: runs `call` on the GUI thread later, without waiting.
  void PostToGui(std::function<void()> call);

 signals:
  // error: what the job threw, or null.
  void Finished(std::exception_ptr error);

 private:
  std::unique_ptr<TWorkerThreads> FThread;
  std::atomic<bool> FCancel{false};
  bool FRunning = false;
};

}  // namespace tagmetry
