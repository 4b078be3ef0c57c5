// ProcessMessages with a value label and the progress bar written at every
// round, as the scan does before every sector, against an empty loop in the
// same run. Also: how soon a click on Cancel is handled while the rounds
// run, and how soon the labels show their last value once the rounds stop.
//
// Targets: at most 0.25 µs added per round (median of blocks), a click
// handled within 20 ms, the last value shown within one display frame.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/base/repaint.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/rtl/sysutils.h"
#include "platform/vcl/vcl.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kRounds = 2'000'000;
constexpr long kBlock = 10'000;  // rounds per timed block

constexpr std::string_view kDescription = R"(object BenchForm: TBenchForm
  Caption = "ProcessMessages"
  Width = 544
  Height = 431
  object LabelInfoCurrentSector: TLabel
    Bounds = 448, 256, 65, 13
    AutoSize = False
    Color = clBtnFace
  end
  object ProgressBar: TProgressBar
    Bounds = 8, 220, 493, 18
  end
  object ButtonCancel: TBitBtn
    Bounds = 132, 312, 97, 29
    Caption = "&Cancel"
    OnClick = ButtonCancelClick
  end
end
)";

class TBenchForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TBenchForm";
  using TForm::TForm;
  TLabel* LabelInfoCurrentSector = nullptr;
  TProgressBar* ProgressBar = nullptr;
  TBitBtn* ButtonCancel = nullptr;
  std::vector<Clock::time_point> clicksHandled;

  void ButtonCancelClick(TObject*) { clicksHandled.push_back(Clock::now()); }

  static void Bind(TFormBinder<TBenchForm>& b) {
    VCL_COMPONENT(b, LabelInfoCurrentSector);
    VCL_COMPONENT(b, ProgressBar);
    VCL_COMPONENT(b, ButtonCancel);
    VCL_HANDLER(b, ButtonCancelClick);
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Nanoseconds per round of each block of `body`.
template <class Body>
std::vector<double> TimeBlocks(Body body) {
  std::vector<double> perRound;
  for (long block = 0; block < kRounds; block += kBlock) {
    const auto start = Clock::now();
    for (long i = block; i < block + kBlock; ++i) body(i);
    perRound.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kBlock);
  }
  return perRound;
}

}  // namespace

int main(int argc, char** argv) {
  vcl::VclStartup startup(argc, argv);
  vcl::RegisterFormDescription("TBENCHFORM", std::string(kDescription));
  TBenchForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  for (int i = 0; i < 20; ++i) vcl::probe::ProcessEvents();

  volatile long sink = 0;
  const std::vector<double> empty = TimeBlocks([&](long i) { sink = i; });

  // Clicks on Cancel, posted by "the user" from another thread during the rounds.
  std::vector<Clock::time_point> clicksPosted;
  std::atomic<bool> rounding{true};
  std::thread user([&] {
    for (int k = 0; k < 8; ++k) {
      for (int ms = 0; ms < 7 && rounding; ++ms) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!rounding) break;
      clicksPosted.push_back(Clock::now());
      vcl::probe::PostClick(*form->ButtonCancel);
    }
  });

  const long flushesBefore = vcl::RepaintFlushCount();
  const auto roundsStart = Clock::now();
  const std::vector<double> work = TimeBlocks([&](long i) {
    form->LabelInfoCurrentSector->SetCaption(IntToStr(i));
    form->ProgressBar->SetPosition(static_cast<int>(i * 100 / kRounds));
    Application->ProcessMessages();
  });
  const auto roundsEnd = Clock::now();
  const long flushes = vcl::RepaintFlushCount() - flushesBefore;
  rounding = false;
  user.join();

  // Back in the idle loop: how long until the widgets show the last values.
  const std::string last = IntToStr(kRounds - 1);
  while (vcl::probe::ShownText(*form->LabelInfoCurrentSector) != last ||
         vcl::probe::ShownPosition(*form->ProgressBar) != form->ProgressBar->Position()) {
    if (Clock::now() - roundsEnd > std::chrono::seconds(2)) break;
    vcl::probe::WaitForNextEvent();
  }
  const double shownAfterMs = Ms(Clock::now() - roundsEnd);

  const double emptyNs = Median(empty);
  const double workNs = Median(work);
  const double addedUs = (workNs - emptyNs) / 1000.0;
  std::printf("rounds: %ld, in blocks of %ld\n", kRounds, kBlock);
  std::printf("empty loop: median %.2f ns per round\n", emptyNs);
  std::printf("label + progress bar + ProcessMessages: median %.2f ns per round\n", workNs);
  std::printf("added per round: %.3f us (target <= 0.25 us)\n", addedUs);

  double worstClickMs = 0;
  const std::size_t handled = std::min(clicksPosted.size(), form->clicksHandled.size());
  for (std::size_t k = 0; k < handled; ++k) {
    const double ms = Ms(form->clicksHandled[k] - clicksPosted[k]);
    worstClickMs = std::max(worstClickMs, ms);
    std::printf("click %zu on Cancel handled after %.3f ms\n", k + 1, ms);
  }
  const bool allClicks = form->clicksHandled.size() == clicksPosted.size() && !clicksPosted.empty();
  std::printf("clicks posted %zu, handled %zu; worst %.3f ms (target <= 20 ms)\n", clicksPosted.size(),
              form->clicksHandled.size(), worstClickMs);
  const double frameMs = vcl::FrameMicroseconds() / 1000.0;
  std::printf("last values shown %.3f ms after the rounds stopped (target <= one frame, %.3f ms)\n", shownAfterMs,
              frameMs);

  const double roundsMs = Ms(roundsEnd - roundsStart);
  const long frames = static_cast<long>(roundsMs / frameMs) + 1;
  std::printf("repaints during the rounds: %ld in %.1f ms (at most %ld at the frame rate)\n", flushes, roundsMs,
              frames);

  const bool ok = addedUs <= 0.25 && allClicks && worstClickMs <= 20.0 && shownAfterMs <= frameMs && flushes <= frames;
  std::printf("%s\n", ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}
