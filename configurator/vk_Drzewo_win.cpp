#include "configurator/vk_Drzewo_win.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "common/v_proc.h"
#include "configurator/vk_Obrazki_win.h"
#include "support/pf_graf_win.h"

namespace vk {

namespace {

constexpr COLORREF kZolty = RGB(255, 200, 0);
constexpr COLORREF kBrzegZnaku = RGB(128, 96, 0);
constexpr COLORREF kZnak = RGB(32, 32, 32);

COLORREF Kolor(TColor c) { return KolorRGB(c); }

}  // namespace

// TVM_GETITEMRECT takes the item in the rectangle it fills; copied, as the
// rectangle is no item handle.
RECT ZadanieProstokata(HTREEITEM it) {
  RECT r{};
  static_assert(sizeof it <= sizeof r);
  std::memcpy(&r, &it, sizeof it);
  return r;
}

namespace {

// The warning mark: a yellow triangle with a dark edge and a dark "!", all
// straight edges and rectangles so it stays crisp at every size. bok: width in
// pixels; the triangle is centred vertically on the row of height h.
void RysujZnakOstrzezenia(HDC dc, int x, int h, int bok) {
  const int wys = bok * 7 / 8 + 1;
  const int y = (h - wys) / 2;
  const POINT p[3] = {{x + bok / 2, y}, {x + bok - 1, y + wys - 1}, {x, y + wys - 1}};
  HBRUSH zolty = ::CreateSolidBrush(kZolty);
  HPEN brzeg = ::CreatePen(PS_SOLID, 1, kBrzegZnaku);
  HGDIOBJ sb = ::SelectObject(dc, zolty);
  HGDIOBJ sp = ::SelectObject(dc, brzeg);
  ::Polygon(dc, p, 3);
  ::SelectObject(dc, sp);
  ::SelectObject(dc, sb);
  ::DeleteObject(brzeg);
  ::DeleteObject(zolty);
  // The "!": a bar and a dot below it, at least a pixel wide.
  const int gr = std::max(1, bok / 8);
  const int sx = x + bok / 2 - gr / 2;
  const RECT kreska{sx, y + wys * 3 / 8, sx + gr, y + wys * 3 / 8 + std::max(1, wys * 5 / 16)};
  const RECT kropka{sx, y + wys - 1 - gr - std::max(1, wys / 8), sx + gr, y + wys - 1 - std::max(1, wys / 8)};
  HBRUSH ciemny = ::CreateSolidBrush(kZnak);
  ::FillRect(dc, &kreska, ciemny);
  ::FillRect(dc, &kropka, ciemny);
  ::DeleteObject(ciemny);
}

}  // namespace

TDrzewoWin::~TDrzewoWin() {
  if (h_ != nullptr && ::IsWindow(h_)) Odlacz();
  if (obrazki_ != nullptr) ::ImageList_Destroy(obrazki_);
  if (bufor_ != nullptr) {
    ::SelectObject(bufor_, buforStary_);
    ::DeleteObject(buforBmp_);
    ::DeleteDC(bufor_);
  }
  ZwolnijCzcionki();
  if (baza_ != nullptr) ::DeleteObject(baza_);
}

bool TDrzewoWin::Utworz(HWND rodzic, int id, UINT dpi) {
  dpi_ = dpi;
  h_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                             TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS,
                         0, 0, 100, 100, rodzic, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                         ::GetModuleHandleW(nullptr), nullptr);
  if (h_ == nullptr) return false;
  ::SendMessageW(h_, TVM_SETEXTENDEDSTYLE, TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
  ::SetWindowLongPtrW(h_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  wlasciwa_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(h_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TDrzewoWin::Procedura)));
  PowiazOdbiorce(h_, this);
  ZmienDpi(dpi);
  return true;
}

void TDrzewoWin::ZwolnijCzcionki() {
  for (HFONT* f : {&f8b_, &f8_, &f7_}) {
    if (*f != nullptr) ::DeleteObject(*f);
    *f = nullptr;
  }
}

void TDrzewoWin::UtworzCzcionki() {
  ZwolnijCzcionki();
  HFONT baza = UtworzCzcionkeDialogu(dpi_);
  LOGFONTW lf{};
  ::GetObjectW(baza, sizeof lf, &lf);
  ::SendMessageW(h_, WM_SETFONT, reinterpret_cast<WPARAM>(baza), FALSE);
  if (baza_ != nullptr) ::DeleteObject(baza_);
  baza_ = baza;
  auto rozmiar = [&](int pt, bool gruba) {
    LOGFONTW l = lf;
    l.lfHeight = -static_cast<LONG>(std::lround(pt * dpi_ * SkalaFormy() / 72.0));
    l.lfWidth = 0;
    l.lfWeight = gruba ? FW_BOLD : FW_NORMAL;
    return ::CreateFontIndirectW(&l);
  };
  f8b_ = rozmiar(8, true);
  f8_ = rozmiar(8, false);
  f7_ = rozmiar(7, false);
}

