// Actions.
#include <algorithm>

#include "engine/vo_rozk.h"

namespace {

// Indexed by TTypKeySpec, so the order has to follow the enum; the static_assert catches a missing
// entry but not two swapped ones.
constexpr std::uint8_t KlawiszKeySpec[] = {162, 163, 164, 165, 160, 161};
static_assert(std::size(KlawiszKeySpec) == LiczbaWartosci<TTypKeySpec>);

struct TWinamp {
  std::uint32_t komenda;
  std::u16string_view obrazek;
};
constexpr TWinamp Winamp[] = {
    {40044, u"Winamp_Prev.bmp"},
    {40048, u"Winamp_Next.bmp"},
    {40045, u"Winamp_Play.bmp"},
    {40046, u"Winamp_Pause.bmp"},
    {40047, u"Winamp_Stop.bmp"},
    {40147, u"Winamp_FadeOutStop.bmp"},
    {40157, u"Winamp_StopAfterCurrent.bmp"},
    {40148, u"Winamp_FastForward.bmp"},
    {40144, u"Winamp_FastRewind.bmp"},
    {40058, u"winamp_RaiseVolume.bmp"},
    {40059, u"winamp_LowerVolume.bmp"},
    {40001, u""},
    {40323, u"Winamp_PlayAudioCD.bmp"},
    {0, u""},  // w2PlayPause: resolved to w2Pause or w2Play first
};
static_assert(std::size(Winamp) == LiczbaWartosci<TRozk_Winamp2>);

constexpr std::uint32_t Spotify[] = {46, 47, 14, 13, 12, 11};
static_assert(std::size(Spotify) == LiczbaWartosci<TSpotifySter>);

constexpr std::u16string_view KlasaWinampa = u"Winamp v1.x";
constexpr std::u16string_view KlasaSpotify = u"Chrome_WidgetWin_0";
constexpr std::intptr_t WinampStanOdtwarzania = 104;  // IPC query: 1 = playing

struct TPrzyciski {
  std::uint32_t wcisnij;
  std::uint32_t pusc;
};

// The result is a view into sciezka and must not outlive it. A path with no separator comes back
// whole.
std::u16string_view NazwaPliku(std::u16string_view sciezka) {
  const std::size_t p = sciezka.find_last_of(u"\\/");
  return p == std::u16string_view::npos ? sciezka : sciezka.substr(p + 1);
}

}  // namespace

// A value outside the enum gives 0 instead of reading past the table.
std::uint32_t KomendaWinampa(TRozk_Winamp2 w) { return WZakresie(w) ? Winamp[w].komenda : 0; }
std::u16string_view ObrazekWinampa(TRozk_Winamp2 w) { return WZakresie(w) ? Winamp[w].obrazek : u""; }
std::uint32_t KomendaSpotify(TSpotifySter s) { return WZakresie(s) ? Spotify[s] : 0; }

std::u16string TekstNapedu(char16_t dysk) {
  if (dysk >= u'a' && dysk <= u'z') dysk = static_cast<char16_t>(dysk - u'a' + u'A');
  return std::u16string{dysk, u':'};
}

void TSilnik::Otworz(const std::u16string& sciezka, bool pulpit) {
  if (porty_.Shell->Open(sciezka, pulpit)) return;
  TRekordHistorii r = NowyRekord(TZrodloHistorii::Uruchomienie, 0);
  r.powod = TPowodHistorii::KolejkaPelna;
  Historia.Dodaj(r);
}

// The up pass walks the list backwards, so keys are released in the reverse order of pressing:
// Ctrl, C going down comes up as C, Ctrl. The flag is threaded through the actions and turns true
// at trUnblockKey.
bool TSilnik::WykonajRozkazy(bool flaga, const TRozkazy& rozk, bool down, bool procedury) {
  if (down) {
    for (std::size_t i = 0; i < rozk.size(); ++i) flaga = WykonajRozkaz(flaga, rozk[i], true, procedury);
  } else {
    for (std::size_t i = rozk.size(); i-- > 0;) flaga = WykonajRozkaz(flaga, rozk[i], false, procedury);
  }
  return flaga;
}

