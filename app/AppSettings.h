#pragma once
// The settings shared by the whole program, written once at start-up before any window
// exists and only read afterwards.

#include <string>

#include "platform/vcl/Types.h"

// The program's title: its windows carry it, and a second start finds the first by it.
inline constexpr const char* ProgramTitle = "ПЕЛОРИН";

extern std::string AppTitle;  // ProgramTitle while the program runs
extern std::string AppDir;    // the executable's folder, ending with "/"
extern TColor ScrollerBorderColor;
extern TColor ScrollerBodyColor;

// The folder part of an executable's path, separator included ("/" at the root).
std::string FolderOf(const std::string& ExecutablePath);

// Fills the four settings; ExecutablePath is the program's own real path.
void InitSharedSettings(const std::string& ExecutablePath);
// Empties the texts again at program end.
void ClearSharedSettings();