void TDrzewoWin::ZmienDpi(UINT dpi) {
  dpi_ = dpi;
  UtworzCzcionki();
  HIMAGELIST stara = obrazki_;
  obrazki_ = UtworzListeDrzewa(Skaluj(16, dpi_));
  ::SendMessageW(h_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(obrazki_));
  if (stara != nullptr) ::ImageList_Destroy(stara);
  ::SendMessageW(h_, TVM_SETINDENT, static_cast<WPARAM>(Skaluj(30, dpi_)), 0);
  const int wys = std::max(Skaluj(18, dpi_), RozmiarObrazka(Skaluj(16, dpi_)) + Skaluj(2, dpi_));
  ::SendMessageW(h_, TVM_SETITEMHEIGHT, static_cast<WPARAM>(wys), 0);
  ::InvalidateRect(h_, nullptr, TRUE);
}

// ---------------------------------------------------------------- the view port

void TDrzewoWin::Odbuduj(const TElementyDrzewa& elementy) {
  const TElement biez = model_.BiezNode().node;
  Filtruj(elementy, biez != BrakElementu ? model_.BiezNode().pol : -1);
  Zastosuj();
}

void TDrzewoWin::Filtruj(const TElementyDrzewa& pelne, int wymuszone, bool policz) {
  pelne_ = &pelne;
  filtr_ = szukanie_.Aktywne();
  if (!filtr_) {
    mapa_ = {};
    return;
  }
  if (policz) szukanie_.Odswiez(model_.Dane(), pelne);
  const std::size_t n = model_.Dane().Pol.size();
  std::vector<bool> pokaz(n);
  for (std::size_t i = 0; i < n; ++i) pokaz[i] = szukanie_.Widoczne(static_cast<int>(i));
  if (wymuszone >= 0 && static_cast<std::size_t>(wymuszone) < n) pokaz[static_cast<std::size_t>(wymuszone)] = true;
  mapa_ = FiltrujDrzewo(pelne, pokaz);
}

namespace {

// The first row of every command, in row order.
std::vector<std::size_t> PoczatkiPolecen(const TElementyDrzewa& w) {
  std::vector<std::size_t> p;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (w[i].rodzic == BrakElementu) p.push_back(i);
  return p;
}

// An item's text as the control takes it: tens of thousands of items are
// inserted at once, and a string of their own each would be made and freed
// for nothing.
class TTekstElementu {
 public:
  explicit TTekstElementu(std::u16string_view s) {
    if (s.size() < std::size(krotki_)) {
      std::copy(s.begin(), s.end(), krotki_);
      krotki_[s.size()] = L'\0';
    } else {
      dlugi_.assign(s.begin(), s.end());
      p_ = dlugi_.data();
    }
  }
  TTekstElementu(const TTekstElementu&) = delete;
  TTekstElementu& operator=(const TTekstElementu&) = delete;
  wchar_t* Dane() { return p_; }

 private:
  wchar_t krotki_[48];
  std::wstring dlugi_;
  wchar_t* p_ = krotki_;
};

// Rows of command k: its own and its children's.
std::size_t RozmiarBloku(const std::vector<std::size_t>& poczatki, std::size_t wierszy, std::size_t k) {
  return (k + 1 < poczatki.size() ? poczatki[k + 1] : wierszy) - poczatki[k];
}

}  // namespace

