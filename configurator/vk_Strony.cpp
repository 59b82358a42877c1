/*
 * Describes the property pages as tables of controls and moves values between those controls and a
 * record. Tabela builds the pages once; each control names its field by element, which is resolved
 * to a field descriptor for the page's level. The record's level and kind pick the page. TStrony
 * then walks that page's controls: Wyswietl copies the record into them and Zapamietaj copies them
 * back, while Zmiana, KoniecEdycji and Klik handle the user's actions and leave storing and
 * redisplaying to the host.
 */
#include "configurator/vk_Strony.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

#include "common/v_opis.h"
#include "common/v_proc.h"

// ---------------------------------------------------------------- field access

namespace {

// The field described by element for a record of kind typ: a field every
// kind has, or one of the kind's own.
template <class R>
const TPole<R>* ZnajdzPole(std::uint8_t typ, std::u16string_view element) {
  // The common fields are searched first, so one of them wins over a field of the same name among
  // the kind's own. For an unknown kind only the common fields can be found.
  const TOpisRekordu<R>& opis = Opis<R>();
  for (const TPole<R>& p : opis.wspolne)
    if (p.nazwa == element) return &p;
  if (const TRodzaj<R>* rodzaj = opis.Rodzaj(typ))
    for (const TPole<R>& p : rodzaj->pola)
      if (p.nazwa == element) return &p;
  return nullptr;
}

// The field for every kind the page shows; left unresolved when the kinds
// would hold it in different members (the page table test reports it).
template <class R>
const TPole<R>* PoleStrony(std::span<const std::uint8_t> typy, std::u16string_view element) {
  // Descriptors are compared by address: a page for several kinds gets a field only when each kind
  // leads to the same descriptor object. One kind without the field, or an empty typy, gives
  // nullptr.
  const TPole<R>* w = nullptr;
  for (std::uint8_t t : typy) {
    const TPole<R>* p = ZnajdzPole<R>(t, element);
    if (!p || (w && w != p)) return nullptr;
    w = p;
  }
  return w;
}

}  // namespace

// An unresolved field answers Liczba, so the type alone does not tell whether a field was found.
TTypPola TPoleRekordu::Typ() const {
  if (kl) return kl->typ;
  if (war) return war->typ;
  return rozk ? rozk->typ : TTypPola::Liczba;
}

// RozwiazPole sets at most one of kl, war and rozk, and the one that is set also says which
// pointer of r to follow. r must therefore be a record of the page's level, and the field must be
// resolved, because the last branch uses rozk without a check.
std::int64_t TPoleRekordu::CzytajLiczbe(const TRekordStrony& r) const {
  if (kl) return kl->Liczba(*r.kl);
  if (war) return war->Liczba(*r.war);
  return rozk->Liczba(*r.rozk);
}

void TPoleRekordu::ZapiszLiczbe(TRekordStrony& r, std::int64_t v) const {
  if (kl) kl->UstawLiczbe(*r.kl, v);
  else if (war) war->UstawLiczbe(*r.war, v);
  else rozk->UstawLiczbe(*r.rozk, v);
}

// Gives the address of the text inside the record, not of a copy: Zapamietaj assigns through it.
// It is valid only as long as the record itself stays in place.
TTekst* TPoleRekordu::Tekst(const TRekordStrony& r) const {
  if (kl) return &kl->Tekst(*r.kl);
  if (war) return &war->Tekst(*r.war);
  return &rozk->Tekst(*r.rozk);
}

// The level has to match too: the kinds of commands, conditions and orders are separate
// enumerations, so the same number can occur in each of them.
bool TStrona::Pokazuje(TPoziomStrony p, std::uint8_t typ) const {
  return p == poziom && std::find(typy.begin(), typy.end(), typ) != typy.end();
}

