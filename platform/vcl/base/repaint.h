// Coalesced repaint and the cheap message pump.
//
// A control write (a caption, a position) stores its value at once and puts
// the control in the repaint queue; the queue shows the values at most once
// a display frame, and always within one frame after the last write.
// Application.ProcessMessages asks PumpDue() at every call: an atomic flag
// that a ticker thread raises about every millisecond while the flag is being
// taken (every 5 ms before that), so that a call costs a load when nothing is
// due and pumps Qt's events when something may be.
#pragma once

#include <atomic>

class TControl;

namespace vcl {

namespace detail {
extern std::atomic<bool> pumpDue;
}

inline bool PumpDue() { return detail::pumpDue.load(std::memory_order_relaxed); }

// Handles every pending Qt event and shows the queued values when a frame
// has passed; lowers the flag.
void PumpEvents();

// Starts the ticker (once); stops it when the class library ends.
void StartPumpTicker();
void StopPumpTicker();

// The repaint queue.
void QueueRepaint(TControl& Control);
void DequeueRepaint(TControl& Control);
// Shows every queued value now.
void FlushRepaints();
// The display's frame interval in microseconds.
long FrameMicroseconds();
// How many times queued values have been shown so far (for the benchmark).
long RepaintFlushCount();

}  // namespace vcl