HTREEITEM TDrzewoWin::Wstaw(const TVINSERTSTRUCTW& is) {
  // Straight to the control: the view's own procedure does nothing with an
  // insertion, and a tree is filled with tens of thousands of them.
  return reinterpret_cast<HTREEITEM>(
      ::CallWindowProcW(wlasciwa_, h_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
}

bool TDrzewoWin::MaDzieci(std::size_t v) const {
  return v + 1 < pokazane_.size() && pokazane_[v + 1].rodzic == static_cast<TElement>(v);
}

HTREEITEM TDrzewoWin::WstawPolecenie(std::size_t v, HTREEITEM po) {
  const TElementDrzewa& el = pokazane_[v];
  const bool dzieci = MaDzieci(v);
  TVINSERTSTRUCTW is{};
  is.hParent = TVI_ROOT;
  is.hInsertAfter = po;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE;
  TTekstElementu t(el.tekst);
  is.item.pszText = t.Dane();
  is.item.iImage = el.obrazek;
  is.item.iSelectedImage = el.obrazek;
  // A command's conditions and actions become items when it is first
  // unfolded (TVN_ITEMEXPANDING); until then the button comes from cChildren.
  is.item.cChildren = dzieci ? 1 : 0;
  is.item.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  is.item.state = el.rozwiniety && dzieci ? TVIS_EXPANDED | TVIS_EXPANDEDONCE : 0;
  auto it = Wstaw(is);
  pozycje_[v] = it;
  if (it != nullptr) wiersze_[it] = static_cast<TElement>(v);
  return it;
}

void TDrzewoWin::WstawDzieci(std::size_t v) {
  if (v >= pozycje_.size() || pozycje_[v] == nullptr) return;
  for (std::size_t j = v + 1; j < pokazane_.size() && pokazane_[j].rodzic == static_cast<TElement>(v); ++j) {
    if (pozycje_[j] != nullptr) return;  // inserted before
    const TElementDrzewa& el = pokazane_[j];
    TVINSERTSTRUCTW is{};
    is.hParent = pozycje_[v];
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    TTekstElementu t(el.tekst);
    is.item.pszText = t.Dane();
    is.item.iImage = el.obrazek;
    is.item.iSelectedImage = el.obrazek;
    auto it = Wstaw(is);
    pozycje_[j] = it;
    if (it != nullptr) wiersze_[it] = static_cast<TElement>(j);
  }
}

void TDrzewoWin::WstawWszystkie(const std::vector<std::size_t>& pn) {
  // The control finds a parent, and an item to insert after, by a walk over
  // its items in the order they were inserted. The unfolded commands come
  // first, then their children, then the folded commands, each placed right
  // after the nearest unfolded command above it (the last such first, so they
  // end in order): every walk stays among the unfolded commands.
  const auto rozwiniety = [&](std::size_t v) { return pokazane_[v].rozwiniety && MaDzieci(v); };
  std::vector<HTREEITEM> nad(pn.size(), TVI_FIRST);
  HTREEITEM ostatni = TVI_FIRST;
  for (std::size_t b = 0; b < pn.size(); ++b) {
    nad[b] = ostatni;
    if (!rozwiniety(pn[b])) continue;
    if (HTREEITEM it = WstawPolecenie(pn[b], TVI_LAST)) ostatni = it;
  }
  for (const std::size_t v : pn) {
    if (rozwiniety(v)) WstawDzieci(v);
  }
  for (std::size_t b = pn.size(); b-- > 0;) {
    if (!rozwiniety(pn[b])) WstawPolecenie(pn[b], nad[b]);
  }
}

bool TDrzewoWin::ZmienKsztalt(const TElementyDrzewa& nowe) {
  const std::vector<std::size_t> ps = PoczatkiPolecen(pokazane_), pn = PoczatkiPolecen(nowe);
  const std::size_t ns = pokazane_.size(), nn = nowe.size();
  // The commands at both ends whose rows keep their shape keep their items;
  // only those between are deleted and inserted. The control looks an item up
  // by a walk over all items, so what it is asked per item must stay few.
  std::size_t p = 0;
  while (p < ps.size() && p < pn.size() && RozmiarBloku(ps, ns, p) == RozmiarBloku(pn, nn, p)) ++p;
  std::size_t k = 0;
  while (k < ps.size() - p && k < pn.size() - p &&
         RozmiarBloku(ps, ns, ps.size() - 1 - k) == RozmiarBloku(pn, nn, pn.size() - 1 - k)) {
    ++k;
  }
  if (p == ps.size() && p == pn.size()) return false;
  const std::size_t so = p < ps.size() ? ps[p] : ns, sk = k > 0 ? ps[ps.size() - k] : ns;
  const std::size_t nk = k > 0 ? pn[pn.size() - k] : nn;

  ::SendMessageW(h_, WM_SETREDRAW, FALSE, 0);
  for (std::size_t b = p; b < ps.size() - k; ++b) {
    if (HTREEITEM it = pozycje_[ps[b]]) ::SendMessageW(h_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(it));
  }
  // The rows before and after keep what the tree shows of them, so the pass
  // that follows brings their texts and folding up to date.
  const auto przesuniecie = static_cast<TElement>(nk) - static_cast<TElement>(sk);
  std::vector<HTREEITEM> poz(nn, nullptr);
  TElementyDrzewa pok(nowe);
  std::copy(pozycje_.begin(), pozycje_.begin() + static_cast<std::ptrdiff_t>(so), poz.begin());
  std::copy(pokazane_.begin(), pokazane_.begin() + static_cast<std::ptrdiff_t>(so), pok.begin());
  for (std::size_t i = sk; i < ns; ++i) {
    const std::size_t j = i + static_cast<std::size_t>(static_cast<std::ptrdiff_t>(przesuniecie));
    poz[j] = pozycje_[i];
    pok[j] = pokazane_[i];
    if (pok[j].rodzic != BrakElementu) pok[j].rodzic += przesuniecie;
    if (poz[j] != nullptr) wiersze_[poz[j]] = static_cast<TElement>(j);
  }
  pozycje_ = std::move(poz);
  pokazane_ = std::move(pok);
  wiersze_.reserve(nn);
  if (ps.empty()) {
    WstawWszystkie(pn);
  } else {
    // New commands first, then the children of the unfolded ones: the parent
    // of each child is then found early in the control's list.
    HTREEITEM po = p > 0 ? pozycje_[pn[p - 1]] : TVI_FIRST;
    for (std::size_t b = p; b < pn.size() - k; ++b) {
      po = WstawPolecenie(pn[b], k == 0 ? TVI_LAST : po);
      if (po == nullptr) po = TVI_LAST;
    }
    for (std::size_t b = p; b < pn.size() - k; ++b) {
      if (pokazane_[pn[b]].rozwiniety) WstawDzieci(pn[b]);
    }
  }
  ::SendMessageW(h_, WM_SETREDRAW, TRUE, 0);
  return true;
}

void TDrzewoWin::Zastosuj() {
  const bool bylo = wlasne_;
  wlasne_ = true;
  podswietlony_ = nullptr;
  const TElementyDrzewa& elementy = Wiersze();
  UniewaznijWiersz(reinterpret_cast<HTREEITEM>(::SendMessageW(h_, TVM_GETNEXTITEM, TVGN_CARET, 0)));
  ::SendMessageW(h_, TVM_SELECTITEM, TVGN_CARET, 0);
  // Most structural edits (moves, changes of kind, edits inside a command) keep
  // the tree's shape: then only the rows that differ from what the tree shows
  // are touched and repainted, which looks the same as a rebuild at a fraction
  // of its cost. Others change a few commands' rows, which are replaced alone.
  const bool ksztalt = ZmienKsztalt(elementy);
  {
    // Commands folded or unfolded (a folded command moved past an unfolded
    // one) make the tree repaint everything below them; with redrawing off it
    // does not, and only the rows between them are repainted, when the rows
    // below stay where they were.
    std::size_t pierwszy = elementy.size(), ostatni = 0;
    long netto = 0;  // rows shown more (or fewer) after the folding
    for (std::size_t i = 0; i < elementy.size(); ++i) {
      if (elementy[i].rodzic == BrakElementu && elementy[i].rozwiniety != pokazane_[i].rozwiniety) {
        pierwszy = std::min(pierwszy, i);
        ostatni = i;
        long dzieci = 0;
        for (std::size_t j = i + 1; j < elementy.size() && elementy[j].rodzic == static_cast<TElement>(i); ++j) ++dzieci;
        netto += elementy[i].rozwiniety ? dzieci : -dzieci;
      }
    }
    const bool zwijanie = pierwszy < elementy.size();
    std::size_t nastepny = elementy.size();  // the command after the last one folded or unfolded
    for (std::size_t i = ostatni + 1; zwijanie && i < elementy.size() && nastepny == elementy.size(); ++i) {
      if (elementy[i].rodzic == BrakElementu) nastepny = i;
    }
    const auto gora = [&](std::size_t i) {
      RECT r = ZadanieProstokata(pozycje_[i]);
      return ::SendMessageW(h_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r)) ? r.top : LONG_MIN;
    };
    HRGN zalegle = nullptr;
    LONG goraNastepnego = LONG_MIN;
    int przewiniecie = 0;
    if (zwijanie) {
      zalegle = ::CreateRectRgn(0, 0, 0, 0);
      ::GetUpdateRgn(h_, zalegle, FALSE);
      if (nastepny < elementy.size()) goraNastepnego = gora(nastepny);
      przewiniecie = ::GetScrollPos(h_, SB_VERT);
      ::SendMessageW(h_, WM_SETREDRAW, FALSE, 0);
      // Each fold sets the scroll bars again, which costs more than the fold
      // at a thousand commands; when as many rows are shown afterwards as
      // before (a move), the bars stay as they are.
      if (netto == 0) ::SetWindowLongPtrW(h_, GWL_STYLE, ::GetWindowLongPtrW(h_, GWL_STYLE) | TVS_NOSCROLL);
    }
    for (std::size_t i = 0; i < elementy.size(); ++i) {
      const TElementDrzewa& el = elementy[i];
      TElementDrzewa& stary = pokazane_[i];
      if ((el.tekst != stary.tekst || el.obrazek != stary.obrazek) && pozycje_[i] != nullptr) {
        std::wstring t = WStr(el.tekst);
        TVITEMW it{};
        it.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        it.hItem = pozycje_[i];
        it.pszText = t.data();
        it.iImage = el.obrazek;
        it.iSelectedImage = el.obrazek;
        ::SendMessageW(h_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
      }
      const bool zwin = el.rodzic == BrakElementu && el.rozwiniety != stary.rozwiniety;
      stary = el;
      // Unfolding inserts the children first (TVN_ITEMEXPANDING), from the rows already shown.
      if (zwin) {
        ::SendMessageW(h_, TVM_EXPAND, el.rozwiniety ? TVE_EXPAND : TVE_COLLAPSE,
                       reinterpret_cast<LPARAM>(pozycje_[i]));
      }
    }
    if (zwijanie) {
      if (netto == 0) ::SetWindowLongPtrW(h_, GWL_STYLE, ::GetWindowLongPtrW(h_, GWL_STYLE) & ~TVS_NOSCROLL);
      ::SendMessageW(h_, WM_SETREDRAW, TRUE, 0);
      // Whatever turning redrawing on invalidated is replaced by what was
      // pending before and the rows that moved.
      ::ValidateRect(h_, nullptr);
      ::InvalidateRgn(h_, zalegle, FALSE);
      ::DeleteObject(zalegle);
      RECT k{};
      ::GetClientRect(h_, &k);
      const bool przesuniete = ::GetScrollPos(h_, SB_VERT) != przewiniecie ||
                               (nastepny < elementy.size() && gora(nastepny) != goraNastepnego);
      if (przesuniete) {
        ::InvalidateRect(h_, nullptr, FALSE);
      } else {
        const LONG g = gora(pierwszy);
        RECT pas{k.left, g == LONG_MIN ? k.top : g, k.right, nastepny < elementy.size() ? gora(nastepny) : k.bottom};
        ::InvalidateRect(h_, &pas, FALSE);
      }
    }
  }
  // Every row paints its own background over the erased one; rows that moved
  // are all of those below the first one replaced.
  if (ksztalt) ::InvalidateRect(h_, nullptr, FALSE);
  UniewaznijZmienione();
  wlasne_ = bylo;
}

void TDrzewoWin::UniewaznijZmienione() {
  // Only the rows on the screen: the others are painted from the data when
  // they come into view.
  const auto zaznaczony = reinterpret_cast<HTREEITEM>(::SendMessageW(h_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  auto ile = static_cast<long>(::SendMessageW(h_, TVM_GETVISIBLECOUNT, 0, 0)) + 1;
  for (auto it = reinterpret_cast<HTREEITEM>(::SendMessageW(h_, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
       it != nullptr && ile-- > 0;
       it = reinterpret_cast<HTREEITEM>(::SendMessageW(h_, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE,
                                                       reinterpret_cast<LPARAM>(it)))) {
    const TElement e = Element(it);
    const auto obraz = WierszDrzewa(model_, e, it == zaznaczony);
    const auto n = narysowane_.find(it);
    if (!obraz || n == narysowane_.end() || !(n->second == *obraz)) UniewaznijWiersz(it);
  }
}

void TDrzewoWin::UniewaznijWiersz(HTREEITEM it) {
  if (it == nullptr) return;
  RECT r = ZadanieProstokata(it);
  // FALSE: the whole row, which is empty only when the item is folded away.
  if (::SendMessageW(h_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&r))) ::InvalidateRect(h_, &r, FALSE);
}

void TDrzewoWin::Wybierz(HTREEITEM it) {
  const bool bylo = wlasne_;
  wlasne_ = true;
  ::SendMessageW(h_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(it));
  if (it != nullptr) ::SendMessageW(h_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(it));
  wlasne_ = bylo;
}

void TDrzewoWin::Zaznacz(TElement e) {
  const TElementyDrzewa& pelne = model_.Elementy();
  if (filtr_ && e >= 0 && static_cast<std::size_t>(e) < pelne.size() && ZPelnego(e) == BrakElementu) {
    // An edit made this item current (a new command, one moved in from
    // elsewhere): it is shown although the text does not find it.
    Filtruj(pelne, pelne[static_cast<std::size_t>(e)].dane.pol);
    Zastosuj();
  }
  HTREEITEM it = PozycjaWstaw(e);
  ::SendMessageW(h_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(it));
  if (it != nullptr) ::SendMessageW(h_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(it));
}

HTREEITEM TDrzewoWin::PozycjaWstaw(TElement e) {
  const TElement v = ZPelnego(e);
  if (v < 0 || static_cast<std::size_t>(v) >= pozycje_.size()) return nullptr;
  const TElement r = pokazane_[static_cast<std::size_t>(v)].rodzic;
  if (pozycje_[static_cast<std::size_t>(v)] == nullptr && r != BrakElementu) {
    WstawDzieci(static_cast<std::size_t>(r));
  }
  return pozycje_[static_cast<std::size_t>(v)];
}

void TDrzewoWin::Odswiez() {
  if (h_ == nullptr || pelne_ == nullptr) return;
  if (Wiersze().size() != pozycje_.size()) {
    ::InvalidateRect(h_, nullptr, FALSE);
    return;
  }
  UniewaznijZmienione();
}

void TDrzewoWin::Szukaj(std::u16string_view tekst) {
  if (tekst == szukanie_.Tekst() && filtr_ == !tekst.empty()) return;
  szukanie_.Ustaw(tekst, model_.Dane(), model_.Elementy());
  const TElement biez = model_.BiezNode().node;
  // Ustaw has just looked through the commands: once per keystroke is enough.
  Filtruj(model_.Elementy(), biez != BrakElementu ? model_.BiezNode().pol : -1, false);
  Zastosuj();
  // The model's current item stays current; the view only shows it again.
  Wybierz(PozycjaWstaw(biez));
}

TElement TDrzewoWin::DoPelnego(TElement v) const {
  if (v < 0 || pelne_ == nullptr || static_cast<std::size_t>(v) >= Wiersze().size()) return BrakElementu;
  return filtr_ ? mapa_.DoPelnego(v) : v;
}

TElement TDrzewoWin::ZPelnego(TElement e) const {
  if (!filtr_) return (e >= 0 && pelne_ != nullptr && static_cast<std::size_t>(e) < pelne_->size()) ? e : BrakElementu;
  return mapa_.ZPelnego(e);
}

TElement TDrzewoWin::Element(HTREEITEM it) const {
  if (it == nullptr) return BrakElementu;
  const auto w = wiersze_.find(it);
  return w == wiersze_.end() ? BrakElementu : DoPelnego(w->second);
}

HTREEITEM TDrzewoWin::Pozycja(TElement e) const {
  const TElement v = ZPelnego(e);
  return (v >= 0 && static_cast<std::size_t>(v) < pozycje_.size()) ? pozycje_[v] : nullptr;
}

TElement TDrzewoWin::ElementPod(POINT p) const {
  TVHITTESTINFO ht{};
  ht.pt = p;
  HTREEITEM it = reinterpret_cast<HTREEITEM>(::SendMessageW(h_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
  if (it == nullptr || (ht.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)) == 0) {
    return BrakElementu;
  }
  return Element(it);
}

// ---------------------------------------------------------------- notifications

bool TDrzewoWin::Odbicie(UINT msg, WPARAM, LPARAM l, LRESULT& wynik) {
  if (msg != WM_NOTIFY) return false;
  const auto* hdr = reinterpret_cast<const NMHDR*>(l);
  switch (hdr->code) {
    case NM_CUSTOMDRAW: {
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(l);
      switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
          wynik = model_.OdswiezamTV() ? CDRF_DODEFAULT : CDRF_NOTIFYITEMDRAW;
          return true;
        case CDDS_ITEMPREPAINT:
          wynik = CDRF_NOTIFYPOSTPAINT;
          return true;
        case CDDS_ITEMPOSTPAINT: {
          if (!model_.OdswiezamTV()) {
            auto it = reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec);
            const TElement e = Element(it);
            if (e != BrakElementu) RysujWiersz(cd->nmcd.hdc, it, e, (cd->nmcd.uItemState & CDIS_SELECTED) != 0);
          }
          wynik = CDRF_DODEFAULT;
          return true;
        }
        default:
          wynik = CDRF_DODEFAULT;
          return true;
      }
    }
    case TVN_SELCHANGEDW: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(l);
      // The highlight box of the kind may reach past the text the tree repaints.
      UniewaznijWiersz(nm->itemOld.hItem);
      UniewaznijWiersz(nm->itemNew.hItem);
      if (!wlasne_) model_.PoZmianieZaznaczenia(Element(nm->itemNew.hItem));
      wynik = 0;
      return true;
    }
    case TVN_ITEMEXPANDINGW: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(l);
      if (nm->action & TVE_EXPAND) {
        const auto w = wiersze_.find(nm->itemNew.hItem);
        if (w != wiersze_.end()) WstawDzieci(static_cast<std::size_t>(w->second));
      }
      wynik = FALSE;
      return true;
    }
    case TVN_ITEMEXPANDEDW: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(l);
      const auto w = wiersze_.find(nm->itemNew.hItem);
      if ((nm->action == TVE_EXPAND || nm->action == TVE_COLLAPSE) && w != wiersze_.end()) {
        const auto v = static_cast<std::size_t>(w->second);
        pokazane_[v].rozwiniety = nm->action == TVE_EXPAND;
        // Folding done by the view itself (a filter, its selection) is no
        // user's change of the stored state.
        if (!wlasne_) model_.PoRozwinieciu(DoPelnego(static_cast<TElement>(v)), nm->action == TVE_EXPAND);
      }
      wynik = 0;
      return true;
    }
    case TVN_DELETEITEMW: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(l);
      wiersze_.erase(nm->itemOld.hItem);
      narysowane_.erase(nm->itemOld.hItem);
      wynik = 0;
      return true;
    }
    case TVN_BEGINDRAGW: {
      const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(l);
      if (model_.OdswiezamTV()) return true;
      // The press before selected the item, so the dragged item is the current one.
      const TElement e = Element(nm->itemNew.hItem);
      if (e != BrakElementu) {
        przeciagane_ = e;
        ::SetCapture(h_);
      }
      wynik = 0;
      return true;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------- mouse and keys

LRESULT CALLBACK TDrzewoWin::Procedura(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto* d = reinterpret_cast<TDrzewoWin*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
  if (d == nullptr) return ::DefWindowProcW(h, msg, w, l);
  const WNDPROC wlasciwa = d->wlasciwa_;
  bool zrobione = false;
  const LRESULT r = d->Obsluz(msg, w, l, zrobione);
  if (zrobione) return r;
  return ::CallWindowProcW(wlasciwa, h, msg, w, l);
}

void TDrzewoWin::Odlacz() {
  if (wlasciwa_ != nullptr) ::SetWindowLongPtrW(h_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wlasciwa_));
  ::SetWindowLongPtrW(h_, GWLP_USERDATA, 0);
  PowiazOdbiorce(h_, nullptr);
}

void TDrzewoWin::KoniecPrzeciagania(bool upusc, POINT p, bool kopiuj) {
  const TElement zrodlo = przeciagane_;
  przeciagane_ = BrakElementu;
  ::SendMessageW(h_, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
  podswietlony_ = nullptr;
  if (::GetCapture() == h_) ::ReleaseCapture();
  if (!upusc || zrodlo == BrakElementu) return;
  const TElement cel = ElementPod(p);
  if (cel == BrakElementu || !model_.MoznaUpuscic(cel)) return;
  model_.Upusc(zrodlo, cel, kopiuj);
}

TSkrot SkrotTeraz(std::uint16_t kod) {
  TSkrot k{kod, 0};
  if (::GetKeyState(VK_CONTROL) < 0) k.mod |= mCtrl;
  if (::GetKeyState(VK_SHIFT) < 0) k.mod |= mShift;
  if (::GetKeyState(VK_MENU) < 0) k.mod |= mAlt;
  return k;
}

LRESULT TDrzewoWin::Obsluz(UINT msg, WPARAM w, LPARAM l, bool& zrobione) {
  switch (msg) {
    case WM_GETDLGCODE:
      // Enter changes the kind of the current item: the dialog navigation must
      // leave it (and the other editing keys) to the tree.
      if (l != 0) {
        const auto* m = reinterpret_cast<const MSG*>(l);
        if (m->message == WM_KEYDOWN && m->wParam == VK_RETURN) {
          zrobione = true;
          return DLGC_WANTALLKEYS;
        }
      }
      return 0;
    case WM_LBUTTONDOWN: {
      if (model_.OdswiezamTV()) return 0;
      const POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      TVHITTESTINFO ht{};
      ht.pt = p;
      ::SendMessageW(h_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
      // The expand button keeps its own meaning; anywhere else the press makes
      // the item under it (or nothing) current.
      if (ht.flags & TVHT_ONITEMBUTTON) return 0;
      const TElement e = ElementPod(p);
      if (e != BrakElementu) {
        // Selected before the tree's own handling, which detects a drag of it.
        model_.WybierzNode(e);
        return 0;
      }
      // On empty space the tree's own handling goes first: taking the focus, it
      // selects its first item when none is selected.
      zrobione = true;
      const LRESULT r = ::CallWindowProcW(wlasciwa_, h_, msg, w, l);
      model_.WybierzNode(BrakElementu);
      return r;
    }
    case WM_RBUTTONDOWN: {
      zrobione = true;
      if (model_.OdswiezamTV()) return 0;
      ::SetFocus(h_);
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      const TElement e = ElementPod(p);
      if (e == BrakElementu) return 0;
      model_.WybierzNode(e);
      ::ClientToScreen(h_, &p);
      if (NaMenu) NaMenu(p);
      return 0;
    }
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: {
      zrobione = true;
      if (msg == WM_CONTEXTMENU && l == -1 && NaMenu) {
        // From the keyboard: at the current item.
        POINT p{0, 0};
        HTREEITEM it = Pozycja(model_.BiezNode().node);
        if (it != nullptr) {
          RECT r = ZadanieProstokata(it);
          if (::SendMessageW(h_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) p = {r.left, r.bottom};
        }
        ::ClientToScreen(h_, &p);
        NaMenu(p);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (Przeciaganie()) {
        const POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const TElement cel = ElementPod(p);
        HTREEITEM it = (cel != BrakElementu && model_.MoznaUpuscic(cel)) ? Pozycja(cel) : nullptr;
        if (it != podswietlony_) {
          ::SendMessageW(h_, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(it));
          podswietlony_ = it;
        }
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(it != nullptr ? IDC_ARROW : IDC_NO)));
        zrobione = true;
      }
      return 0;
    case WM_LBUTTONUP:
      if (Przeciaganie()) {
        zrobione = true;
        KoniecPrzeciagania(true, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, (w & MK_CONTROL) != 0);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (Przeciaganie() && reinterpret_cast<HWND>(l) != h_) KoniecPrzeciagania(false, POINT{}, false);
      return 0;
    case WM_SYSKEYUP:
      // The release of Shift+F10 must not reach the window menu either.
      if (w == VK_F10 && ::GetKeyState(VK_SHIFT) < 0) zrobione = true;
      return 0;
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN: {
      if (msg == WM_KEYDOWN && Przeciaganie()) {
        if (w == VK_ESCAPE) KoniecPrzeciagania(false, POINT{}, false);
        zrobione = true;
        return 0;
      }
      if (model_.OdswiezamTV()) return 0;
      // A tree whose tab is hidden (another tab shows) takes none of its keys.
      const bool widoczne = (::GetWindowLongPtrW(::GetParent(h_), GWL_STYLE) & WS_VISIBLE) != 0;
      const TSkrot k = SkrotTeraz(static_cast<std::uint16_t>(w));
      const std::optional<TTrasa> t =
          Trasa(k, {widoczne ? ZakladkaPolecen : -1, TMiejsceFokusu::Drzewo}, model_.BiezNode());
      if (t && t->drzewo) {
        if (t->komenda == TKomenda::Menu) {
          // The tree's own handling gives Shift+F10 nothing.
          zrobione = true;
          ::SendMessageW(h_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h_), -1);
        } else if (t->klawiszDrzewa) {
          model_.KlawiszDrzewa(*t->klawiszDrzewa);
        }
      }
      // The keys are not consumed, but Ctrl+Up/Down would move the tree's caret
      // away from the item the edit just selected.
      if (msg == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN) && k.mod == mCtrl) zrobione = true;
      return 0;
    }
    case WM_CHAR:
      // Numeric + and - (and Enter) would otherwise also expand, collapse or beep.
      if (w == L'+' || w == L'-' || w == L'\r') {
        zrobione = true;
      }
      return 0;
    case WM_SIZE:
      // Rows reach to the right edge: a new width repaints all of them.
      ::InvalidateRect(h_, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY: {
      // The control frees its own data last, with its procedure back in place.
      zrobione = true;
      HWND h = h_;
      const WNDPROC wlasciwa = wlasciwa_;
      Odlacz();
      h_ = nullptr;
      wlasciwa_ = nullptr;
      return ::CallWindowProcW(wlasciwa, h, msg, w, l);
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- row painting

RECT TDrzewoWin::ProstokatWiersza(HTREEITEM it, TElement e) const {
  const TElementDrzewa& el = model_.Elementy()[static_cast<std::size_t>(e)];
  bool komentarz = false;
  if (el.dane.level == 0 && el.dane.pol >= 0 && static_cast<std::size_t>(el.dane.pol) < model_.Dane().Pol.size()) {
    komentarz = model_.Dane().Pol[el.dane.pol].kl.typ == tkKoment;
  }
  RECT r = ZadanieProstokata(it);
  ::SendMessageW(h_, TVM_GETITEMRECT, komentarz ? FALSE : TRUE, reinterpret_cast<LPARAM>(&r));
  RECT k{};
  ::GetClientRect(h_, &k);
  r.right = k.right;
  return r;
}

void TDrzewoWin::RysujWiersz(HDC dc, HTREEITEM it, TElement e, bool zaznaczony) {
  auto wiersz = WierszDrzewa(model_, e, zaznaczony);
  if (!wiersz) return;
  const TWiersz& o = narysowane_.insert_or_assign(it, std::move(*wiersz)).first->second;

  const RECT r = ProstokatWiersza(it, e);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // One buffer for every row, grown as needed: a bitmap made for each row
  // costs more than the row's drawing.
  if (bufor_ == nullptr) bufor_ = ::CreateCompatibleDC(dc);
  if (w > buforW_ || h > buforH_) {
    buforW_ = std::max(w, buforW_);
    buforH_ = std::max(h, buforH_);
    HBITMAP nowa = ::CreateCompatibleBitmap(dc, buforW_, buforH_);
    HGDIOBJ stara = ::SelectObject(bufor_, nowa);
    if (buforBmp_ != nullptr) {
      ::DeleteObject(stara);
    } else {
      buforStary_ = stara;
    }
    buforBmp_ = nowa;
  }
  HDC mem = bufor_;
  HGDIOBJ staraF = ::SelectObject(mem, reinterpret_cast<HFONT>(::SendMessageW(h_, WM_GETFONT, 0, 0)));
  const auto czcionka = [&](TCzcionkaWiersza c) {
    return c == TCzcionkaWiersza::Gruba ? f8b_ : c == TCzcionkaWiersza::Zwykla ? f8_ : f7_;
  };
  const auto wypelnij = [&](const RECT& gdzie, COLORREF kolor) {
    HBRUSH b = ::CreateSolidBrush(kolor);
    ::FillRect(mem, &gdzie, b);
    ::DeleteObject(b);
  };
  COLORREF tlo = static_cast<COLORREF>(::SendMessageW(h_, TVM_GETBKCOLOR, 0, 0));
  if (tlo == static_cast<COLORREF>(-1)) tlo = ::GetSysColor(COLOR_WINDOW);
  const RECT cale{0, 0, w, h};
  std::wstring tekst = WStr(o.rodzaj.tekst);
  ::SelectObject(mem, czcionka(o.rodzaj.czcionka));
  ::SetBkMode(mem, TRANSPARENT);

  if (o.komentarz) {
    if (o.tlo == TTloWiersza::Wyroznienie) {
      wypelnij(cale, Kolor(kKolorWyroznienia));
    } else {
      GradientPionowy(mem, cale, 0x808080, 0xFFFFFF);
    }
    ::SetTextColor(mem, Kolor(o.rodzaj.kolor));
    RECT t{Skaluj(2, dpi_), 0, w, h};
    ::DrawTextW(mem, tekst.c_str(), static_cast<int>(tekst.size()), &t,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
  } else {
    wypelnij(cale, tlo);
    SIZE s{};
    ::GetTextExtentPoint32W(mem, tekst.c_str(), static_cast<int>(tekst.size()), &s);
    RECT box{0, 0, s.cx + Skaluj(6, dpi_), h};
    if (o.tlo == TTloWiersza::Wyroznienie) wypelnij(box, Kolor(kKolorWyroznienia));
    ::SetTextColor(mem, Kolor(o.rodzaj.kolor));
    ::DrawTextW(mem, tekst.c_str(), static_cast<int>(tekst.size()), &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    int x = box.right + Skaluj(8, dpi_);
    if (o.ostrzezenie) {
      const int bok = std::min(h - 2, Skaluj(13, dpi_));
      RysujZnakOstrzezenia(mem, box.right + Skaluj(4, dpi_), h, bok);
      x = box.right + Skaluj(4, dpi_) + bok + Skaluj(5, dpi_);
    }
    ::SelectObject(mem, czcionka(o.opis.czcionka));
    ::SetTextColor(mem, Kolor(o.opis.kolor));
    tekst = WStr(o.opis.tekst);
    RECT t{x, 0, w, h};
    ::DrawTextW(mem, tekst.c_str(), static_cast<int>(tekst.size()), &t,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
  // The fonts may be replaced (a new DPI): none stays selected.
  ::SelectObject(mem, staraF);
}

}  // namespace vk
