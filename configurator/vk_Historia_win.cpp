/*
 * Shows the engine's recent decisions in a list that keeps itself up to date. Each timer tick
 * posts a request carrying the window's handle to the engine's thread; the answer comes back later
 * as WM_COPYDATA, is unpacked, turned into rows and compared with what the list holds. A
 * double-click or Enter goes the other way: the row is checked against the editor's present
 * commands before its index is handed to the callback. The flag czekam_ links one tick to the
 * next, which is how a silent engine is told from one that answers.
 */
#include "configurator/vk_Historia_win.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "configurator/vk_Historia.h"
#include "configurator/vk_Okno_win.h"

namespace vk {

namespace {

// Also the time the engine has to answer: a request still open at the next tick puts "nie
// odpowiada" in the status line.
constexpr UINT OkresZapytaniaMs = 1000;
constexpr int Margines = 8, WysokoscPrzycisku = 25, SzerokoscPrzycisku = 90;

struct TKolumna {
  const wchar_t* tytul;
  int szerokosc;  // DIP
};
// The order must match the array teksty in Pokaz, whose loop counts four columns by hand; a new
// column means a change in both places.
constexpr TKolumna Kolumny[] = {{L"Czas", 90}, {L"Zdarzenie", 220}, {L"Wynik", 95}, {L"Pow\u00F3d", 440}};

std::uint32_t MsDniaTeraz() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  // 01:02:03.004 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004. The largest value, 86399999,
  // fits easily in 32 bits.
  return ((t.wHour * 60u + t.wMinute) * 60u + t.wSecond) * 1000u + t.wMilliseconds;
}

class THistoriaWin;
// Keeps the object beyond the life of its window: WM_DESTROY does not delete it, so Obsluz can
// still return through it. The next opening replaces it.
std::unique_ptr<THistoriaWin> g_okno;

class THistoriaWin final : public TOkno {
 public:
  THistoriaWin(const TSilnik& silnik, std::function<void(std::int32_t)> wybierz,
               std::function<const TPolecenia&()> polecenia)
      : silnik_(silnik), wybierz_(std::move(wybierz)), polecenia_(std::move(polecenia)) {}

  bool Otworz(HWND wlasciciel) {
    RejestrujKlase(KlasaHistoriiZdarzen);
    // The new window has no handle to ask yet, so the owner's DPI decides the starting size.
    const UINT dpi = wlasciciel != nullptr ? DpiOkna(wlasciciel) : DpiSystemu();
    const DWORD styl = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    const SIZE s = RozmiarOknaDlaKlienta(Skaluj(860, dpi), Skaluj(420, dpi), styl, WS_EX_CONTROLPARENT, false, dpi);
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
    RECT rw{};
    if (wlasciciel != nullptr && ::GetWindowRect(wlasciciel, &rw)) {
      // Centred on the owner: left 100, right 1100 and a width of 800 give 100 + (1000 - 800) / 2
      // = 200. Without an owner's rectangle the system picks the place.
      x = rw.left + (rw.right - rw.left - s.cx) / 2;
      y = rw.top + (rw.bottom - rw.top - s.cy) / 2;
    }
    if (TOkno::Utworz(KlasaHistoriiZdarzen, L"Historia zdarze\u0144", styl, WS_EX_CONTROLPARENT, x, y, s.cx, s.cy,
                      wlasciciel) == nullptr)
      return false;
    ::ShowWindow(h_, SW_SHOW);
    ::SetFocus(lista_);
    return true;
  }

  void UstawWybor(std::function<void(std::int32_t)> wybierz, std::function<const TPolecenia&()> polecenia) {
    wybierz_ = std::move(wybierz);
    polecenia_ = std::move(polecenia);
  }
  void UstawSilnik(const TSilnik& silnik) { silnik_ = silnik; }

