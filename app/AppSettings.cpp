/*
 * Defines the program-wide globals and derives from the executable's path the folder that callers
 * prefix directly to names such as "data/close.bmp".
 */
#include "app/AppSettings.h"

std::string AppTitle;
std::string AppDir;
TColor ScrollerBorderColor = 0;
TColor ScrollerBodyColor = 0;

std::string FolderOf(const std::string& ExecutablePath) {
  std::size_t slash = ExecutablePath.rfind('/');
  if (slash == std::string::npos) return "/";
  // For "/opt/app/run" the last slash is at 8, so nine characters, "/opt/app/", are kept.
  return ExecutablePath.substr(0, slash + 1);
}

void InitSharedSettings(const std::string& ExecutablePath) {
  ScrollerBorderColor = RGB(255, 255, 255);
  ScrollerBodyColor = RGB(255, 255, 255);
  AppTitle = ProgramTitle;
  AppDir = FolderOf(ExecutablePath);
}

void ClearSharedSettings() {
  AppDir.clear();
  AppTitle.clear();
}
