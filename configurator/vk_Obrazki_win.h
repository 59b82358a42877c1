// The editor's pictures (drawn at build time) as Win32 image lists, menu bitmaps
// and icons, at the size that fits the window's DPI.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace vk {

// The drawn size closest to px from above (the largest one when px is bigger).
int RozmiarObrazka(int px);
// Images of the edit actions in the order of their image numbers.
HIMAGELIST UtworzListeAkcji(int px);
// Tree images: 0 command, 1 condition, 2 action.
HIMAGELIST UtworzListeDrzewa(int px);
// A premultiplied 32-bit bitmap of action image i for a menu item; caller owns it.
HBITMAP BitmapaAkcji(int i, int px);
// Program icons of the about tab: 0 engine, 1 editor; caller owns it.
HICON IkonaProgramu(int i, int px);

}  // namespace vk