 protected:
  bool PoUtworzeniu() override {
    // The rectangles here and below are only provisional; the call of Rozmiar further down places
    // all four controls.
    lista_ = Kontrolka(WC_LISTVIEWW, L"", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                       RECT{Margines, Margines, 200, 200}, IdListyHistorii, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(lista_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    for (int k = 0; k < static_cast<int>(std::size(Kolumny)); ++k) {
      LVCOLUMNW c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      c.pszText = const_cast<wchar_t*>(Kolumny[k].tytul);
      c.cx = S(Kolumny[k].szerokosc);
      ListView_InsertColumn(lista_, k, &c);
    }
    stan_ = Kontrolka(WC_STATICW, L"", WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS,
                      RECT{Margines, 300, 400, 300 + WysokoscPrzycisku}, IdStanuHistorii);
    odswiez_ = Kontrolka(WC_BUTTONW, L"&Od\u015Bwie\u017C", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                         RECT{500, 300, 500 + SzerokoscPrzycisku, 300 + WysokoscPrzycisku}, IdOdswiezHistorie);
    // Carries IDCANCEL, so the button and Esc from the dialog manager end in the same case of
    // Obsluz.
    zamknij_ = Kontrolka(WC_BUTTONW, L"Zamknij", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                         RECT{600, 300, 600 + SzerokoscPrzycisku, 300 + WysokoscPrzycisku}, IDCANCEL);
    RECT r{};
    ::GetClientRect(h_, &r);
    // Needed once by hand, because Rozmiar ignores any size reported before the list exists.
    Rozmiar(r.right, r.bottom);
    // Tab, Enter and Esc reach the dialog manager through the thread's loop.
    DodajOknoNiemodalne(h_);
    // Asks at once; otherwise the list would stay empty until the first tick.
    Zapytaj();
    ::SetTimer(h_, IdZegaraHistorii, OkresZapytaniaMs, nullptr);
    return true;
  }

  void Rozmiar(int cx, int cy) override {
    if (lista_ == nullptr) return;
    const int m = S(Margines), bh = S(WysokoscPrzycisku), bw = S(SzerokoscPrzycisku);
    // Laid out from the bottom right corner. With a client area of 860 x 420 at 96 DPI the buttons
    // start at y = 420 - 8 - 25 = 387, the list is 387 - 16 = 371 high, and "Zamknij" starts at x
    // = 860 - 8 - 90 = 762. The max calls keep a very small window from giving negative sizes.
    const int yPrzyciskow = cy - m - bh;
    ::MoveWindow(lista_, m, m, std::max(0, cx - 2 * m), std::max(0, yPrzyciskow - 2 * m), TRUE);
    const int xZamknij = cx - m - bw, xOdswiez = xZamknij - S(6) - bw;
    ::MoveWindow(zamknij_, xZamknij, yPrzyciskow, bw, bh, TRUE);
    ::MoveWindow(odswiez_, xOdswiez, yPrzyciskow, bw, bh, TRUE);
    ::MoveWindow(stan_, m, yPrzyciskow, std::max(0, xOdswiez - 2 * m), bh, TRUE);
  }

  void PoZmianieDpi() override {
    // The list holds column widths in pixels, so they are set anew from the table; widths the user
    // dragged are lost here.
    for (int k = 0; k < static_cast<int>(std::size(Kolumny)); ++k)
      ListView_SetColumnWidth(lista_, k, S(Kolumny[k].szerokosc));
  }

  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l) override {
    switch (msg) {
      case WM_COMMAND:
        switch (LOWORD(w)) {
          case IDCANCEL: ::DestroyWindow(h_); return 0;
          case IdOdswiezHistorie: Zapytaj(); return 0;
          case IDOK:  // Enter
            // Only the list sends it: on a focused button Enter presses that button.
            Wybierz(ListView_GetNextItem(lista_, -1, LVNI_SELECTED));
            return 0;
          default: break;
        }
        break;
      case WM_NOTIFY: {
        const auto* n = reinterpret_cast<const NMHDR*>(l);
        if (n->hwndFrom == lista_ && n->code == NM_DBLCLK) {
          // A double-click below the last row gives -1, which Wybierz turns away.
          Wybierz(reinterpret_cast<const NMITEMACTIVATE*>(l)->iItem);
          return 0;
        }
        break;
      }
      case WM_TIMER:
        if (w == IdZegaraHistorii) {
          // Must come before Zapytaj, which sets czekam_ again and would make every tick look
          // unanswered.
          if (czekam_) UstawStan(TekstSilnikNieOdpowiada);
          Zapytaj();
          return 0;
        }
        break;
      case WM_COPYDATA: {
        const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
        if (cds == nullptr || cds->dwData != ZnacznikHistorii) return FALSE;
        std::vector<TRekordHistorii> rekordy;
        TNaglowekHistorii naglowek;
        // Nothing in the window changes until unpacking has succeeded: a rejected answer leaves
        // the rows alone and czekam_ set.
        if (!RozpakujHistorie(static_cast<const std::uint8_t*>(cds->lpData), cds->cbData, rekordy, naglowek))
          return FALSE;
        czekam_ = false;
        // Compared before pokolenie_ is overwritten on the next line, or a change would never be
        // noticed.
        const bool innaKonfiguracja = naglowek.pokolenieTeraz != pokolenie_;
        pokolenie_ = naglowek.pokolenieTeraz;
        Pokaz(WierszeHistorii(std::move(rekordy), MsDniaTeraz(), naglowek.czasTeraz, naglowek.pokolenieTeraz),
              innaKonfiguracja);
        return TRUE;
      }
      case WM_ACTIVATE:
        if (LOWORD(w) != WA_INACTIVE) {
          HWND f = ::GetFocus();
          // Focus already on one of the window's controls stays there. Returning 0 keeps the
          // default handling from moving it to the frame.
          if (f == nullptr || (f != h_ && !::IsChild(h_, f))) ::SetFocus(lista_);
        }
        return 0;
      case WM_GETMINMAXINFO: {
        auto* mm = reinterpret_cast<MINMAXINFO*>(l);
        mm->ptMinTrackSize = {S(420), S(220)};
        return 0;
      }
      case WM_DESTROY:
        ::KillTimer(h_, IdZegaraHistorii);
        return 0;
      default: break;
    }
    return TOkno::Obsluz(msg, w, l);
  }

 private:
  void Zapytaj() {
    // The engine answers with WM_COPYDATA, and only to a window of the
    // VornKonfig.exe beside it.
    const bool wyslane =
        silnik_.IdWatku != 0 &&
        ::PostThreadMessageW(silnik_.IdWatku, WmVornHistoria, reinterpret_cast<WPARAM>(h_), 0) != FALSE;
    // A successful post only means the message was queued, so czekam_ is set further down and
    // cleared by a real answer. After a failed post there is nothing to wait for.
    if (!wyslane) {
      UstawStan(TekstSilnikNieDziala);
      return;
    }
    // The last request was answered, so an old engine warning gives way to komunikat_, often
    // empty. With no rows the text saying so is left standing.
    if (!czekam_ && !wiersze_.empty()) UstawStan(komunikat_);
    czekam_ = true;
  }

  void UstawStan(std::u16string_view t) {
    // Setting the same text every second would repaint the line for nothing.
    if (TekstOkna(stan_) != t) UstawTekst(stan_, t);
  }

  // The list is filled again only when something new came (or the rows turned
  // old with a new configuration), keeping the row the user has selected.
  void Pokaz(std::vector<TWierszHistorii> wiersze, bool innaKonfiguracja) {
    // Rows are sorted by sequence number, so size and both ends stand for the whole list. Rows 120
    // to 71 become 121 to 72 after one new record, and the first comparison already differs.
    const auto ten = [](const std::vector<TWierszHistorii>& a, const std::vector<TWierszHistorii>& b) {
      return a.size() == b.size() && (a.empty() || (a.front().numer == b.front().numer && a.back().numer == b.back().numer));
    };
    UstawStan(wiersze.empty() ? std::u16string_view(u"Brak zapisanych zdarze\u0144.") : std::u16string_view(komunikat_));
    // Another configuration forces a refill even with the same numbers, since the reason texts
    // then change.
    if (!innaKonfiguracja && ten(wiersze, wiersze_) && ListView_GetItemCount(lista_) == static_cast<int>(wiersze.size()))
      return;
    const int zaznaczony = ListView_GetNextItem(lista_, -1, LVNI_SELECTED);
    // Remembers the selection by sequence number, as a new record on top shifts the indexes. It
    // has to be read before wiersze_ is replaced; 0 means nothing to restore.
    const std::uint64_t numer =
        zaznaczony >= 0 && zaznaczony < static_cast<int>(wiersze_.size()) ? wiersze_[zaznaczony].numer : 0;
    wiersze_ = std::move(wiersze);
    ::SendMessageW(lista_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(lista_);
    for (int i = 0; i < static_cast<int>(wiersze_.size()); ++i) {
      const TWierszHistorii& w = wiersze_[i];
      // Holds the converted strings until the list has been given all four; the pointers passed
      // below point into them.
      const std::wstring teksty[] = {WStr(w.czas), WStr(w.zdarzenie), WStr(w.wynik), WStr(w.powod)};
      LVITEMW it{};
      it.mask = LVIF_TEXT;
      it.iItem = i;
      it.pszText = const_cast<wchar_t*>(teksty[0].c_str());
      ListView_InsertItem(lista_, &it);
      for (int k = 1; k < 4; ++k) ListView_SetItemText(lista_, i, k, const_cast<wchar_t*>(teksty[k].c_str()));
      if (numer != 0 && w.numer == numer) ListView_SetItemState(lista_, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Gives the arrow keys a starting row without selecting it.
    if (ListView_GetNextItem(lista_, -1, LVNI_FOCUSED) < 0 && !wiersze_.empty())
      ListView_SetItemState(lista_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    ::SendMessageW(lista_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(lista_, nullptr, TRUE);
  }

  void Wybierz(int wiersz) {
    if (wiersz < 0 || wiersz >= static_cast<int>(wiersze_.size())) return;
    const TWierszHistorii& w = wiersze_[wiersz];
    // Fetches the commands at each call, so edits made since the row was filled in count. Without
    // the callback the row leads nowhere.
    const TCelWiersza cel = polecenia_ ? CelWiersza(w, polecenia_()) : TCelWiersza::Brak;
    if (cel == TCelWiersza::Zmienione) {
      // Stored as well as shown, because the next answer writes komunikat_ to the status line
      // again and would otherwise wipe the message within a second.
      komunikat_ = TekstPolecenieZmienione(w);
      UstawStan(komunikat_);
      return;
    }
    komunikat_.clear();
    UstawStan(komunikat_);
    if (cel == TCelWiersza::Polecenie && wybierz_) wybierz_(w.polecenie);
  }

  TSilnik silnik_;
  std::function<void(std::int32_t)> wybierz_;
  std::function<const TPolecenia&()> polecenia_;  // the editor's commands as they are now
  std::vector<TWierszHistorii> wiersze_;
  std::uint64_t pokolenie_ = 0;  // the engine's configuration at the last answer
  std::u16string komunikat_;     // what the last double-click found, until the next one
  bool czekam_ = false;  // a request went out and no answer came yet
  HWND lista_ = nullptr, stan_ = nullptr, odswiez_ = nullptr, zamknij_ = nullptr;
};

}  // namespace

void PokazHistorieZdarzen(HWND wlasciciel, const TSilnik& silnik, std::function<void(std::int32_t pol)> wybierz,
                          std::function<const TPolecenia&()> polecenia) {
  // An open window is reused with the new callbacks and engine, then refreshed through the same
  // command as its button.
  if (g_okno != nullptr && g_okno->Uchwyt() != nullptr) {
    g_okno->UstawWybor(std::move(wybierz), std::move(polecenia));
    g_okno->UstawSilnik(silnik);
    HWND h = g_okno->Uchwyt();
    if (::IsIconic(h)) ::ShowWindow(h, SW_RESTORE);
    ::SetForegroundWindow(h);
    ::SendMessageW(h, WM_COMMAND, IdOdswiezHistorie, 0);
    return;
  }
  g_okno = std::make_unique<THistoriaWin>(silnik, std::move(wybierz), std::move(polecenia));
  if (!g_okno->Otworz(wlasciciel)) g_okno.reset();
}

}  // namespace vk
