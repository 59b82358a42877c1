/*
 * Gives the dialogs their frame, two buttons, saved placement and common command handling. Umiesc
 * sets up stor_ for the placement when that is switched on. Commands pass through Obsluz to PrzyOk
 * or Komenda, and closing goes through Zakoncz, which writes stor_ before the dialog ends.
 * PokazModalnie then reduces the closing code to a bool.
 */
#include "configurator/vk_def_win.h"

#include <exception>

#include "support/RVStorage_win.h"

namespace vk {

namespace {
bool g_stanFormDialogow = true;

// Client area of the dialogs in DIP around the buttons.
constexpr int kMargines = 8;
constexpr int kPrzyciskW = 75;
constexpr int kPrzyciskH = 23;
}  // namespace

void UstawStanFormDialogow(bool zachowuj) { g_stanFormDialogow = zachowuj; }

TFormaDialogu::TFormaDialogu(std::u16string_view sekcja, std::u16string_view tytul, SIZE rozmiar)
    : sekcja_(sekcja), tytul_(WStr(tytul)), rozmiar_(rozmiar) {}

// Defined here because deleting stor_ needs the complete TRVStorageOkno, which the header only
// declares.
TFormaDialogu::~TFormaDialogu() = default;

bool TFormaDialogu::PokazModalnie(HWND wlasciciel) { return Modalny(wlasciciel) == IDOK; }

void TFormaDialogu::UtworzRamkeIPrzyciski() {
  const int w = rozmiar_.cx;
  const int h = rozmiar_.cy;
  // Laid out from the bottom right: in a 300 by 200 client the buttons start at y 169, the frame
  // ends at 163, and OK and Anuluj start at x 136 and 217.
  const int yPrzyciskow = h - kMargines - kPrzyciskH;
  // Create nothing between this frame and OK: the last step finds the frame as OK's predecessor in
  // z-order.
  Kontrolka(L"STATIC", L"", WS_VISIBLE | SS_ETCHEDFRAME, {kMargines, kMargines, w - kMargines, yPrzyciskow - 6});
  const int xAnuluj = w - kMargines - kPrzyciskW;
  const int xOk = xAnuluj - 6 - kPrzyciskW;
  ok_ = Kontrolka(L"BUTTON", L"OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                  {xOk, yPrzyciskow, xOk + kPrzyciskW, yPrzyciskow + kPrzyciskH}, IDOK);
  anuluj_ = Kontrolka(L"BUTTON", L"Anuluj", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                      {xAnuluj, yPrzyciskow, xAnuluj + kPrzyciskW, yPrzyciskow + kPrzyciskH}, IDCANCEL);
  // The frame lies under the controls created before it.
  ::SetWindowPos(::GetWindow(ok_, GW_HWNDPREV), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TFormaDialogu::Umiesc() {
  TDialog::Umiesc();
  if (!g_stanFormDialogow) return;
  try {
    stor_ = std::make_unique<TRVStorageOkno>(h_, sekcja_);
    stor_->WspolnyXML = true;
    stor_->ZachowajSizeFormy = false;
    stor_->PrzesunOknoJesliZaEkranem = true;
    stor_->PrzyPokazaniu();
  } catch (const std::exception&) {
    stor_.reset();  // the dialog works without its placement
  }
}

// Without stor_, when placement is switched off or its setup failed, this only closes; a failed
// write does not stop the closing either.
void TFormaDialogu::Zakoncz(INT_PTR kod) {
  if (stor_) {
    try {
      stor_->PrzyZamykaniu();
    } catch (const std::exception&) {
    }
  }
  Zamknij(kod);
}

INT_PTR TFormaDialogu::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_COMMAND) {
    const int id = LOWORD(w);
    try {
      if (id == IDOK) {
        // Enter reaches here even while "OK" is disabled.
        if (ok_ != nullptr && ::IsWindowEnabled(ok_) && PrzyOk()) Zakoncz(IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        Zakoncz(IDCANCEL);
        return TRUE;
      }
      if (Komenda(id, HIWORD(w), reinterpret_cast<HWND>(l))) return TRUE;
    } catch (const std::exception&) {
      // Nothing may unwind through the system's dialog procedure.
      Zakoncz(IDCANCEL);
      return TRUE;
    }
  }
  return TDialog::Obsluz(msg, w, l);
}

}  // namespace vk
