/*
 * Builds a child window that shows names and versions of two programs, the author with two links,
 * and a licence note, beside three rotated captions. Utworz keeps the engine path and creates the
 * window; PoUtworzeniu then makes the controls and ends in PoZmianieDpi, which sets the
 * DPI-dependent fonts, icons and caption places. A click on a link comes back to Obsluz as a
 * notification and leaves through the replaceable callback Otworz.
 */
#include "configurator/vk_OProgramie_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include "configurator/vk_Obrazki_win.h"
#include "support/RVLabel.h"
#include "support/VerInfo.h"
#include "vk_autor.h"

namespace vk {

namespace {

constexpr wchar_t kKlasa[] = L"VornKonfOProgramie";
enum : int { IdEmail = 301, IdWww = 302 };

// Places of the layout in DIP.
constexpr RECT kPodpisy[3] = {{8, 8, 32, 128}, {8, 136, 32, 248}, {8, 256, 32, 336}};
// Both are 32 by 32 DIP (76 - 44 and 52 - 20), the size UstawIkony asks for with S(32); change
// them together.
constexpr RECT kIkony[2] = {{44, 20, 76, 52}, {44, 76, 76, 108}};

// Path of a loaded module; a null handle means the running executable. On failure the call returns
// 0, so the result is an empty string.
std::u16string Sciezka(HMODULE m) {
  wchar_t b[MAX_PATH * 2] = {};
  const DWORD n = ::GetModuleFileNameW(m, b, MAX_PATH * 2);
  return U16(std::wstring_view(b, n));
}

}  // namespace

TOProgramieWin::TOProgramieWin() {
  // The lambda reads h_ when it is called, not here, where the window does not exist yet. It
  // captures this, so it must not outlive the object.
  Otworz = [this](const std::u16string& adres) {
    ::ShellExecuteW(h_, L"open", W(adres), nullptr, nullptr, SW_SHOWNORMAL);
  };
}

TOProgramieWin::~TOProgramieWin() {
  for (HICON i : hIkony_) {
    if (i != nullptr) ::DestroyIcon(i);
  }
}

std::u16string TOProgramieWin::Email() { return VornEmail; }
std::u16string TOProgramieWin::Www() { return VornWww; }

bool TOProgramieWin::Utworz(HWND rodzic, const std::u16string& sciezkaSilnika) {
  // Stored before the window is created because PoUtworzeniu reads it for the version line.
  sciezkaSilnika_ = sciezkaSilnika;
  RejestrujKlase(kKlasa, CS_HREDRAW | CS_VREDRAW, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  // WS_EX_CONTROLPARENT lets Tab in the surrounding dialog navigation reach the two links inside
  // this child window. The 10 by 10 size is a placeholder.
  return TOkno::Utworz(kKlasa, L"", WS_CHILD | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, 0, 0, 10, 10, rodzic) !=
         nullptr;
}

bool TOProgramieWin::PoUtworzeniu() {
  const wchar_t* tytuly[3] = {L"Programy", L"Autor", L"Licencja"};
  for (int i = 0; i < 3; ++i) {
    podpisy_[i] = std::make_unique<TRVLabel>();
    // Scaled by hand because the label takes a position and a size, not a rectangle: {8, 8, 32,
    // 128} is a strip 24 wide and 120 high before scaling.
    const RECT r = SkalujProstokat(kPodpisy[i], dpi_);
    podpisy_[i]->Utworz(h_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    podpisy_[i]->UstawObrot(ob270);
    podpisy_[i]->UstawTypGradientuTla(tgPionowy);
    podpisy_[i]->UstawKolorTla1(0x800000);
    podpisy_[i]->UstawKolorTla2(0xF0C8A0);
    TRVFont f;
    f.Rozmiar = 9;
    f.Pogrubiona = true;
    f.Kolor = 0xFFFFFF;
    podpisy_[i]->UstawFont(f);
    podpisy_[i]->UstawAlignment(taCenter);
    podpisy_[i]->UstawLayout(tlCenter);
    podpisy_[i]->UstawCaption(U16(tytuly[i]));
  }
  for (int i = 0; i < 2; ++i) {
    ikony_[i] = Kontrolka(L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL, kIkony[i]);
  }
  UstawIkony();

  const std::u16string ja = Sciezka(nullptr);
  // Without an engine path, both version lines are read from the editor's own executable.
  const std::u16string silnik = sciezkaSilnika_.empty() ? ja : sciezkaSilnika_;
  const std::u16string wersjaSilnika = u"v" + WersjaPlikuTekst(silnik, u"?");
  const std::u16string wersjaEdytora = u"v" + WersjaPlikuTekst(ja, u"?");
  nazwy_[0] = Kontrolka(L"STATIC", L"Vorn", WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {88, 20, 220, 52});
  wersje_[0] = Kontrolka(L"STATIC", W(wersjaSilnika), WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {228, 20, 420, 52});
  nazwy_[1] = Kontrolka(L"STATIC", L"VornKonf", WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {88, 76, 220, 108});
  wersje_[1] = Kontrolka(L"STATIC", W(wersjaEdytora), WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {228, 76, 420, 108});

  autor_ = Kontrolka(L"STATIC", W(std::u16string(VornAutor)), WS_VISIBLE | SS_LEFT, {48, 144, 420, 164});
  const std::wstring email = L"<a>" + WStr(VornEmail) + L"</a>";
  const std::wstring www = L"<a>" + WStr(VornWww) + L"</a>";
  email_ = Kontrolka(WC_LINK, email.c_str(), WS_VISIBLE | WS_TABSTOP, {48, 176, 420, 196}, IdEmail);
  www_ = Kontrolka(WC_LINK, www.c_str(), WS_VISIBLE | WS_TABSTOP, {48, 204, 420, 224}, IdWww);
  licencja_ = Kontrolka(L"STATIC",
                        L"Program jest rozpowszechniany na zasadach licencji zapisanej w pliku Licencja.txt, "
                        L"dołączonym do programu.",
                        WS_VISIBLE | SS_LEFT, {48, 264, 520, 320});
  // Must follow the creation of the controls, since it sends them their fonts and icons.
  PoZmianieDpi();
  return true;
}

void TOProgramieWin::UstawIkony() {
  for (int i = 0; i < 2; ++i) {
    HICON stara = hIkony_[i];
    hIkony_[i] = IkonaProgramu(i, S(32));
    ::SendMessageW(ikony_[i], STM_SETICON, reinterpret_cast<WPARAM>(hIkony_[i]), 0);
    // Destroyed after the control has been given the new icon, so it never draws from a dead
    // handle. The control does not own icons set this way; the last pair is freed in the
    // destructor.
    if (stara != nullptr) ::DestroyIcon(stara);
  }
}

void TOProgramieWin::UlozPodpisy() {
  for (int i = 0; i < 3; ++i) {
    // Labels exist only once PoUtworzeniu has made them.
    if (!podpisy_[i]) continue;
    const RECT r = SkalujProstokat(kPodpisy[i], dpi_);
    podpisy_[i]->UstawRozmiar(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
}

void TOProgramieWin::PoZmianieDpi() {
  for (HWND n : nazwy_) ::SendMessageW(n, WM_SETFONT, reinterpret_cast<WPARAM>(duza_.Dla(dpi_)), TRUE);
  ::SendMessageW(autor_, WM_SETFONT, reinterpret_cast<WPARAM>(pogrubiona_.Dla(dpi_)), TRUE);
  UstawIkony();
  UlozPodpisy();
}

// Finds a control by name; an unknown name gives null. The icons, captions and licence text have
// no name here.
HWND TOProgramieWin::Element(std::u16string_view n) const {
  if (n == u"lVorn_Nazwa") return nazwy_[0];
  if (n == u"lVorn_Wersja") return wersje_[0];
  if (n == u"lVornKonf_Nazwa") return nazwy_[1];
  if (n == u"lVornKonf_Wersja") return wersje_[1];
  if (n == u"lAutor") return autor_;
  if (n == u"lEmail") return email_;
  if (n == u"lWww") return www_;
  return nullptr;
}

LRESULT TOProgramieWin::Obsluz(UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(l);
    // NM_CLICK reports the mouse and NM_RETURN the Enter key, so both ways of following a link end
    // here.
    if ((hdr->code == NM_CLICK || hdr->code == NM_RETURN) && (hdr->idFrom == IdEmail || hdr->idFrom == IdWww)) {
      // Calling an empty std::function would throw, so a cleared callback makes the links do
      // nothing.
      if (Otworz) Otworz(hdr->idFrom == IdEmail ? u"mailto:" + Email() : Www());
      return 0;
    }
  }
  if (msg == WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(w);
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    // Static controls ask their parent for colours; this paints them like the window background.
    // The brush belongs to the system and must not be deleted.
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
  }
  return TOkno::Obsluz(msg, w, l);
}

}  // namespace vk