namespace {

// A control's field by its element name.
constexpr TPoleRekordu E(std::u16string_view element) { return {element}; }

// ---------------------------------------------------------------- control builders

// The engine measures idleness in milliseconds of 32 bits, so a longer time
// never comes; 0 seconds never fires.
constexpr std::int32_t MaksBezczynnosciS = 4294967;

using R = TRodzajKontrolki;
using K = TKonwersja;
using S = std::span<const std::u16string_view>;

TKontrolka Etykieta(std::u16string_view tekst) {
  TKontrolka k;
  k.rodzaj = R::Etykieta;
  k.tekst = tekst;
  return k;
}
TKontrolka Notka(std::u16string_view tekst, TKolorTekstu kolor = TKolorTekstu::Zwykly) {
  TKontrolka k;
  k.rodzaj = R::Notka;
  k.tekst = tekst;
  k.kolor = kolor;
  return k;
}
// A label whose text is worked out from the whole record by a function. It has no field, so
// Wyswietl calls the function and Zapamietaj has nothing to take from it.
TKontrolka Opis(std::u16string_view nazwa, std::u16string (*opis)(const TRekordStrony&)) {
  TKontrolka k;
  k.rodzaj = R::Opis;
  k.nazwa = nazwa;
  k.opis = opis;
  return k;
}
TKontrolka Edycja(std::u16string_view nazwa, TPoleRekordu pole, K konw, TPoZmianie po = TPoZmianie::Nic) {
  TKontrolka k;
  k.rodzaj = R::Edycja;
  k.nazwa = nazwa;
  k.pole = pole;
  k.konw = konw;
  k.poZmianie = po;
  if (konw == K::Liczba) k.szerokosc = 120;
  return k;
}
// An integer edit whose field the engine reads only within min..max.
TKontrolka Edycja(std::u16string_view nazwa, TPoleRekordu pole, std::int32_t min, std::int32_t max) {
  TKontrolka k = Edycja(nazwa, pole, K::Liczba);
  // Unequal bounds switch the range on; Przytnij takes min == max as no range at all. A field that
  // allows a single value could not be described this way.
  k.min = min;
  k.max = max;
  return k;
}
TKontrolka Spin(std::u16string_view nazwa, TPoleRekordu pole, std::int32_t min, std::int32_t max,
                TPoZmianie po = TPoZmianie::Nic) {
  TKontrolka k;
  k.rodzaj = R::Spin;
  k.nazwa = nazwa;
  k.pole = pole;
  k.konw = K::Spin;
  k.min = min;
  k.max = max;
  k.poZmianie = po;
  k.szerokosc = 120;
  return k;
}
// With K::Indeks the position in the list is itself the stored number, so pozycje must stand in
// the order of the field's values. With K::Logiczna position 0 means false and 1 true.
TKontrolka Lista(std::u16string_view nazwa, TPoleRekordu pole, S pozycje, TPoZmianie po = TPoZmianie::Nic,
                 K konw = K::Indeks) {
  TKontrolka k;
  k.rodzaj = R::Lista;
  k.nazwa = nazwa;
  k.pole = pole;
  k.konw = konw;
  k.pozycje = pozycje;
  k.poZmianie = po;
  k.szerokosc = 220;
  return k;
}
// The record keeps the name as text, so a name that is not on the list can be stored as well. The
// offered names depend on the commands and are collected anew at each Wyswietl.
TKontrolka ListaNazw(std::u16string_view nazwa, TPoleRekordu pole, TZrodloListy zrodlo) {
  TKontrolka k;
  k.rodzaj = R::ListaEdytowalna;
  k.nazwa = nazwa;
  k.pole = pole;
  k.konw = K::Tekst;
  k.zrodlo = zrodlo;
  k.szerokosc = 220;
  return k;
}
TKontrolka Wybor(std::u16string_view nazwa, std::u16string_view tekst, TPoleRekordu pole,
                 TPoZmianie po = TPoZmianie::Nic) {
  TKontrolka k;
  k.rodzaj = R::Wybor;
  k.nazwa = nazwa;
  k.tekst = tekst;
  k.pole = pole;
  k.konw = K::Logiczna;
  k.poZmianie = po;
  return k;
}
// The order matters: Radio stores its choice as K::Logiczna, so position 0 is false (released) and
// position 1 is true (pressed).
constexpr std::array<std::u16string_view, 2> StanyKlawisza = {u"Puszczony", u"Wciśnięty"};

TKontrolka Radio(std::u16string_view nazwa, TPoleRekordu pole) {
  TKontrolka k;
  k.pozycje = StanyKlawisza;
  k.rodzaj = R::Radio;
  k.nazwa = nazwa;
  k.tekst = u"Żądany stan";
  k.pole = pole;
  k.konw = K::Logiczna;
  k.szerokosc = 220;
  return k;
}
TKontrolka Kolor(std::u16string_view nazwa, TPoleRekordu pole) {
  TKontrolka k;
  k.rodzaj = R::Kolor;
  k.nazwa = nazwa;
  k.pole = pole;
  k.konw = K::Kolor;
  k.szerokosc = 220;
  return k;
}
// The file buttons are handled inside Klik and need no dialog; a button of kind Klawisz or
// UstOkienka does nothing without one. A file button must directly follow its edit in the page's
// list, since Klik looks for the edit at the preceding index.
TKontrolka Przycisk(std::u16string_view nazwa, std::u16string_view tekst, TPrzycisk rodzaj,
                    bool (*dialog)(TRekordStrony&, IGospodarzStron&) = nullptr) {
  TKontrolka k;
  k.rodzaj = R::Przycisk;
  k.nazwa = nazwa;
  k.tekst = tekst;
  k.przycisk = rodzaj;
  k.dialog = dialog;
  k.obok = true;
  k.szerokosc = rodzaj == TPrzycisk::PlikProgramu || rodzaj == TPrzycisk::PlikObrazka ? 90 : 75;
  return k;
}

constexpr std::u16string_view TekstZablokowany = u"Działaj gdy komputer jest zablokowany";
constexpr std::u16string_view TekstPrzegladaj = u"Przeglądaj...";
constexpr std::u16string_view TekstZmien = u"Zmień";
constexpr std::u16string_view TekstEdytuj = u"Edytuj";
constexpr std::u16string_view NotkaWyzszyPriorytet =
    u"UWAGA! To okno ma wyższy priorytet niż okna programu (np ikony Winampa)";

// Several pages show this one field, each under its own control name, because the name is what the
// host receives when the setting changes.
TKontrolka Zablokowany(std::u16string_view nazwa, TPoZmianie po = TPoZmianie::Nic) {
  return Wybor(nazwa, TekstZablokowany, E(u"DzialajGdyKompBl"), po);
}

// ---- derived labels and dialogs of the buttons
std::u16string OpisKlawiszaPolecenia(const TRekordStrony& r) { return OpisKlawisza(r.kl->k_Key, true); }
std::u16string OpisKlawiszaWarunku(const TRekordStrony& r) { return OpisKlawisza(r.war->ikd_Key, false); }
std::u16string OpisKoduRozkazu(const TRekordStrony& r) {
  // Only the low byte counts as the key code: a stored 0x141 is described as 0x41.
  return OpisKodu(static_cast<std::uint8_t>(r.rozk->k_vkCode & 0xFFu));
}
std::u16string OpisUstObrazka(const TRekordStrony& r) { return OpisUstOkienka(r.rozk->sw_Ust); }
std::u16string OpisUstNapisu(const TRekordStrony& r) { return OpisUstOkienka(r.rozk->wos_Ust); }
std::u16string OpisZdarzenia(const TRekordStrony& r) {
  return TekstZTabeli(OpisyZdarzen(), static_cast<int>(r.kl->e_TypEventu));
}

// The dialog works on a copy, so a cancelled choice leaves the record as it was. The result tells
// Klik whether there is anything to store; the other dialog functions below keep to the same
// pattern.
bool KlawiszPolecenia(TRekordStrony& r, IGospodarzStron& h) {
  TKey k = r.kl->k_Key;
  if (!h.WybierzKlawiszPolecenia(k)) return false;
  r.kl->k_Key = k;
  return true;
}
// A mapped key is sent by its virtual-key code; the scan code is not kept.
bool KlawiszRozkazu(TRekordStrony& r, IGospodarzStron& h) {
  TKey k{r.rozk->k_vkCode, 0};
  if (!h.WybierzKlawisz(k)) return false;
  r.rozk->k_vkCode = k.vkCode;
  return true;
}
bool KlawiszWarunku(TRekordStrony& r, IGospodarzStron& h) {
  TKey k = r.war->ikd_Key;
  if (!h.WybierzKlawisz(k)) return false;
  r.war->ikd_Key = k;
  return true;
}
bool UstObrazka(TRekordStrony& r, IGospodarzStron& h) {
  TUstOkienka u = r.rozk->sw_Ust;
  if (!h.EdytujUstOkienka(u, true)) return false;
  r.rozk->sw_Ust = u;
  return true;
}
bool UstNapisu(TRekordStrony& r, IGospodarzStron& h) {
  TUstOkienka u = r.rozk->wos_Ust;
  if (!h.EdytujUstOkienka(u, true)) return false;
  r.rozk->wos_Ust = u;
  return true;
}

// ---------------------------------------------------------------- the pages

// The kinds a page shows, as its row lists them.
template <auto... T>
constexpr std::array<std::uint8_t, sizeof...(T)> TypyStrony = {static_cast<std::uint8_t>(T)...};
// The span points into a constexpr array with static storage, so it stays valid for as long as the
// page table that keeps it.
template <auto... T>
std::span<const std::uint8_t> Typy() {
  return TypyStrony<T...>;
}

// Packs list positions into a bit mask that ZastosujReguly tests: positions 1 and 3 give 2 | 8 =
// 10. Positions must lie within 0..31, the bits of the result.
constexpr std::uint32_t Gdy(std::initializer_list<int> pozycje) {
  std::uint32_t w = 0;
  for (int p : pozycje) w |= 1u << p;
  return w;
}

// Winamp opens the file only when it starts playing something.
constexpr TRegulaWlaczenia RegulyWinampa[] = {
    {u"e_w2_Path", u"cb_r_Winamp2", Gdy({w2Play, w2PlayPause})},
    {u"bb_w2_Przegl", u"cb_r_Winamp2", Gdy({w2Play, w2PlayPause})},
};
// Each emulated event reads only its own fields.
constexpr TRegulaWlaczenia RegulyMyszy[] = {
    {u"cb_rMouse_Akcja", u"cb_rMouse_Rozk", Gdy({mrLBtn, mrMBtn, mrRBtn})},
    {u"e_rMouse_X", u"cb_rMouse_Rozk", Gdy({mrMove, mrMoveAbs})},
    {u"e_rMouse_Y", u"cb_rMouse_Rozk", Gdy({mrMove, mrMoveAbs})},
    {u"e_rMouse_Wheel", u"cb_rMouse_Rozk", Gdy({mrWheel})},
};

// One row of the page table before its controls are attached: the level and kinds it serves and
// the rules that enable its controls.
struct TOpisStrony {
  std::u16string_view nazwa;
  TPoziomStrony poziom = TPoziomStrony::Brak;
  std::span<const std::uint8_t> typy{};
  std::span<const TRegulaWlaczenia> reguly{};
};

// Turns the element name into a descriptor of the page's level. Controls without an element are
// left alone, and so is everything on a page of level Brak.
void RozwiazPole(TPoleRekordu& p, TPoziomStrony poziom, std::span<const std::uint8_t> typy) {
  if (p.element.empty()) return;
  switch (poziom) {
    case TPoziomStrony::Polecenie: p.kl = PoleStrony<TKlawisz>(typy, p.element); break;
    case TPoziomStrony::Warunek: p.war = PoleStrony<TWarunek>(typy, p.element); break;
    case TPoziomStrony::Rozkaz: p.rozk = PoleStrony<TRozkaz>(typy, p.element); break;
    case TPoziomStrony::Brak: break;
  }
}

struct TTabela {
  std::array<std::vector<TKontrolka>, LiczbaStron> kontrolki;
  std::array<TStrona, LiczbaStron> strony;
};

const TTabela& Tabela() {
  // Built on the first call and kept until the program ends, so references to pages stay valid.
  // Nothing in this builder may call Strona or ZnajdzKontrolke: they come back to Tabela while the
  // static is still being initialised, which C++ does not allow.
  static const TTabela t = [] {
    TTabela t;
    using P = TPoZmianie;
    auto& k = t.kontrolki;
    const auto polecenie = TPoziomStrony::Polecenie;
    const auto warunek = TPoziomStrony::Warunek;
    const auto rozkaz = TPoziomStrony::Rozkaz;
    std::array<TOpisStrony, LiczbaStron> opisy{};

    opisy[0] = {u"pusta", TPoziomStrony::Brak, {}};
    k[0] = {Etykieta(TekstNieWybrano)};

    opisy[1] = {u"k_Key", polecenie, Typy<tkKey>()};
    k[1] = {Etykieta(u"Klawisz:"), Opis(u"l_Key_Wart", OpisKlawiszaPolecenia),
            Przycisk(u"I_Key_Zmien", TekstZmien, TPrzycisk::Klawisz, KlawiszPolecenia),
            Zablokowany(u"cb_k_DzKompBl"), Notka(NotkaKompZablKlawisz)};

    opisy[2] = {u"r_MapKey", rozkaz, Typy<trMapKey>()};
    k[2] = {Etykieta(u"Klawisz:"), Opis(u"R_MapKey_Wart", OpisKoduRozkazu),
            Przycisk(u"R_MapKey_Zmien", TekstZmien, TPrzycisk::Klawisz, KlawiszRozkazu), Etykieta(u"Akcja:"),
            Lista(u"cb_mk_Akcja", E(u"k_OperMapKey"), TekstyWyliczenia<TOperMapKey>(), P::Nic)};

    opisy[3] = {u"r_MapSysKey", rozkaz, Typy<trMapSysKey>()};
    k[3] = {Etykieta(u"Klawisz:"),
            Lista(u"cb_MapSpecKey", E(u"sk_TypKeySpec"), TekstyWyliczenia<TTypKeySpec>(), P::Nic),
            Etykieta(u"Akcja:"),
            Lista(u"cb_msk_Akcja", E(u"sk_OperMapKey"), TekstyWyliczenia<TOperMapKey>(), P::Nic)};

    opisy[4] = {u"w_SysKeyDown", warunek, Typy<twSysKeyDown>()};
    k[4] = {Etykieta(u"Klawisz:"), Lista(u"cb_skd_SysKey", E(u"skd_KeyDown"), TekstyWyliczenia<TTypKeyDown>()),
            Radio(u"rg_skd_StanOn", E(u"skd_StanOn"))};

    opisy[5] = {u"r_Run", rozkaz, Typy<trRun>()};
    k[5] = {Etykieta(u"Polecenie:"), Edycja(u"e_r_Run", E(u"r_Path"), K::Tekst),
            Przycisk(u"bb_r_Przegl", TekstPrzegladaj, TPrzycisk::PlikProgramu)};

    opisy[6] = {u"r_Winamp2", rozkaz, Typy<trWinamp2>(), RegulyWinampa};
    k[6] = {Etykieta(u"Polecenie:"),
            Lista(u"cb_r_Winamp2", E(u"w2_Rozk"), TekstyWyliczenia<TRozk_Winamp2>(), P::Nic),
            Notka(u"Ścieżka do pliku który ma zostać uruchomiony gdy Winamp będzie zamknięty (działa dla Play i "
                  u"PlayPause):"),
            Edycja(u"e_w2_Path", E(u"w2_Path"), K::Tekst),
            Przycisk(u"bb_w2_Przegl", TekstPrzegladaj, TPrzycisk::PlikProgramu)};

    // The spin covers the whole 32-bit range, so Przytnij never alters an identifier that fits in
    // 32 bits.
    opisy[7] = {u"k_VornMsg", polecenie, Typy<tkVornMsg>()};
    k[7] = {Etykieta(u"Identyfikator:"),
            Spin(u"se_dm_Msg", E(u"dm_Msg"), std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max()),
            Zablokowany(u"cb_dm_DzKompBl")};

    opisy[8] = {u"k_Proc", polecenie, Typy<tkProc>()};
    k[8] = {Etykieta(u"Nazwa:"), Edycja(u"e_p_Nazwa", E(u"p_Nazwa"), K::Tekst), Zablokowany(u"cb_p_DzKompBl")};

    opisy[9] = {u"r_Proc", rozkaz, Typy<trProc>()};
    k[9] = {Etykieta(u"Wykonaj procedure:"), ListaNazw(u"cb_p_Nazwa", E(u"p_Nazwa"), TZrodloListy::Procedury)};

    opisy[10] = {u"k_Koment", polecenie, Typy<tkKoment>()};
    k[10] = {Etykieta(u"Komentarz:"), Edycja(u"e_koment_Tekst", E(u"kom_Tekst"), K::Tekst)};

    opisy[11] = {u"w_IfProgram", warunek, Typy<twIfProgram>()};
    k[11] = {Etykieta(u"Ścieżka do programu bądź nazwa pliku EXE:"),
             Edycja(u"e_ip_Path", E(u"ip_Path"), K::Tekst),
             Przycisk(u"bb_ip_Przegl", TekstPrzegladaj, TPrzycisk::PlikProgramu)};

    opisy[12] = {u"r_CD", rozkaz, Typy<trCD>()};
    {
      // The stored value is a drive letter, not a position, hence K::Dysk instead of K::Indeks.
      // The fixed items stay empty because the drives are listed at run time.
      TKontrolka dysk = Lista(u"cb_cd_Dysk", E(u"cd_Dysk"), {}, P::Nic, K::Dysk);
      dysk.zrodlo = TZrodloListy::Dyski;
      dysk.stalaCzcionka = true;
      dysk.szerokosc = 120;
      k[12] = {Etykieta(u"Stacja CD:"), dysk, Etykieta(u"Operacja:"),
               Lista(u"cb_cd_Open", E(u"cd_Cmd"), TekstyWyliczenia<TCDCommand>())};
    }

    opisy[13] = {u"k_Mouse", polecenie, Typy<tkMouse>()};
    k[13] = {Etykieta(u"Reaguj na:"), Lista(u"cb_k_Myszka", E(u"m_Mouse"), TekstyWyliczenia<TKeyMouse>()),
             Zablokowany(u"cb_km_DzKompBl"), Notka(NotkaKompZablPrzycisk)};

    // Four controls depend on the chosen event. RegulyMyszy refers to them by name, so renaming
    // one here without changing the rule would leave the rule without its control.
    opisy[14] = {u"r_Mouse", rozkaz, Typy<trMouse>(), RegulyMyszy};
    k[14] = {Etykieta(u"Emuluj:"),
             Lista(u"cb_rMouse_Rozk", E(u"m_Mouse"), TekstyWyliczenia<TMouseRozk>(), P::Nic),
             Etykieta(u"Akcja:"),
             Lista(u"cb_rMouse_Akcja", E(u"m_OperMapKey"), TekstyWyliczenia<TOperMapKey>()),
             Etykieta(u"X:"), Edycja(u"e_rMouse_X", E(u"m_pt.x"), K::Liczba),
             Etykieta(u"Y:"), Edycja(u"e_rMouse_Y", E(u"m_pt.y"), K::Liczba),
             Etykieta(u"Ruch kółka:"), Edycja(u"e_rMouse_Wheel", E(u"m_wheel"), K::Liczba),
             Notka(u"Standardowo jedno \"kliknięcie\" kółka to ruch o 120 jednostek.")};

    opisy[15] = {u"r_ShowWindow", rozkaz, Typy<trShowWindow>()};
    k[15] = {Etykieta(u"Ścieżka do obrazka (BMP):"), Edycja(u"e_sw_Path", E(u"sw_Path"), K::Tekst),
             Przycisk(u"bb_sw_Przegl", TekstPrzegladaj, TPrzycisk::PlikObrazka), Etykieta(u"Ustawienia:"),
             Opis(u"l_sw_ObrUst", OpisUstObrazka),
             Przycisk(u"bb_sw_ZmienUst", TekstEdytuj, TPrzycisk::UstOkienka, UstObrazka),
             Notka(NotkaWyzszyPriorytet, TKolorTekstu::Czerwony)};

    // One page for three kinds of order. It has only a label, so no field has to be common to
    // them.
    opisy[16] = {u"_nie ma co ust", rozkaz, Typy<trHideWindow, trCompBlock, trUnblockKey>()};
    k[16] = {Etykieta(u"(nie ma co ustawiać)")};

    opisy[17] = {u"r_SetVar", rozkaz, Typy<trSetVar>()};
    k[17] = {Etykieta(u"Nazwa zmiennej:"), ListaNazw(u"cb_sv_Nazwa", E(u"sv_Nazwa"), TZrodloListy::Zmienne),
             Etykieta(u"Nowa wartość:"), Edycja(u"e_sv_Wart", E(u"sv_Wart"), K::Liczba)};

    opisy[18] = {u"w_IfVar", warunek, Typy<twIfVar>()};
    k[18] = {Etykieta(u"Zmienna:"), ListaNazw(u"cb_iv_Nazwa", E(u"iv_Nazwa"), TZrodloListy::Zmienne),
             Etykieta(u"Operacja porównania:"),
             Lista(u"cb_iv_Oper", E(u"iv_Por"), TekstyWyliczenia<TTypPorownania>()),
             Etykieta(u"Wartość:"), Edycja(u"e_iv_Wart", E(u"iv_Wart"), K::Liczba)};

    opisy[19] = {u"k_Event", polecenie, Typy<tkEvent>()};
    {
      // The description follows the list's value. P::Odswiez on the list makes the host display
      // the page again after a choice; with P::Nic the old description would remain.
      TKontrolka opis = Opis(u"l_e_ZdarzenieOpis", OpisZdarzenia);
      k[19] = {Etykieta(u"Zdarzenie:"),
               Lista(u"cb_e_Zdarzenie", E(u"e_TypEventu"), TekstyWyliczenia<TTypEventu>(), P::Odswiez),
               opis};
    }

    opisy[20] = {u"w_IfCompBlocked", warunek, Typy<twIfCompBlocked>()};
    k[20] = {Lista(u"cb_icb_Blocked", E(u"icb_Blocked"), TekstyIcbBlocked(), P::Nic, K::Logiczna)};

    opisy[21] = {u"w_IfKeyDown", warunek, Typy<twIfKeyDown>()};
    k[21] = {Etykieta(u"Klawisz:"), Opis(u"l_ikd_Wart", OpisKlawiszaWarunku),
             Przycisk(u"bb_ikd_Zmien", TekstZmien, TPrzycisk::Klawisz, KlawiszWarunku),
             Radio(u"rg_ikd_StanOn", E(u"ikd_StanOn"))};

    opisy[22] = {u"r_SetClprText", rozkaz, Typy<trSetClprText>()};
    k[22] = {Etykieta(u"Tekst do ustawienia w schowku:"), Edycja(u"e_r_sct_Tekst", E(u"sct_Tekst"), K::Tekst)};

    opisy[23] = {u"k_tkUserIdle", polecenie, Typy<tkUserIdle>()};
    // The upper bound is the last whole second that fits: 4294967 s is 4294967000 ms, below 2^32 =
    // 4294967296, while one second more would be 4294968000 ms.
    k[23] = {Etykieta(u"Czas nieaktywności systemu [s]:"), Edycja(u"e_kl_i_CzasS", E(u"i_CzasS"), 1, MaksBezczynnosciS),
             Zablokowany(u"cb_k_ui_DzKompB"), Notka(NotkaKompZablKlawisz)};

    opisy[24] = {u"r_WriteOnScreen", rozkaz, Typy<trWriteOnScreen>()};
    k[24] = {Etykieta(u"Tekst do napisania:"), Edycja(u"e_wos_Tekst", E(u"wos_Tekst"), K::Tekst),
             Etykieta(u"Ustawienia:"), Opis(u"l_wos_ObrUst", OpisUstNapisu),
             Przycisk(u"bb_wos_EdytujUst", TekstEdytuj, TPrzycisk::UstOkienka, UstNapisu),
             Etykieta(u"Kolor tła:"), Kolor(u"cb_wos_KolorTla", E(u"wos_KolorTla")),
             Etykieta(u"Kolor liter:"), Kolor(u"cb_wos_KolorLiter", E(u"wos_KolorLiter")),
             Notka(NotkaWyzszyPriorytet, TKolorTekstu::Czerwony)};

    opisy[25] = {u"Delay", rozkaz, Typy<trCzekaj>()};
    k[25] = {Etykieta(u"Czekaj: [ms]"), Spin(u"se_cz_CzasMS", E(u"cz_CzasMS"), 0, 65535)};

    opisy[26] = {u"WindowToMonitor", rozkaz, Typy<trWindowToMonitor>()};
    k[26] = {Etykieta(u"Rozkaz:"),
             Lista(u"cb_wtm_Typ", E(u"wtm_Mode"), TekstyWyliczenia<TWindowToMonitor>(), P::Odswiez)};

    opisy[27] = {u"ScreenBrightness", rozkaz, Typy<trScreenBrightness>()};
    k[27] = {Etykieta(u"Jasność [%]:"), Spin(u"se_sbr_Value", E(u"sbr_Value"), -100, 100),
             Etykieta(u"Działanie:"),
             Lista(u"cb_sbr_ValueAbs", E(u"sbr_ValueAbs"), TekstyJasnosci(), P::Nic, K::Logiczna)};

    opisy[28] = {u"Spotify", rozkaz, Typy<trSpotify>()};
    k[28] = {Etykieta(u"Rozkaz:"),
             Lista(u"cb_spf_Ster", E(u"spf_Ster"), TekstyWyliczenia<TSpotifySter>(), P::Odswiez)};

    opisy[29] = {u"w_IPMask", warunek, Typy<twIPMask>()};
    k[29] = {Etykieta(u"Maska IP:"), Edycja(u"e_ipm_Maska", E(u"ipm_Maska"), K::Tekst, P::Odswiez),
             Etykieta(u"IP do porównania:"), Edycja(u"e_ipm_Wart", E(u"ipm_Wart"), K::Tekst, P::Odswiez),
             Notka(u"format: 192.168.1.1", TKolorTekstu::Niebieski),
             Wybor(u"cb_ipm_Neg", u"Negacja wyniku", E(u"ipm_Neg"), P::Odswiez)};

    opisy[30] = {u"w_IsScreenSaveRunn", warunek, Typy<twScreenSaverRunning>()};
    k[30] = {Wybor(u"cb_ssr_Running", u"Wygaszacz pracuje", E(u"ssr_Running"), P::Odswiez)};

    opisy[31] = {u"k_Interval", polecenie, Typy<tkInterval>()};
    k[31] = {Etykieta(u"Interwał [s]:"), Spin(u"se_k_int_Czas", E(u"int_CzasS"), 1, 65535, P::Odswiez),
             Zablokowany(u"cb_k_int_DzKompB"), Notka(NotkaKompZablKlawisz)};

    // The position in opisy and k is the page number used everywhere else. Fields are resolved
    // before the page receives its controls, so the finished page holds usable descriptors.
    for (int i = 0; i < LiczbaStron; ++i) {
      const TOpisStrony& o = opisy[i];
      for (TKontrolka& kk : k[i]) RozwiazPole(kk.pole, o.poziom, o.typy);
      t.strony[i] = TStrona{o.nazwa, o.poziom, o.typy, k[i], o.reguly};
    }
    return t;
  }();
  return t;
}

// ---------------------------------------------------------------- conversions

std::u16string Dziesietnie(std::int64_t v) { return FormatujLiczbe(static_cast<std::int32_t>(v)); }

// Fits a stored value into the control's range. For the delay page, 0..65535, a stored 70000 is
// shown as 65535 and -5 as 0. Without a range the value is only narrowed to 32 bits.
std::int32_t Przytnij(const TKontrolka& k, std::int64_t v) {
  if (k.min == k.max) return static_cast<std::int32_t>(v);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, k.min, k.max));
}

}  // namespace

