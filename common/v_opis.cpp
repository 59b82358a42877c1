/*
 * Holds the constant tables that tie record members to file elements. They build up in three
 * layers: field rows made by Pole, kinds that group rows under a note, and one description per
 * record type, which Opis<R>() returns by reference. DlaPolRodzaju uses a record's typ as an index
 * into the kinds and visits the rows as they stand here, so moving a row changes the file's
 * layout. The tables are compile-time constants, so they need no set-up step and the returned
 * references and spans stay valid for the whole run.
 */
#include "common/v_opis.h"

#include <array>
#include <iterator>

namespace {

using K = TKlawisz;
using W = TWarunek;
using R = TRozkaz;
using U = TUstOkienka;

// Each default is 0, which reads as left, top, zero margins, not transparent and 0 seconds, the
// same values a fresh TUstOkienka has.
constexpr TPole<U> Ust[] = {
    Pole<&U::pozH>(u"pozH"),
    Pole<&U::pozV>(u"pozV"),
    Pole<&U::margines, &TPoint::X>(u"margines.X"),
    Pole<&U::margines, &TPoint::Y>(u"margines.Y"),
    Pole<&U::Transparent>(u"Transparent"),
    Pole<&U::CzasWysw>(u"CzasWysw"),
};

// ---------------------------------------------------------------- triggers

constexpr TPole<K> KlawiszWspolne[] = {Pole<&K::DzialajGdyKompBl>(u"DzialajGdyKompBl")};

// A key is two elements right inside its trigger or condition.
constexpr TPole<K> kKey[] = {Pole<&K::k_Key, &TKey::vkCode>(u"vkCode"), Pole<&K::k_Key, &TKey::ScanCode>(u"ScanCode")};
constexpr TPole<K> kVornMsg[] = {Pole<&K::dm_Msg>(u"dm_Msg")};
constexpr TPole<K> kProc[] = {Pole<&K::p_Nazwa>(u"p_Nazwa")};
constexpr TPole<K> kKoment[] = {Pole<&K::kom_Tekst>(u"kom_Tekst")};
constexpr TPole<K> kMouse[] = {Pole<&K::m_Mouse>(u"m_Mouse")};
constexpr TPole<K> kEvent[] = {Pole<&K::e_TypEventu>(u"e_TypEventu")};
constexpr TPole<K> kUserIdle[] = {Pole<&K::i_CzasS>(u"i_CzasS")};
constexpr TPole<K> kInterval[] = {Pole<&K::int_CzasS>(u"int_CzasS")};

// The position must equal the ordinal: tkUserIdle is 6, so Rodzaj(6) has to find the UserIdle row.
constexpr TRodzaj<K> Klawisze[] = {
    {u"Key", kKey},           {u"VornMsg", kVornMsg}, {u"Procedure", kProc},     {u"Comment", kKoment},
    {u"Mouse", kMouse},       {u"Event", kEvent},     {u"UserIdle", kUserIdle}, {u"Interval", kInterval},
};
// Catches a missing row, but not two rows swapped. The count comes from the last value named in
// VORN_ZAKRES_ENUM, so a value added to the enumeration has to be named there too.
static_assert(std::size(Klawisze) == LiczbaWartosci<TTypKlawisza>);

// ---------------------------------------------------------------- conditions

constexpr TPole<W> wSysKeyDown[] = {Pole<&W::skd_KeyDown>(u"skd_KeyDown"), Pole<&W::skd_StanOn>(u"skd_StanOn")};
constexpr TPole<W> wIfProgram[] = {Pole<&W::ip_Path>(u"ip_Path")};
constexpr TPole<W> wIfVar[] = {Pole<&W::iv_Nazwa>(u"iv_Nazwa"), Pole<&W::iv_Por>(u"iv_Por"),
                               Pole<&W::iv_Wart>(u"iv_Wart")};
constexpr TPole<W> wIfCompBlocked[] = {Pole<&W::icb_Blocked>(u"icb_Blocked")};
// Pole takes a path of members, so the first two rows store straight into ikd_Key; the element
// name is given separately and carries no prefix.
constexpr TPole<W> wIfKeyDown[] = {Pole<&W::ikd_Key, &TKey::vkCode>(u"vkCode"),
                                   Pole<&W::ikd_Key, &TKey::ScanCode>(u"ScanCode"),
                                   Pole<&W::ikd_StanOn>(u"ikd_StanOn")};
constexpr TPole<W> wIPMask[] = {Pole<&W::ipm_Maska>(u"ipm_Maska"), Pole<&W::ipm_Wart>(u"ipm_Wart"),
                                Pole<&W::ipm_Neg>(u"ipm_Neg")};
constexpr TPole<W> wScreenSaverRunning[] = {Pole<&W::ssr_Running>(u"ssr_Running")};

constexpr TRodzaj<W> Warunki[] = {
    {u"SysKeyDown", wSysKeyDown}, {u"IfProgram", wIfProgram}, {u"IfVar", wIfVar},
    {u"IfCompBlocked", wIfCompBlocked}, {u"KeyDown", wIfKeyDown}, {u"Maska IP", wIPMask},
    {u"IfScreenSaverRunning", wScreenSaverRunning},
};
static_assert(std::size(Warunki) == LiczbaWartosci<TTypWarunku>);

// ---------------------------------------------------------------- actions

constexpr TPole<R> rMapKey[] = {Pole<&R::k_vkCode>(u"k_vkCode"), Pole<&R::k_OperMapKey>(u"k_OperMapKey")};
constexpr TPole<R> rMapSysKey[] = {Pole<&R::sk_TypKeySpec>(u"sk_TypKeySpec"),
                                   Pole<&R::sk_OperMapKey>(u"sk_OperMapKey")};
constexpr TPole<R> rRun[] = {Pole<&R::r_Path>(u"r_Path")};
constexpr TPole<R> rWinamp2[] = {Pole<&R::w2_Rozk>(u"w2_Rozk"), Pole<&R::w2_Path>(u"w2_Path")};
constexpr TPole<R> rProc[] = {Pole<&R::p_Nazwa>(u"p_Nazwa")};
// Older files said only open or close.
constexpr TPole<R> rCD[] = {Pole<&R::cd_Dysk>(u"cd_Dysk", u'A'),
                            Pole<&R::cd_Cmd>(u"cd_Cmd", 0, {u"cd_Open", cdcOpen, cdcClose})};
// The kind is chosen by typ alone, so all five fields are visited whatever m_Mouse holds.
constexpr TPole<R> rMouse[] = {Pole<&R::m_Mouse>(u"m_Mouse"), Pole<&R::m_OperMapKey>(u"m_OperMapKey"),
                               Pole<&R::m_pt, &TPoint::X>(u"m_pt.x"), Pole<&R::m_pt, &TPoint::Y>(u"m_pt.y"),
                               Pole<&R::m_wheel>(u"m_wheel")};
// The sw_Ust row has no number functions (liczba and ustawLiczbe stay null); a walker must look at
// the row's typ and go on with PolaUstOkienka() for the block's fields.
constexpr TPole<R> rShowWindow[] = {Pole<&R::sw_Path>(u"sw_Path"), Pole<&R::sw_Ust>(u"sw_Ust")};
constexpr TPole<R> rSetVar[] = {Pole<&R::sv_Nazwa>(u"sv_Nazwa"), Pole<&R::sv_Wart>(u"sv_Wart")};
constexpr TPole<R> rSetClprText[] = {Pole<&R::sct_Tekst>(u"sct_Tekst")};
// 0x00FFFFFF, white. A file without wos_KolorTla reads as white, whereas a fresh TRozkaz holds 0,
// black.
constexpr TColor BialeTlo = 16777215;
constexpr TPole<R> rWriteOnScreen[] = {Pole<&R::wos_Tekst>(u"wos_Tekst"),
                                       Pole<&R::wos_KolorTla>(u"wos_KolorTla", BialeTlo),
                                       Pole<&R::wos_KolorLiter>(u"wos_KolorLiter"), Pole<&R::wos_Ust>(u"wos_Ust")};
// Held in two unsigned bytes: UstawLiczbe with 70000 stores 70000 - 65536 = 4464.
constexpr TPole<R> rCzekaj[] = {Pole<&R::cz_CzasMS>(u"cz_CzasMS")};
constexpr TPole<R> rWindowToMonitor[] = {Pole<&R::wtm_Mode>(u"wtm_Mode")};
constexpr TPole<R> rScreenBrightness[] = {Pole<&R::sbr_Value>(u"sbr_Value"), Pole<&R::sbr_ValueAbs>(u"sbr_ValueAbs")};
constexpr TPole<R> rSpotify[] = {Pole<&R::spf_Ster>(u"spf_Ster")};

// Empty braces mark kinds that have no fields; Rodzaj still finds their entry, while an ordinal of
// 18 or more gives nullptr.
constexpr TRodzaj<R> Rozkazy[] = {
    {u"MapKey", rMapKey},
    {u"MapSysKey", rMapSysKey},
    {u"Run", rRun},
    {u"Winamp2", rWinamp2},
    {u"CallProc", rProc},
    {u"CD", rCD},
    {u"Mouse", rMouse},
    {u"ShowWindowBMP", rShowWindow},
    {u"HideWindowBMP", {}},
    {u"SetVar", rSetVar},
    {u"CompBlock", {}},
    {u"UnblockKey", {}},
    {u"SetClipboardText", rSetClprText},
    {u"WriteOnScreen", rWriteOnScreen},
    {u"Delay", rCzekaj},
    {u"WindowToMonitor", rWindowToMonitor},
    {u"MonitorBrightness", rScreenBrightness},
    {u"Spotify", rSpotify},
};
static_assert(std::size(Rozkazy) == LiczbaWartosci<TTypRozkazu>);

constexpr TOpisRekordu<K> OpisKlawiszy{KlawiszWspolne, Klawisze};
// Conditions and actions have no common fields, so wspolne is empty and DlaPolRodzaju goes
// straight to the kind's rows.
constexpr TOpisRekordu<W> OpisWarunkow{{}, Warunki};
constexpr TOpisRekordu<R> OpisRozkazow{{}, Rozkazy};

}  // namespace

template <>
const TOpisRekordu<TKlawisz>& Opis<TKlawisz>() {
  return OpisKlawiszy;
}
template <>
const TOpisRekordu<TWarunek>& Opis<TWarunek>() {
  return OpisWarunkow;
}
template <>
const TOpisRekordu<TRozkaz>& Opis<TRozkaz>() {
  return OpisRozkazow;
}

std::span<const TPole<TUstOkienka>> PolaUstOkienka() { return Ust; }
