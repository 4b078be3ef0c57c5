/*
 * Collects controls with new values and pushes them to their widgets in batches. QueueRepaint arms
 * a one-shot timer, and either that timer or PumpEvents leads to FlushRepaints, whichever comes
 * first. The queue has no lock, so it belongs to the thread that runs Qt's events; the ticker
 * thread touches only atomic flags.
 */
#include "platform/vcl/base/repaint.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/vcl/base/control.h"

namespace vcl {
namespace detail {
// Starts raised, so the first PumpDue answers yes even before the ticker runs.
std::atomic<bool> pumpDue{true};
}

namespace {

using Clock = std::chrono::steady_clock;

struct RepaintQueue {
  std::vector<TControl*> pending;
  Clock::time_point lastFlush{};
  long flushes = 0;
  std::unique_ptr<QTimer> timer;
};

RepaintQueue& Queue() {
  static RepaintQueue queue;
  return queue;
}

Clock::duration FrameInterval() {
  // Worked out at the first call and then kept: 60 Hz gives about 16.7 ms, and a rate outside 20
  // to 500 counts as 60.
  static const Clock::duration interval = [] {
    double hz = 60.0;
    if (QGuiApplication::primaryScreen() != nullptr) {
      const double rate = QGuiApplication::primaryScreen()->refreshRate();
      if (rate >= 20.0 && rate <= 500.0) hz = rate;
    }
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
  }();
  return interval;
}

void ArmTimer(RepaintQueue& q) {
  if (QCoreApplication::instance() == nullptr) return;
  if (!q.timer) {
    q.timer = std::make_unique<QTimer>();
    q.timer->setSingleShot(true);
    q.timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(q.timer.get(), &QTimer::timeout, [] { FlushRepaints(); });
  }
  if (q.timer->isActive()) return;
  const auto left = FrameInterval() - (Clock::now() - q.lastFlush);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
  // The time left is negative when the last flush is more than a frame ago; the clamp makes that
  // 0, so the timer fires as soon as events are handled.
  q.timer->start(static_cast<int>(std::clamp<long long>(ms, 0, 1000)));
}

struct Ticker {
  std::atomic<bool> stop{false};
  std::thread thread;
  ~Ticker() {
    stop = true;
    // Destroying a std::thread that is still joinable ends the program, so it is joined first.
    if (thread.joinable()) thread.join();
  }
};

Ticker& TheTicker() {
  static Ticker ticker;
  return ticker;
}

}  // namespace

void QueueRepaint(TControl& Control) {
  RepaintQueue& q = Queue();
  const bool wasEmpty = q.pending.empty();
  q.pending.push_back(&Control);
  // Only the first control into an empty queue needs the timer; later ones go out in the same
  // flush.
  if (wasEmpty) ArmTimer(q);
}

void DequeueRepaint(TControl& Control) {
  auto& p = Queue().pending;
  // Takes out every entry for the control, as QueueRepaint does not look for duplicates. The queue
  // holds plain pointers and owns none of the controls.
  p.erase(std::remove(p.begin(), p.end(), &Control), p.end());
}

void FlushRepaints() {
  RepaintQueue& q = Queue();
  q.lastFlush = Clock::now();
  ++q.flushes;
  std::vector<TControl*> batch;
  // Swapped out first, so a control queued during FlushToWidget goes into the emptied queue and
  // does not upset the loop over the batch.
  batch.swap(q.pending);
  for (TControl* c : batch) c->FlushToWidget();
  if (q.timer) q.timer->stop();
}

void PumpEvents() {
  // Lowered before the events are handled, so a tick that comes during the work raises it again
  // for the next call.
  detail::pumpDue.store(false, std::memory_order_relaxed);
  RepaintQueue& q = Queue();
  if (!q.pending.empty() && Clock::now() - q.lastFlush >= FrameInterval()) FlushRepaints();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

long RepaintFlushCount() { return Queue().flushes; }

long FrameMicroseconds() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(FrameInterval()).count());
}

void StartPumpTicker() {
  Ticker& t = TheTicker();
  if (t.thread.joinable()) return;
  // StopPumpTicker leaves this set, and a new thread that found it set would end at once.
  t.stop = false;
  t.thread = std::thread([&t] {
    while (!t.stop.load(std::memory_order_relaxed)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Not taken for a whole millisecond: no loop calls ProcessMessages
      // now, so look less often until one does.
      if (detail::pumpDue.load(std::memory_order_relaxed)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        continue;
      }
      detail::pumpDue.store(true, std::memory_order_relaxed);
    }
  });
}

void StopPumpTicker() {
  Ticker& t = TheTicker();
  if (!t.thread.joinable()) return;
  t.stop = true;
  t.thread.join();
}

}  // namespace vcl
