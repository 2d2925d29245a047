#pragma once
// The pictures of the main window's form: its background, the strip over the page control,
// the bar under the chosen page button and the faces of the graphic buttons.

#include <windows.h>

enum class FormPicture { Background, Strip, Slider, Minimise, Close, Emblem, Exit };

// The page colour, which the pages and the page control are filled with.
constexpr COLORREF kPageColour = RGB(238, 241, 245);

// Draws `picture` into `area` of `dc`; `hover` draws the face shown under the mouse. The
// background is drawn for the part `area` covers of the 500 × 320 picture placed at the
// window's origin, so a control can paint what lies behind it.
void drawFormPicture(HDC dc, const RECT& area, FormPicture picture, bool hover = false);
