#pragma once
// Renders a page with the view's own engine into a PNG file, for looking at what the view
// draws beside a browser's rendering of the same page.

#include <string>

// Lays Html out as a view of ViewWidth x ViewHeight does (the scroll bar's strip taken when
// the page is taller) and writes the whole page, its full height, as PNG. BaseURL names the
// page relative images start from. At a Ratio other than 1 the page is laid out as at 1 and
// drawn with Ratio device pixels to each logical one, as a screen of that density shows it.
// Needs the toolkit started (Application->Initialize) and OLE on the thread. False with a
// message in Error when the PNG cannot be written.
bool RenderHTMLToPNG(const std::string& Html, const std::string& BaseURL, int ViewWidth,
                     int ViewHeight, const std::string& PngPath, std::string* Error,
                     double Ratio = 1);
