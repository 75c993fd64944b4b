#pragma once
// Drawing on whole device pixels when a painter draws at a device pixel ratio other than 1.
// Layout stays logical; at 1.5x a logical edge may fall on half a device pixel, where Qt
// would blend a fill's edge or give a one-pixel border one device pixel here and two there.
// An edge goes to the device pixel it rounds to, as the layer rounds a window's size, and a
// border's width becomes whole device pixels, the same on every side.

#include <QPainter>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace webgrid {

// The ratio the painter's device is drawn at; 1 on a printed sheet or a plain image.
inline double RatioOf(const QPainter& P) {
  return P.device() ? P.device()->devicePixelRatio() : 1.0;
}

// The device coordinate a logical one starts at: halves round up, as Qt rounds a window.
inline int Snap(double Device) {
  return static_cast<int>(std::floor(Device + 0.5));
}

// The painter's logical coordinates against its device's pixels, taken when made: the
// painter's translation and its device's ratio (no rotation or shear is ever set here).
class DeviceGrid {
 public:
  explicit DeviceGrid(const QPainter& P)
      : FScaleX(P.deviceTransform().m11()),
        FScaleY(P.deviceTransform().m22()),
        FOffsetX(Settled(P.deviceTransform().dx())),
        FOffsetY(Settled(P.deviceTransform().dy())),
        FRatio(RatioOf(P)) {}

  double Ratio() const { return FRatio; }
  int X(double Logical) const { return Snap(FScaleX * Logical + FOffsetX); }
  int Y(double Logical) const { return Snap(FScaleY * Logical + FOffsetY); }
  // The device pixels a logical rectangle covers; neighbours share none.
  QRect Rect(const QRect& Logical) const {
    const int left = X(Logical.x()), top = Y(Logical.y());
    return QRect(left, top, X(Logical.x() + Logical.width()) - left,
                 Y(Logical.y() + Logical.height()) - top);
  }
  // The logical rectangle whose edges lie on the device pixels' edges of Device.
  QRectF Logical(const QRect& Device) const {
    return QRectF((Device.x() - FOffsetX) / FScaleX, (Device.y() - FOffsetY) / FScaleY,
                  Device.width() / FScaleX, Device.height() / FScaleY);
  }
  // A border Width logical pixels wide in whole device pixels: at least one.
  int Width(int Logical) const {
    if (Logical <= 0) return 0;
    return std::max(1, static_cast<int>(std::floor(Logical * FRatio + 1e-9)));
  }

 private:
  // An offset that is a whole device pixel less a rounding error (a logical origin set from a
  // device one, 11 / 1.5 * 1.5) is that whole pixel, so that halves still round the same way.
  static double Settled(double Offset) { return std::round(Offset * 1e6) / 1e6; }

  double FScaleX, FScaleY, FOffsetX, FOffsetY;
  double FRatio;
};

// While it lives the painter draws in device pixels, one unit a pixel; the clip set before
// stays where it was on the device.
class DeviceSpace {
 public:
  explicit DeviceSpace(QPainter& P) : FPainter(P) {
    const double ratio = RatioOf(P);
    FPainter.save();
    FPainter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  }
  ~DeviceSpace() { FPainter.restore(); }
  DeviceSpace(const DeviceSpace&) = delete;
  DeviceSpace& operator=(const DeviceSpace&) = delete;

 private:
  QPainter& FPainter;
};

}  // namespace webgrid