// A full run calls this once with down true and once with down false. One-shot actions act on the
// down pass alone; mapped keys, mouse buttons and procedures get both, because they may have
// something to release. With procedury false a trProc does nothing.
bool TSilnik::WykonajRozkaz(bool flaga, const TRozkaz& r, bool down, bool procedury) {
  switch (r.typ) {
    case trMapKey:
      NacisnijKlawisz(static_cast<std::uint8_t>(r.k_vkCode), false, down, r.k_OperMapKey);
      break;
    case trMapSysKey:
      if (WZakresie(r.sk_TypKeySpec)) NacisnijKlawisz(KlawiszKeySpec[r.sk_TypKeySpec], true, down, r.sk_OperMapKey);
      break;
    case trRun:
      if (down) Otworz(r.r_Path.str(), false);
      break;
    case trWinamp2:
      if (down) SterujWinampem(r);
      break;
    case trProc:
      if (procedury) flaga = WywolajProcedure(flaga, r.p_Nazwa, down);
      break;
    case trCD:
      if (down && WZakresie(r.cd_Cmd)) porty_.Services->SterujCD(TekstNapedu(r.cd_Dysk), r.cd_Cmd);
      break;
    case trMouse:
      Mysz(r, down);
      break;
    case trShowWindow:
      if (down) porty_.Popup->PokazObrazek(r.sw_Path.str(), r.sw_Ust, true);
      break;
    case trHideWindow:
      if (down) porty_.Popup->UkryjOkienko();
      break;
    case trSetVar:
      // ZnajdzZmienna creates the variable when it is missing, so the pointer is never null here.
      if (down) ZnajdzZmienna(r.sv_Nazwa, true)->Wartosc = r.sv_Wart;
      break;
    case trCompBlock:
      if (down) Zablokuj();
      break;
    case trUnblockKey:
      flaga = true;
      break;
    case trSetClprText:
      if (down) porty_.Services->UstawTekstSchowka(r.sct_Tekst.str());
      break;
    case trWriteOnScreen:
      if (down) porty_.Popup->PokazNapis(r.wos_Tekst.str(), r.wos_KolorTla, r.wos_KolorLiter, r.wos_Ust, true);
      break;
    case trCzekaj:
      if (down) Czekaj(r.cz_CzasMS);
      break;
    case trWindowToMonitor:
      if (down) OknoNaMonitor(r.wtm_Mode);
      break;
    case trScreenBrightness: {
      // Both passes, so a relative step counts twice per key press.
      const int wartosc = r.sbr_ValueAbs ? r.sbr_Value : porty_.Services->PodajJasnosc() + r.sbr_Value;
      // A relative +10 from 95 gives 105 and is set as 100.
      porty_.Services->UstawJasnosc(std::clamp(wartosc, 0, 100));
      break;
    }
    case trSpotify:
      if (down) SterujSpotify(r.spf_Ster);
      break;
    default:
      break;
  }
  return flaga;
}

// tmkAuto follows the trigger: pressed on the down pass, released on the up pass. The other modes
// finish their work on the down pass, so tmkDown leaves the key held until something else releases
// it.
void TSilnik::NacisnijKlawisz(std::uint8_t vk, bool extended, bool down, TOperMapKey oper) {
  IInput& in = *porty_.Input;
  const std::uintptr_t tag = Znacznik();
  switch (oper) {
    case tmkAuto:
      in.SendKey(vk, extended, !down, tag);
      break;
    case tmkPress:
      if (down) {
        in.SendKey(vk, extended, false, tag);
        in.SendKey(vk, extended, true, tag);
      }
      break;
    case tmkDown:
      if (down) in.SendKey(vk, extended, false, tag);
      break;
    case tmkUp:
      if (down) in.SendKey(vk, extended, true, tag);
      break;
    default:
      break;
  }
}

