#pragma once
// Renders a page with the view's own engine into a PNG file, for looking at what the view
// draws beside a browser's rendering of the same page.

#include <string>

// Lays Html out as a view of ViewWidth x ViewHeight does (the scroll bar's strip taken when
// the page is taller) and writes the whole page, its full height, as PNG. BaseURL names the
// page relative images start from. Needs the toolkit started (Application->Initialize) and
// OLE on the thread. False with a message in Error when the PNG cannot be written.
bool RenderHTMLToPNG(const std::string& Html, const std::string& BaseURL, int ViewWidth,
                     int ViewHeight, const std::string& PngPath, std::string* Error);
