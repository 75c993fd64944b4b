#pragma once
// What a screen reader is told of a control, in the layer's own terms. Each control answers
// for itself (TControl's Accessible... members); the toolkit turns the answers into its
// platform's accessibility objects, and only while an assistive technology listens.

#include <cstdint>

class TControl;

enum class TAccessibleRole {
  Default,  // as the control's class decides (a setter's "no override")
  None,     // not presented: decoration, a background; its children stand in its place
  Window,
  Dialog,
  Pane,
  Button,
  StaticText,
  EditableText,
  ScrollBar,
  Document,
};

using TAccessibleStates = std::uint32_t;
constexpr TAccessibleStates asDisabled = 1 << 0;
constexpr TAccessibleStates asFocusable = 1 << 1;
constexpr TAccessibleStates asFocused = 1 << 2;
constexpr TAccessibleStates asSelectable = 1 << 3;
constexpr TAccessibleStates asSelected = 1 << 4;
constexpr TAccessibleStates asPressed = 1 << 5;
constexpr TAccessibleStates asReadOnly = 1 << 6;
constexpr TAccessibleStates asModal = 1 << 7;

// A control that has a value within a range (a scroll bar).
struct TAccessibleRange {
  int Min = 0;
  int Max = 0;
  int Value = 0;
  int Step = 1;
};

enum class TAccessibleEvent {
  Focus,
  NameChanged,
  DescriptionChanged,
  StateChanged,
  ValueChanged,
  TextChanged,
  Shown,
  Hidden,
  Gone,  // the control is being destroyed: whatever stands for it goes too
};

// Tells the toolkit (and through it a listening screen reader) that Control changed.
void NotifyAccessible(TControl* Control, TAccessibleEvent Event);
