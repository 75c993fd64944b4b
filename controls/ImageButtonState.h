#pragma once
// The image button's states, in the order of their slices in its picture strip. The button
// takes ButtonState as an integer, as stored layouts write it; these are its values. The
// window art draws its strips in this order, so the header has no dependency and the art
// tool includes it without linking the kit.

enum TImageButtonState : int { ibsNormal = 0, ibsHover = 1, ibsPressed = 2, ibsDisabled = 3 };
