#pragma once
// What an article's text holds where the program's image folder goes: the article generator
// writes it at build time and the article window replaces it when it shows the article, so
// both take it from here. A header of its own, with no dependency, so that the build-time
// tools can include it without linking the store.

inline constexpr const char* ImageFolderMarker = "#[PathElementIMG]";
