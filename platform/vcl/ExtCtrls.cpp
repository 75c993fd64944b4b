/*
 * Draws a picture unscaled and runs a repeating timer whose setters all go through Restart, which
 * replaces the scheduled tick instead of adding another.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/Clock.h"
#include "platform/vcl/private/Dispatch.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
}

void TImage::Paint() {
  TBitmap& bmp = FPicture.Bitmap();
  if (bmp.Empty()) return;
  Canvas().Draw(0, 0, bmp);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  // The scheduled callback holds a bare pointer to this timer, so it must not outlive it.
  if (FTick) vclclock::Cancel(FTick);
}

void TTimer::SetEnabled(bool Value) {
  FEnabled = Value;
  Restart();
}

void TTimer::SetInterval(int Value) {
  FInterval = Value;
  Restart();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  Restart();
}

void TTimer::Restart() {
  if (FTick) vclclock::Cancel(FTick);
  FTick = 0;
  // A zero or negative interval or an empty handler leaves the timer idle, though Enabled still
  // reads true.
  if (!FEnabled || FInterval <= 0 || !FOnTimer) return;
  FTick = vclclock::Schedule(FInterval, true, [this] {
    if (Destroying()) return;
    // A copy: the handler may replace itself.
    TNotifyEvent handler = FOnTimer;
    SafeCall([&] { handler(this); });
  });
}
