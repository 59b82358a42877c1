// The command tree of the main window: a common-controls tree view that shows the
// model's items, reports selection, keys, expansion and drops back to the model,
// and paints its rows itself in the post-paint stage of each item.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <vector>

#include "configurator/vk_MainForm.h"
#include "configurator/vk_Okno_win.h"

namespace vk {

class TDrzewoWin final : public TOdbiorca {
 public:
  explicit TDrzewoWin(TMainForm& model) : model_(model) {}
  ~TDrzewoWin() override;
  TDrzewoWin(const TDrzewoWin&) = delete;
  TDrzewoWin& operator=(const TDrzewoWin&) = delete;

  // Creates the tree as a child of rodzic (pixels); the parent must reflect
  // notifications (OdbijPowiadomienie), as the bases of vk_Okno_win.h do.
  bool Utworz(HWND rodzic, int id, UINT dpi);
  HWND Uchwyt() const { return h_; }
  void ZmienDpi(UINT dpi);

  // The tree part of the model's view port.
  void Odbuduj(const TElementyDrzewa& elementy);
  void Zaznacz(TElement e);
  void Odswiez();

  TElement Element(HTREEITEM it) const;
  HTREEITEM Pozycja(TElement e) const;
  // The item under a point of the tree's client area; BrakElementu on empty space.
  TElement ElementPod(POINT p) const;
  bool Przeciaganie() const { return przeciagane_ != BrakElementu; }

  // The popup menu is asked for at a screen point (right press on an item, the
  // menu key or Shift+F10 on the current item).
  std::function<void(POINT)> NaMenu;

  bool Odbicie(UINT msg, WPARAM w, LPARAM l, LRESULT& wynik) override;

  // The rectangle a row is painted into (client coordinates), as the paint uses it.
  RECT ProstokatWiersza(HTREEITEM it, TElement e) const;

 private:
  static LRESULT CALLBACK Podklasa(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR dane);
  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l, bool& zrobione);
  void RysujWiersz(HDC dc, HTREEITEM it, TElement e, bool zaznaczony);
  void UtworzCzcionki();
  void ZwolnijCzcionki();
  void KoniecPrzeciagania(bool upusc, POINT p, bool kopiuj);

  TMainForm& model_;
  HWND h_ = nullptr;
  UINT dpi_ = 96;
  HIMAGELIST obrazki_ = nullptr;
  HFONT baza_ = nullptr;  // the tree's own font
  HFONT f8b_ = nullptr, f8_ = nullptr, f7_ = nullptr;
  std::vector<HTREEITEM> pozycje_;  // tree item of every model item
  TElementyDrzewa pokazane_;        // what the tree shows now, item by item
  TElement przeciagane_ = BrakElementu;
  HTREEITEM podswietlony_ = nullptr;
};

}  // namespace vk
