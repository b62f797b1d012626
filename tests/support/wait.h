#pragma once
// Waiting in a test for what the program does later (a timer, a queued call, a worker thread)
// without guessing how long it takes: events run until the condition holds. The timeout is only
// there so a test that would hang fails instead.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <chrono>
#include <thread>

namespace tessello::testing {

// Runs the events of this thread until `done()` holds; false when `timeout` passed first.
template <class Condition>
bool WaitUntil(Condition&& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const QDeadlineTimer deadline(timeout);
  while (!done()) {
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) break;
    // Nothing left to run yet: a timer is still counting or another thread is at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs the events already waiting (and those they post on the way), without waiting for any
// timer: for checking that something did NOT happen once the program has caught up.
inline void RunPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tessello::testing