// Moves and the wheel are finished inside the first switch and return. Buttons only choose their
// pair of flags there, and the second switch sends them by the same rules as NacisnijKlawisz, at
// the cursor position read on entry.
void TSilnik::Mysz(const TRozkaz& r, bool down) {
  IInput& in = *porty_.Input;
  const TPoint kursor = in.CursorPos();
  const std::uintptr_t tag = Znacznik();
  TPrzyciski p{};
  switch (r.m_Mouse) {
    case mrLBtn: p = {MeLeftDown, MeLeftUp}; break;
    case mrMBtn: p = {MeMiddleDown, MeMiddleUp}; break;
    case mrRBtn: p = {MeRightDown, MeRightUp}; break;
    case mrMove:
      if (down) in.SendMouse(MeMove, r.m_pt.X, r.m_pt.Y, 0, tag);
      return;
    case mrWheel:
      if (down) in.SendMouse(MeWheel, kursor.X, kursor.Y, r.m_wheel, tag);
      return;
    case mrMoveAbs:
      if (down) in.SetCursorPos(r.m_pt);
      return;
    default:
      return;
  }
  const auto wyslij = [&](std::uint32_t flagi) { in.SendMouse(flagi, kursor.X, kursor.Y, 0, tag); };
  switch (r.m_OperMapKey) {
    case tmkAuto:
      wyslij(down ? p.wcisnij : p.pusc);
      break;
    case tmkPress:
      if (down) {
        wyslij(p.wcisnij);
        wyslij(p.pusc);
      }
      break;
    case tmkDown:
      if (down) wyslij(p.wcisnij);
      break;
    case tmkUp:
      if (down) wyslij(p.pusc);
      break;
    default:
      break;
  }
}

bool TSilnik::WywolajProcedure(bool flaga, std::u16string_view nazwa, bool down) {
  // The copy of the pointer keeps this configuration, and with it the list being walked, alive if
  // an action causes a reload.
  const auto konf = konf_;
  const auto it = konf->indeks.procedury.find(DuzeAscii(nazwa));
  if (it == konf->indeks.procedury.end()) return flaga;
  for (const std::int32_t i : it->second) {
    const TPolecenie& p = konf->dane.Pol[static_cast<std::size_t>(i)];
    if (KompBlokowany && !p.kl.DzialajGdyKompBl) continue;
    // Conditions are tested right before each command, so a variable set by an earlier one counts.
    // Passing false for procedury keeps a procedure from calling another, or itself, without end.
    if (SprawdzWarunki(p.war)) WykonajRozkazy(flaga, p.rozk, down, false);
  }
  return flaga;
}

void TSilnik::SterujWinampem(const TRozkaz& r) {
  IWindows& okna = *porty_.Windows;
  const TUchwyt winamp = okna.FindTopWindow(std::u16string(KlasaWinampa));
  if (winamp == 0) {
    // With no Winamp window only the two play commands do something: they open r.w2_Path, if one
    // is given.
    if ((r.w2_Rozk == w2Play || r.w2_Rozk == w2PlayPause) && !r.w2_Path.empty()) Otworz(r.w2_Path.str(), true);
    return;
  }
  TRozk_Winamp2 rozk = r.w2_Rozk;
  // Resolved before the table is read, since the entry of w2PlayPause has command 0. An answer of
  // 1 becomes w2Pause, any other becomes w2Play.
  if (rozk == w2PlayPause) rozk = okna.Send(winamp, WmUser, 0, WinampStanOdtwarzania) == 1 ? w2Pause : w2Play;
  if (!WZakresie(rozk)) return;
  const std::u16string_view obrazek = ObrazekWinampa(rozk);
  if (!obrazek.empty()) porty_.Popup->PokazIkone(std::u16string(obrazek));
  okna.Post(winamp, WmCommand, KomendaWinampa(rozk), 0);
}

void TSilnik::SterujSpotify(TSpotifySter ster) {
  if (!WZakresie(ster)) return;
  IWindows& okna = *porty_.Windows;
  for (const TUchwyt h : okna.TopWindowsOfClass(std::u16string(KlasaSpotify))) {
    // Other Chromium-based programs use this window class too, so the process name decides. The
    // view from NazwaPliku points into a temporary string that lives until the condition has been
    // evaluated.
    if (DuzeAscii(NazwaPliku(porty_.Services->NazwaProcesuOkna(h))) == u"SPOTIFY.EXE") {
      // WM_APPCOMMAND carries the command in the high word of lParam: 14 becomes 14 << 16 =
      // 917504.
      okna.Send(h, WmAppCommand, h, static_cast<std::intptr_t>(KomendaSpotify(ster)) << 16);
      return;
    }
  }
}

