#pragma once
// The window messages the program's controls answer, with the platform's numbers.

#include <cstdint>

#include "platform/vcl/Types.h"

struct TMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ERASEBKGND = 0x0014;  // WParam: the TCanvas* to erase on
constexpr unsigned WM_MOUSEACTIVATE = 0x0021;
constexpr unsigned WM_KEYDOWN = 0x0100;  // WParam: the virtual-key code
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;  // a key held with Alt
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_NCHITTEST = 0x0084;  // LParam: the screen point, see PointToLParam
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned CM_BASE = 0xB000;
constexpr unsigned CM_MOUSEENTER = CM_BASE + 19;
constexpr unsigned CM_MOUSELEAVE = CM_BASE + 20;

constexpr std::intptr_t HTNOWHERE = 0;
constexpr std::intptr_t HTCLIENT = 1;
constexpr std::intptr_t HTCAPTION = 2;
constexpr std::uintptr_t SC_MOVE = 0xF010;
constexpr std::intptr_t MA_ACTIVATE = 1;
constexpr std::intptr_t MA_NOACTIVATE = 3;

inline std::intptr_t PointToLParam(TPoint P) {
  return static_cast<std::intptr_t>(
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(P.Y)) << 16) |
      static_cast<std::uint16_t>(P.X));
}
inline TPoint LParamToPoint(std::intptr_t L) {
  return {static_cast<std::int16_t>(L & 0xFFFF), static_cast<std::int16_t>((L >> 16) & 0xFFFF)};
}