const std::u16string_view NotkaKompZablKlawisz =
    u"(gdy komputer jest zablokowany, ewentualne odblokowanie klawisza zależy jeszcze od wszystkich warunków w tym "
    u"poleceniu!)";
const std::u16string_view NotkaKompZablPrzycisk =
    u"(gdy komputer jest zablokowany, ewentualne odblokowanie przycisku zależy jeszcze od wszystkich warunków w tym "
    u"poleceniu!)";
const std::u16string_view FiltrProgramow = u"Pliki wykonywalne|*.exe|Wszystkie pliki|*.*";
const std::u16string_view FiltrObrazkow = u"Bitmaps (*.bmp)|*.bmp";

std::span<const TStrona> Strony() { return Tabela().strony; }

// An index out of range gives the page StronaPusta, so the caller always gets a valid reference.
// Code that must tell a wrong index from that page checks the range itself, as ZnajdzKontrolke
// does.
const TStrona& Strona(int indeks) {
  const auto& s = Tabela().strony;
  return s[indeks >= 0 && indeks < LiczbaStron ? indeks : StronaPusta];
}

int ZnajdzKontrolke(int strona, std::u16string_view nazwa) {
  // Labels and notes are built without a name, so a search for an empty one is refused instead of
  // finding the first of them.
  if (strona < 0 || strona >= LiczbaStron || nazwa.empty()) return -1;
  const auto& k = Strona(strona).kontrolki;
  for (std::size_t i = 0; i < k.size(); ++i)
    if (k[i].nazwa == nazwa) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- kind -> page

namespace {

// The first page that shows the kind wins, so a kind should be listed on one page per level. A
// kind that no page lists gets StronaPusta.
int StronaTypu(TPoziomStrony poziom, std::uint8_t typ) {
  const auto& s = Tabela().strony;
  for (int i = 0; i < LiczbaStron; ++i)
    if (s[i].Pokazuje(poziom, typ)) return i;
  return StronaPusta;
}

}  // namespace

int StronaKlawisza(TTypKlawisza typ) { return StronaTypu(TPoziomStrony::Polecenie, typ); }
int StronaWarunku(TTypWarunku typ) { return StronaTypu(TPoziomStrony::Warunek, typ); }
int StronaRozkazu(TTypRozkazu typ) { return StronaTypu(TPoziomStrony::Rozkaz, typ); }

int StronaRekordu(const TRekordStrony& r) {
  // This check comes first because the branches below follow the record's pointer.
  if (r.Pusty()) return StronaPusta;
  switch (r.poziom) {
    case TPoziomStrony::Polecenie: return StronaKlawisza(r.kl->typ);
    case TPoziomStrony::Warunek: return StronaWarunku(r.war->typ);
    case TPoziomStrony::Rozkaz: return StronaRozkazu(r.rozk->typ);
    case TPoziomStrony::Brak: break;
  }
  return StronaPusta;
}

// ---------------------------------------------------------------- dependent lists

namespace {

// Only a..z are folded, by subtracting 32: "Licznik" equals "LICZNIK", but "ł" and "Ł" remain
// different. Comparing sizes first keeps the index valid for both texts.
bool RowneBezWielkosci(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  auto duza = [](char16_t c) -> char16_t { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (duza(a[i]) != duza(b[i])) return false;
  return true;
}

// The spelling met first is the one kept: after "Tryb", a later "TRYB" adds nothing.
void DodajRaz(std::vector<std::u16string>& lista, std::u16string_view nazwa) {
  for (const auto& n : lista)
    if (RowneBezWielkosci(n, nazwa)) return;
  lista.emplace_back(nazwa);
}

}  // namespace

// Names are compared as the engine compares them (ASCII letters only), so the
// list never offers two spellings the engine would treat as one variable.
std::vector<std::u16string> NazwyZmiennych(const TPolecenia& pol) {
  // The order is that of the commands, with each command's conditions before its orders. A
  // variable that is only tested, or only set, is offered too.
  std::vector<std::u16string> w;
  for (const auto& p : pol) {
    for (const auto& war : p.war)
      if (war.typ == twIfVar) DodajRaz(w, war.iv_Nazwa);
    for (const auto& r : p.rozk)
      if (r.typ == trSetVar) DodajRaz(w, r.sv_Nazwa);
  }
  return w;
}

// Names appear in command order, one entry for each procedure command, and are not compared with
// one another.
std::vector<std::u16string> NazwyProcedur(const TPolecenia& pol) {
  std::vector<std::u16string> w;
  for (const auto& p : pol)
    if (p.kl.typ == tkProc) w.push_back(p.kl.p_Nazwa.str());
  return w;
}

std::vector<std::u16string> PozycjeDyskow(ITypyDyskow* dyski) {
  std::vector<std::u16string> w;
  // All 26 letters are listed, whether or not the drive exists, so that position and letter
  // convert by plain arithmetic: position 3 is D:. IndeksDysku and Zapamietaj rely on this.
  // Without dyski no drive is marked as a CD.
  for (char16_t c = u'A'; c <= u'Z'; ++c) {
    std::u16string s{c, u':'};
    if (dyski && dyski->JestCD(c)) s += u" - CD";
    w.push_back(std::move(s));
  }
  return w;
}

int IndeksDysku(char16_t dysk) {
  if (dysk >= u'a' && dysk <= u'z') dysk = static_cast<char16_t>(dysk - 32);
  return dysk >= u'A' && dysk <= u'Z' ? dysk - u'A' : 0;
}

// ---------------------------------------------------------------- transfer

TStrony::TStrony(IKontrolkiStron& kontrolki, ITypyDyskow* dyski) : FKontrolki(kontrolki), FDyski(dyski) {}

void TStrony::WypelnijListy() {
  for (int s = 0; s < LiczbaStron; ++s) WypelnijListy(s);
}

// Fills the lists that do not depend on the document: fixed items, radio captions and drives.
// Lists of variables and procedures are skipped, because they need the commands that only Wyswietl
// receives.
void TStrony::WypelnijListy(int s) {
  if (s < 0 || s >= LiczbaStron) return;
  const auto& kk = Strona(s).kontrolki;
  for (std::size_t i = 0; i < kk.size(); ++i) {
    const TKontrolka& k = kk[i];
    if (k.rodzaj != R::Lista && k.rodzaj != R::Radio) continue;
    if (k.zrodlo == TZrodloListy::Dyski) {
      FKontrolki.UstawPozycje(s, static_cast<int>(i), PozycjeDyskow(FDyski));
    } else if (k.zrodlo == TZrodloListy::Stale) {
      FKontrolki.UstawPozycje(s, static_cast<int>(i), {k.pozycje.begin(), k.pozycje.end()});
    }
  }
}

void TStrony::Wyswietl(const TRekordStrony& r, const TPolecenia& pol) {
  if (r.Pusty()) return;
  const int s = StronaRekordu(r);
  const auto& kk = Strona(s).kontrolki;
  for (std::size_t i = 0; i < kk.size(); ++i) {
    const TKontrolka& k = kk[i];
    const int n = static_cast<int>(i);
    // These labels are handled before the switch, since their text comes from a function and not
    // from a field.
    if (k.rodzaj == R::Opis) {
      if (k.opis) FKontrolki.UstawTekst(s, n, k.opis(r));
      continue;
    }
    switch (k.konw) {
      case K::Brak:
        break;
      case K::Tekst:
        // The names are put in before the text, so that the record's own name is what the control
        // is given last.
        if (k.zrodlo == TZrodloListy::Zmienne) FKontrolki.UstawPozycje(s, n, NazwyZmiennych(pol));
        if (k.zrodlo == TZrodloListy::Procedury) FKontrolki.UstawPozycje(s, n, NazwyProcedur(pol));
        FKontrolki.UstawTekst(s, n, *k.pole.Tekst(r));
        break;
      case K::Liczba:
        FKontrolki.UstawTekst(s, n, Dziesietnie(k.pole.CzytajLiczbe(r)));
        break;
      case K::Spin:
        // Only the shown number is fitted to the range; the record keeps its value until the
        // controls are stored.
        FKontrolki.UstawLiczbe(s, n, Przytnij(k, k.pole.CzytajLiczbe(r)));
        break;
      case K::Indeks: {
        const std::int64_t v = k.pole.CzytajLiczbe(r);
        // A value outside the list is shown as no selection: with 3 items a stored 7 gives -1.
        // Zapamietaj recognises that and leaves the 7 in place.
        FKontrolki.UstawWybor(s, n, v >= 0 && v < static_cast<std::int64_t>(k.pozycje.size()) ? static_cast<int>(v) : -1);
        break;
      }
      case K::Logiczna:
        FKontrolki.UstawWybor(s, n, k.pole.CzytajLiczbe(r) != 0 ? 1 : 0);
        break;
      case K::Dysk:
        // Filled again at each display, then selected, because the index refers to the list just
        // set.
        FKontrolki.UstawPozycje(s, n, PozycjeDyskow(FDyski));
        FKontrolki.UstawWybor(s, n, IndeksDysku(static_cast<char16_t>(k.pole.CzytajLiczbe(r))));
        break;
      case K::Kolor:
        FKontrolki.UstawKolor(s, n, static_cast<TColor>(k.pole.CzytajLiczbe(r)));
        break;
    }
  }
  // The rules read the selection of their source control, so they run after all the controls have
  // been filled.
  ZastosujReguly(s);
}

// Writes back every control of the page, not just the one that changed. The controls must
// therefore already show this same record; otherwise the values of another one would be copied
// into it.
void TStrony::Zapamietaj(TRekordStrony& r) const {
  if (r.Pusty()) return;
  const int s = StronaRekordu(r);
  const auto& kk = Strona(s).kontrolki;
  for (std::size_t i = 0; i < kk.size(); ++i) {
    const TKontrolka& k = kk[i];
    const int n = static_cast<int>(i);
    switch (k.konw) {
      case K::Brak:
        break;
      case K::Tekst:
        *k.pole.Tekst(r) = FKontrolki.Tekst(s, n);
        break;
      case K::Liczba:
      case K::Spin:
        // A text that does not give a number leaves the stored value untouched, so a half-typed
        // entry cannot spoil the record when another control is stored.
        if (auto v = CzytajLiczbe(FKontrolki.Tekst(s, n), k.Zakres()).wartosc) k.pole.ZapiszLiczbe(r, *v);
        break;
      case K::Indeks: {
        // No selection: the stored value lies outside the table (a damaged
        // file) and the user has not chosen another one; keep it.
        const int w = FKontrolki.Wybor(s, n);
        if (w >= 0 && w < static_cast<int>(k.pozycje.size())) k.pole.ZapiszLiczbe(r, w);
        break;
      }
      case K::Logiczna: {
        const int w = FKontrolki.Wybor(s, n);
        // No selection (-1) keeps the stored value; otherwise position 1 is written as 1 and any
        // other as 0.
        if (w >= 0) k.pole.ZapiszLiczbe(r, w == 1 ? 1 : 0);
        break;
      }
      case K::Dysk: {
        const int w = FKontrolki.Wybor(s, n);
        // The reverse of IndeksDysku: position 3 is stored as 'D'. A position outside 0..25 is
        // stored as 'A'.
        k.pole.ZapiszLiczbe(r, u'A' + (w >= 0 && w < 26 ? w : 0));
        break;
      }
      case K::Kolor:
        k.pole.ZapiszLiczbe(r, FKontrolki.Kolor(s, n));
        break;
    }
  }
}

// Called when the user changes a control. A number is checked first, and a refused one stops here
// with its hint shown; an accepted value goes to the host and then to Nastepstwo. Index errors,
// controls that cannot be edited and a read-only host end the call without effect.
void TStrony::Zmiana(int strona, int k, IGospodarzStron& host) {
  if (strona < 0 || strona >= LiczbaStron) return;
  const auto& kk = Strona(strona).kontrolki;
  if (k < 0 || k >= static_cast<int>(kk.size()) || !kk[k].Edytowalna()) return;
  if (host.TylkoDoOdczytu()) return;
  if (kk[k].Liczbowa()) {
    // A refused number stays out of the record; the hint says why at the field.
    const TOdczytLiczby o = CzytajLiczbe(FKontrolki.Tekst(strona, k), kk[k].Zakres());
    FKontrolki.PokazPodpowiedz(strona, k, o.podpowiedz);
    if (!o.wartosc) return;
  }
  // Storing comes before Nastepstwo, because that may ask for a redisplay, and a display of a
  // record not yet updated would put the old value back.
  host.ZapamietajNastawy(kk[k].nazwa);
  Nastepstwo(strona, k, host);
}

// Ends the typing in a number field: the hint goes away, and if the text is still refused, the
// record's value is shown again. The record itself is not changed here, since Zmiana never let the
// refused text through.
void TStrony::KoniecEdycji(int strona, int k, IGospodarzStron& host) {
  if (strona < 0 || strona >= LiczbaStron) return;
  const auto& kk = Strona(strona).kontrolki;
  if (k < 0 || k >= static_cast<int>(kk.size()) || !kk[k].Liczbowa()) return;
  FKontrolki.PokazPodpowiedz(strona, k, {});
  if (CzytajLiczbe(FKontrolki.Tekst(strona, k), kk[k].Zakres()).wartosc) return;
  const TRekordStrony r = host.Biezacy();
  // The current record may belong to another page by now. Its fields would not match this
  // control's descriptor, so nothing is restored then.
  if (r.Pusty() || StronaRekordu(r) != strona) return;
  const std::int64_t v = kk[k].pole.CzytajLiczbe(r);
  if (kk[k].konw == K::Spin) FKontrolki.UstawLiczbe(strona, k, Przytnij(kk[k], v));
  else FKontrolki.UstawTekst(strona, k, Dziesietnie(v));
}

void TStrony::Nastepstwo(int strona, int k, IGospodarzStron& host) {
  // Only the rules that depend on control k are applied; after a full display Wyswietl applies
  // them all.
  ZastosujReguly(strona, k);
  switch (Strona(strona).kontrolki[k].poZmianie) {
    case TPoZmianie::Nic: break;
    case TPoZmianie::Odswiez: host.WyswietlNastawy(); break;
  }
}

void TStrony::Klik(int strona, int k, IGospodarzStron& host) {
  if (strona < 0 || strona >= LiczbaStron) return;
  const auto& kk = Strona(strona).kontrolki;
  if (k < 0 || k >= static_cast<int>(kk.size()) || kk[k].rodzaj != R::Przycisk) return;
  if (host.TylkoDoOdczytu()) return;
  // r refers to the record through pointers, so a dialog function that writes through r changes
  // the current record directly. The page check below makes sure that the button's function fits
  // the record's kind.
  TRekordStrony r = host.Biezacy();
  if (r.Pusty() || StronaRekordu(r) != strona) return;
  const TKontrolka& przycisk = kk[k];
  switch (przycisk.przycisk) {
    case TPrzycisk::PlikProgramu:
    case TPrzycisk::PlikObrazka: {
      // The edit the button browses for stands right before it.
      const int e = k - 1;
      // On the r_Run page the button stands at index 2 and its edit at 1. When no edit precedes
      // the button, nothing is opened.
      if (e < 0 || kk[e].rodzaj != R::Edycja) return;
      auto plik = host.WybierzPlik(przycisk.przycisk, FKontrolki.Tekst(strona, e));
      if (!plik) return;
      FKontrolki.UstawTekst(strona, e, *plik);
      // The chosen path takes the same way as a typed one: it is stored by the host and followed
      // by Nastepstwo.
      Zmiana(strona, e, host);
      break;
    }
    case TPrzycisk::Klawisz:
    case TPrzycisk::UstOkienka:
      // A cancelled dialog ends here, with nothing stored or redrawn. After a change the page is
      // shown again, because the key or window settings appear only in a derived label.
      if (!przycisk.dialog || !przycisk.dialog(r, host)) return;
      host.ZapamietajNastawy(przycisk.nazwa);
      host.WyswietlNastawy();
      break;
    case TPrzycisk::Brak:
      break;
  }
}

// Enables or disables controls by the selection of their source control. A negative zrodlo applies
// all the page's rules; otherwise only those whose source is that control.
void TStrony::ZastosujReguly(int strona, int zrodlo) {
  if (strona < 0 || strona >= LiczbaStron) return;
  for (const TRegulaWlaczenia& r : Strona(strona).reguly) {
    const int z = ZnajdzKontrolke(strona, r.zrodlo);
    if (zrodlo >= 0 && z != zrodlo) continue;
    const int w = FKontrolki.Wybor(strona, z);
    // Tests bit w of the mask. With positions 1 and 3 the mask is 10: w = 3 gives 10 >> 3 = 1,
    // enabled; w = 2 gives 10 >> 2 = 2, whose lowest bit is 0, disabled. No selection (-1)
    // disables too, and the bounds on w keep the shift within the mask's 32 bits.
    FKontrolki.Wlacz(strona, ZnajdzKontrolke(strona, r.kontrolka), w >= 0 && w < 32 && (r.gdy >> w & 1u) != 0);
  }
}