// Works out the new normal rectangle without touching a window. p is changed only when the result
// is true.
bool ObliczOknoNaMonitor(TWindowToMonitor tryb, const std::vector<TProstokat>& obszary, TUmiejscowienie& p) {
  if (obszary.empty() || !WZakresie(tryb)) return false;
  TProstokat& r = p.normal;
  const TProstokat* wybrany = nullptr;
  switch (tryb) {
    case wtmResizeCurrent: {
      // In 64 bits: the rectangle is whatever the window reports, and its width
      // may not fit in 32.
      const std::int64_t cx = std::int64_t{r.Left} + (std::int64_t{r.Right} - r.Left) / 2;
      const std::int64_t cy = std::int64_t{r.Top} + (std::int64_t{r.Bottom} - r.Top) / 2;
      wybrany = &obszary.front();
      for (const TProstokat& a : obszary) {
        // Right and bottom edges are exclusive, so a centre at x = 1920 belongs to the area that
        // starts there, not to the one that ends there. A centre outside every area leaves the
        // first one chosen.
        if (a.Left <= cx && cx < a.Right && a.Top <= cy && cy < a.Bottom) {
          wybrany = &a;
          break;
        }
      }
      r = *wybrany;
      break;
    }
    // Takes the nearest left edge beyond the window's own. With areas starting at 0 and 1920, a
    // window at 2000 is stretched to 1920, and the next call takes it to 0. Top and bottom are
    // only trimmed to the area.
    case wtmResizeLeft:
      for (const TProstokat& a : obszary)
        if (a.Left < r.Left && (wybrany == nullptr || a.Left >= wybrany->Left)) wybrany = &a;
      if (wybrany == nullptr) return false;
      r.Left = wybrany->Left;
      r.Top = std::max(r.Top, wybrany->Top);
      r.Bottom = std::min(r.Bottom, wybrany->Bottom);
      break;
    case wtmResizeRight:
      for (const TProstokat& a : obszary)
        if (a.Right > r.Right && (wybrany == nullptr || a.Right <= wybrany->Right)) wybrany = &a;
      if (wybrany == nullptr) return false;
      r.Right = wybrany->Right;
      r.Top = std::max(r.Top, wybrany->Top);
      r.Bottom = std::min(r.Bottom, wybrany->Bottom);
      break;
    case wtmMaximizeMain:
      r = obszary.front();
      break;
    default:
      return false;
  }
  // A maximized window would not show the new normal rectangle, so the state changes with it.
  if (p.showCmd == SwMaximized) p.showCmd = SwNormal;
  return true;
}

void TSilnik::OknoNaMonitor(TWindowToMonitor tryb) {
  IWindows& okna = *porty_.Windows;
  const TUchwyt okno = okna.Foreground();
  if (okno == 0) return;
  TUmiejscowienie p;
  if (!okna.GetPlacement(okno, p)) return;
  if (ObliczOknoNaMonitor(tryb, okna.MonitorWorkAreas(), p)) okna.SetPlacement(okno, p);
}

void TSilnik::Czekaj(std::uint32_t ms) { porty_.Clock->Wait(ms); }

namespace {
// Clears the flag on every way out of the scope, an exception included. Copying is forbidden
// because a copy's destructor would clear the flag too early.
class TFlagaNaCzas {
 public:
  explicit TFlagaNaCzas(bool& f) : f_(f) { f_ = true; }
  ~TFlagaNaCzas() { f_ = false; }
  TFlagaNaCzas(const TFlagaNaCzas&) = delete;
  TFlagaNaCzas& operator=(const TFlagaNaCzas&) = delete;

 private:
  bool& f_;
};
}  // namespace

void TSilnik::Zablokuj() {
  // A teCompBlock command that locks again would run the teCompBlock commands
  // again, and again: while they run, lock requests are ignored.
  if (blokowanieTrwa_) return;
  if (konf_->dlugoscHasla <= 0) return;  // no password (or one that cannot be typed): never lock
  if (!KompBlokowany) {
    TFlagaNaCzas f(blokowanieTrwa_);
    WywolajZdarzenie(teCompBlock);
  }
  // Set after the event, so the teCompBlock commands still see the computer as unlocked in
  // twIfCompBlocked. Locking again while locked skips the event and only restarts the password
  // entry.
  KompBlokowany = true;
  PozycjaHasla = 1;
  wpisane_.clear();
}
