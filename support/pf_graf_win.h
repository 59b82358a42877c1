#pragma once
// Drawing helpers of the caption label on GDI targets: gradients into any
// HDC rectangle (the editor's tree rows use GradientPionowy), text over a
// gradient or solid background with see-through key colours, and text placed
// in a rectangle. TColor values may name system colours; they are resolved
// when drawing.

#include <windows.h>

#include <string>

#include "support/pf_graf.h"

// An RGB value for GDI: non-negative TColor as it is, a system colour looked up now.
COLORREF KolorRGB(TColor c);

// Width and height of a text in one line with the DC's current font.
SIZE RozmiarTekstu(HDC dc, const std::u16string& tekst);

// Fill rectangle r of dc with a gradient (top to bottom / left to right).
void GradientPionowy(HDC dc, const RECT& r, TColor c1, TColor c2);
void GradientPoziomy(HDC dc, const RECT& r, TColor c1, TColor c2);

// Paints tekst into R of the canvas over a background of R's size, with the
// canvas's current font. x = y = -1 centre the text; other values are canvas
// coordinates. Transparent: the background's key colour (the first
// background colour after a solid fill, white after a gradient) lets the
// canvas show through. kluczT and kluczL are working colours that must not
// occur in the letters' or the background's gradients.
void RysujTekstGradient(HDC canvas, const std::u16string& tekst, const RECT& R, bool wordWrap, bool transparent,
                        TPF_TypGradientu litery, TPF_TypGradientu tlo, TColor kluczT, TColor kluczL, TColor tlo2,
                        TColor tlo1, TColor litery2, TColor litery1, int y, int x);

// The same onto a 24-bit picture with the given font; R is in the picture's
// coordinates.
void RysujTekstGradient(TBitmapa24& cel, HFONT font, const std::u16string& tekst, const RECT& R, bool wordWrap,
                        bool transparent, TPF_TypGradientu litery, TPF_TypGradientu tlo, TColor kluczT,
                        TColor kluczL, TColor tlo2, TColor tlo1, TColor litery2, TColor litery1, int y, int x);

// Draws tekst in R's corner, centre or edge (pion / poziom: 0 top/left,
// 1 centre, 2 bottom/right) with the DC's font, text colour and background
// mode; clip keeps it inside R.
void RysujTekstWProstokacie(HDC canvas, const RECT& R, const std::u16string& tekst, bool clip, int przesY,
                            int przesX, int pion, int poziom);

// Copies a 24-bit picture into dc at (x, y); with a key colour its pixels of
// that colour leave dc as it was.
void RysujBitmape(HDC dc, int x, int y, const TBitmapa24& bmp, const COLORREF* klucz);
