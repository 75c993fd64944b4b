#pragma once
// The picture control and the timer.

#include "platform/vcl/Controls.h"

// Shows its picture at natural size in its top-left corner.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  TPicture& Picture() { return FPicture; }
  // Call after changing the picture's bitmap directly.
  void PictureChanged() { Invalidate(); }

 protected:
  void Paint() override;

 private:
  TPicture FPicture;
};

// Calls OnTimer every Interval milliseconds on the layer's clock while enabled. Changing the
// interval, the handler or the enabled state starts the period afresh.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int Interval() const { return FInterval; }
  void SetInterval(int Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

 private:
  void Restart();
  bool FEnabled = true;
  int FInterval = 1000;
  TNotifyEvent FOnTimer;
  int FTick = 0;
};
