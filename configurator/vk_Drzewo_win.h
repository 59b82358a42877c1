// The command tree of the main window: a common-controls tree view that shows the
// model's items, reports selection, keys, expansion and drops back to the model,
// and paints its rows itself in the post-paint stage of each item.
//
// The view may be filtered by a searched text. The model never knows: it gives
// the full item list and full-tree items, and every item the view reports back
// (selection, keys, drops, expansion, Element, ElementPod) is a full-tree item,
// so an edit does the same on the filtered tree as on the whole one.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "configurator/vk_Akcje.h"
#include "configurator/vk_MainForm.h"
#include "configurator/vk_Okno_win.h"
#include "configurator/vk_Szukaj.h"
#include "configurator/vk_Wiersz.h"

namespace vk {

// The key kod with the modifiers held now.
TSkrot SkrotTeraz(std::uint16_t kod);

// The request of TVM_GETITEMRECT for the item it.
RECT ZadanieProstokata(HTREEITEM it);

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
  // Repaints the rows whose picture changed since they were last brought up to
  // date: caption, warning mark, highlight of the current item.
  void Odswiez();
  // The warnings were computed again: the rows whose mark appears or goes away.
  void OdswiezOstrzezenia() { Odswiez(); }

  // Shows only the commands the text finds (with their children), and the
  // model's current command even when it does not match; an empty text shows
  // the whole tree. The model's current item stays current and nothing is
  // marked modified. Each rebuild afterwards filters with the same text.
  void Szukaj(std::u16string_view tekst);
  // The text and what it finds (the current command shown beside the found
  // ones is not among them).
  const TSzukanie& Szukanie() const { return szukanie_; }

  // Full-tree items (BrakElementu / nullptr when the item is not shown).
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
  // The control's own procedure is replaced, not chained through the common
  // controls' subclassing: that chain finds its data through a window
  // property on every message, which under Wine is a call to the server, and
  // filling the tree sends it tens of thousands of messages.
  static LRESULT CALLBACK Procedura(HWND h, UINT msg, WPARAM w, LPARAM l);
  void Odlacz();
  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l, bool& zrobione);
  void RysujWiersz(HDC dc, HTREEITEM it, TElement e, bool zaznaczony);
  void UtworzCzcionki();
  void ZwolnijCzcionki();
  void KoniecPrzeciagania(bool upusc, POINT p, bool kopiuj);
  // The rows to show for the full list: all of them, or the filter's result
  // with the command of data index wymuszone (-1: none) shown as well.
  // policz: the search looks through the data again (it changed since).
  void Filtruj(const TElementyDrzewa& pelne, int wymuszone, bool policz = true);
  // Brings the tree items up to date with Wiersze(), reusing those of the
  // commands whose rows keep their shape; afterwards nothing is selected.
  void Zastosuj();
  // Replaces the items of the commands whose number of rows changed; false
  // when none did.
  bool ZmienKsztalt(const TElementyDrzewa& nowe);
  // The item of command row v (after po), with its children when it is shown
  // unfolded; the children of a folded command wait for its first unfolding.
  HTREEITEM WstawPolecenie(std::size_t v, HTREEITEM po);
  // Whether the shown row v is a command with conditions or actions.
  bool MaDzieci(std::size_t v) const;
  void WstawDzieci(std::size_t v);
  // Every command of an empty tree, pn: the first row of each.
  void WstawWszystkie(const std::vector<std::size_t>& pn);
  HTREEITEM Wstaw(const TVINSERTSTRUCTW& is);
  // Pozycja, inserting the item first when its command was never unfolded.
  HTREEITEM PozycjaWstaw(TElement e);
  void Wybierz(HTREEITEM it);  // selection made by the view itself: not reported
  TElement DoPelnego(TElement v) const;
  TElement ZPelnego(TElement e) const;

  // Invalidates the rows on the screen whose picture changed.
  void UniewaznijZmienione();
  void UniewaznijWiersz(HTREEITEM it);

  TMainForm& model_;
  HWND h_ = nullptr;
  WNDPROC wlasciwa_ = nullptr;  // the control's procedure
  UINT dpi_ = 96;
  HIMAGELIST obrazki_ = nullptr;
  HFONT baza_ = nullptr;  // the tree's own font
  HFONT f8b_ = nullptr, f8_ = nullptr, f7_ = nullptr;
  TSzukanie szukanie_;
  bool filtr_ = false;  // the rows are a filter's result, mapped by mapa_
  TDrzewoFiltru mapa_;
  // The rows to show: the model's full list (kept by the model between
  // rebuilds) or the filter's result.
  const TElementyDrzewa* pelne_ = nullptr;
  const TElementyDrzewa& Wiersze() const { return filtr_ ? mapa_.elementy : *pelne_; }
  std::vector<HTREEITEM> pozycje_;  // tree item of every row shown, by row; null until inserted
  TElementyDrzewa pokazane_;        // what the tree shows now, row by row
  std::unordered_map<HTREEITEM, TElement> wiersze_;  // the row of every item
  std::unordered_map<HTREEITEM, TWiersz> narysowane_;  // what each item last painted
  bool wlasne_ = false;  // the view changes the tree itself: nothing reaches the model
  TElement przeciagane_ = BrakElementu;
  HTREEITEM podswietlony_ = nullptr;
  // The buffer rows are drawn in before they are copied to the tree.
  HDC bufor_ = nullptr;
  HBITMAP buforBmp_ = nullptr;
  HGDIOBJ buforStary_ = nullptr;
  int buforW_ = 0, buforH_ = 0;
};

}  // namespace vk
