#pragma once
// Drives the toolkit layer from tests, headless on Qt's offscreen platform: the pointer,
// buttons, keys, the clock, and the pixels of a form's back buffer.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"

namespace vcltest {

// Starts Qt on the offscreen platform (unless QT_QPA_PLATFORM says otherwise), the layer's
// clock in manual time, and collects errors instead of showing the error box.
void Start();

// Errors that escaped handlers since the last call, their messages in order.
std::vector<std::string> TakeErrors();

// The pointer, in a control's client coordinates (or the screen's).
void MoveTo(TControl* Control, int X, int Y);
void MoveToScreen(TPoint Screen);
TPoint Cursor();
void Press(TMouseButton Button = mbLeft, TShiftState Shift = 0);
void Release(TMouseButton Button = mbLeft, TShiftState Shift = 0);
void ClickAt(TControl* Control, int X, int Y);
// Turns the wheel where the pointer is: 120 is one notch away from the user.
void Wheel(int Delta, TShiftState Shift = 0);

// Keys go to the widget that has the keyboard focus in the active form, as the toolkit
// reports a keyboard's: Key is the virtual-key code of the key (VK_*, a letter's or digit's
// own code), Text what it types. ScanCode is the X key code of the key's place (evdev code +
// 8), as a real keyboard sends it; 0 sends none, as a tool that types characters through a
// spare key code does (the toolkit then tells the key by what it types).
void KeyDown(std::uint16_t Key, TShiftState Shift = 0, const std::string& Text = "",
             unsigned ScanCode = 0);
// A key of the number pad: VK_NUMPAD0 to VK_NUMPAD9, VK_DECIMAL and the pad's operators.
void KeypadKeyDown(std::uint16_t Key, const std::string& Text, unsigned ScanCode);
void TypeText(const std::string& Utf8);

void AdvanceClock(int Ms);
// Runs pending Qt events, deferred releases and every pending paint.
void ProcessEvents();
void PaintAll();

// The colour at a logical point of the form (or the control). At a device pixel ratio r the
// back buffer holds r x r device pixels for each logical one: this reads the top-left one of
// them, the device pixel at (X, Y) x r rounded.
TColor Pixel(TForm* Form, int X, int Y);
TColor PixelOf(TControl* Control, int X, int Y);
// The logical area the form's back buffer holds, from (0, 0); empty before its first paint.
TRect BackBufferRect(TForm* Form);
// The back buffer's device pixels: their ratio to logical ones, their extent, and one of them.
double BackBufferRatio(TForm* Form);
TRect BackBufferDeviceRect(TForm* Form);
TColor DevicePixel(TForm* Form, int X, int Y);
// A bitmap's device pixels as a copy onto pixels of Ratio reads them: a picture read from a
// file at that ratio, one drawn on as it was drawn. Their ratio (0 for an empty bitmap),
// their extent, and one of them.
double BitmapRatio(TBitmap& Bitmap, double Ratio);
TRect BitmapDeviceRect(TBitmap& Bitmap, double Ratio);
TColor BitmapDevicePixel(TBitmap& Bitmap, double Ratio, int X, int Y);
// How many times the form's window has been painted on screen since the first call for it
// (which starts the count and returns 0).
int WindowPaints(TForm* Form);

// A fresh input dispatcher for the application, the test's pointer kept.
void ResetInput();

void Activate(TForm* Form);
// As if another program's window had come to the front.
void DeactivateAll();

// Runs Fn from inside the event loop as soon as it next turns (inside a modal loop, say).
void Post(std::function<void()> Fn);

}  // namespace vcltest
