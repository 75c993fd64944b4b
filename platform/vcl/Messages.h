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

// Virtual-key codes: the keyboard's keys by place, as key events and key messages carry them.
// Letters and digits are their own upper-case ASCII codes ('A', '0').
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_TAB = 0x09;
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_MENU = 0x12;  // Alt
constexpr std::uint16_t VK_PAUSE = 0x13;
constexpr std::uint16_t VK_CAPITAL = 0x14;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_PRIOR = 0x21;  // Page Up
constexpr std::uint16_t VK_NEXT = 0x22;   // Page Down
constexpr std::uint16_t VK_END = 0x23;
constexpr std::uint16_t VK_HOME = 0x24;
constexpr std::uint16_t VK_LEFT = 0x25;
constexpr std::uint16_t VK_UP = 0x26;
constexpr std::uint16_t VK_RIGHT = 0x27;
constexpr std::uint16_t VK_DOWN = 0x28;
constexpr std::uint16_t VK_SNAPSHOT = 0x2C;  // Print Screen
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_LWIN = 0x5B;
constexpr std::uint16_t VK_APPS = 0x5D;  // the menu key
constexpr std::uint16_t VK_NUMPAD0 = 0x60;  // VK_NUMPAD0 + n for the pad's digit n
constexpr std::uint16_t VK_MULTIPLY = 0x6A;
constexpr std::uint16_t VK_ADD = 0x6B;
constexpr std::uint16_t VK_SUBTRACT = 0x6D;
constexpr std::uint16_t VK_DECIMAL = 0x6E;
constexpr std::uint16_t VK_DIVIDE = 0x6F;
constexpr std::uint16_t VK_F1 = 0x70;  // VK_F1 + n - 1 for Fn, up to F24
constexpr std::uint16_t VK_F5 = 0x74;
// The punctuation keys, named by what a US keyboard types on them.
constexpr std::uint16_t VK_OEM_1 = 0xBA;       // ;:
constexpr std::uint16_t VK_OEM_PLUS = 0xBB;    // =+
constexpr std::uint16_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr std::uint16_t VK_OEM_MINUS = 0xBD;   // -_
constexpr std::uint16_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr std::uint16_t VK_OEM_2 = 0xBF;       // /?
constexpr std::uint16_t VK_OEM_3 = 0xC0;       // `~
constexpr std::uint16_t VK_OEM_4 = 0xDB;       // [{
constexpr std::uint16_t VK_OEM_5 = 0xDC;       // backslash |
constexpr std::uint16_t VK_OEM_6 = 0xDD;       // ]}
constexpr std::uint16_t VK_OEM_7 = 0xDE;       // '"
constexpr std::uint16_t VK_OEM_102 = 0xE2;     // the extra key beside the left Shift

inline std::intptr_t PointToLParam(TPoint P) {
  return static_cast<std::intptr_t>(
      (static_cast<std::uint32_t>(static_cast<std::uint16_t>(P.Y)) << 16) |
      static_cast<std::uint16_t>(P.X));
}
inline TPoint LParamToPoint(std::intptr_t L) {
  return {static_cast<std::int16_t>(L & 0xFFFF), static_cast<std::int16_t>((L >> 16) & 0xFFFF)};
}
