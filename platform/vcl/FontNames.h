#pragma once
// The font names the program and its pages ask for (Windows names, CSS generic families),
// and the installed families that stand in for them: one table for every drawer of text.

#include <string>

// The installed family that stands in for Name (any case), or Name itself when none does.
// Liberation Sans, Serif and Mono have the metrics of Arial, Times New Roman and Courier
// New; DejaVu Sans has every glyph "Symbol" is used for.
std::string InstalledFamily(const std::string& Name);
