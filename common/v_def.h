// Records and enumerations of the command model, shared by the engine and the
// configurator.
//
// Every choice is a one-byte enumeration whose ordinal goes to vorn.dat as a
// decimal number, so ordinals are never renumbered or reordered. A value read
// from a file is stored as it is (low 8 bits), even outside the declared range,
// and written back unchanged; code that looks something up by an ordinal
// (texts, tables, switch defaults) checks it with WZakresie() first and treats
// an unknown value as "nothing to do". That way a file from a newer version
// survives a round trip through an older editor.
//
// A record that serves several kinds has one field per kind; only the fields of
// its current `typ` count. A fresh record is all zero.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/v_tekst.h"

using TColor = std::int32_t;  // >= 0: 0x00BBGGRR; < 0: a system colour

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

// ---------------------------------------------------------------- enumerations

enum TTypKlawisza : std::uint8_t {
  tkKey,
  tkVornMsg,
  tkProc,
  tkKoment,
  tkMouse,
  tkEvent,
  tkUserIdle,
  tkInterval,
};

enum TTypWarunku : std::uint8_t {
  twSysKeyDown,
  twIfProgram,
  twIfVar,
  twIfCompBlocked,
  twIfKeyDown,
  twIPMask,
  twScreenSaverRunning,
};

enum TTypRozkazu : std::uint8_t {
  trMapKey,
  trMapSysKey,
  trRun,
  trWinamp2,
  trProc,
  trCD,
  trMouse,
  trShowWindow,
  trHideWindow,
  trSetVar,
  trCompBlock,
  trUnblockKey,
  trSetClprText,
  trWriteOnScreen,
  trCzekaj,
  trWindowToMonitor,
  trScreenBrightness,
  trSpotify,
};

enum TOperMapKey : std::uint8_t { tmkAuto, tmkPress, tmkDown, tmkUp };

enum TTypKeySpec : std::uint8_t { ksLCtrl, ksRCtrl, ksLAlt, ksRAlt, ksLShift, ksRShift };

enum TTypKeyDown : std::uint8_t {
  kdLCtrl,
  kdRCtrl,
  kdLAlt,
  kdRAlt,
  kdLShift,
  kdRShift,
  kdLWin,
  kdRWin,
  kdApps,
  kdCapsLock,
  kdNumLock,
  kdScrollLock,
};

enum TKeyMouse : std::uint8_t { kmLBtn, kmMBtn, kmRBtn, kmWheelFw, kmWheelBk, kmMove };

enum TMouseRozk : std::uint8_t { mrLBtn, mrMBtn, mrRBtn, mrMove, mrWheel, mrMoveAbs };

enum TRozk_Winamp2 : std::uint8_t {
  w2Prev,
  w2Next,
  w2Play,
  w2Pause,
  w2Stop,
  w2FadeOutStop,
  w2StopAfterCurr,
  w2FastForward5s,
  w2FastRewind5s,
  w2RaiseVol,
  w2LowerVol,
  w2CloseWinamp,
  w2PlayAudioCD,
  w2PlayPause,
};

enum TCDCommand : std::uint8_t { cdcOpen, cdcClose, cdcToggle };

enum TUstOkienkaH : std::uint8_t { uhLeft, uhCenter, uhRight };

enum TUstOkienkaV : std::uint8_t { uvTop, uvCenter, uvBottom };

enum TTypPorownania : std::uint8_t { tpRow, tpRozn, tpMn, tpMnRow, tpWiek, tpWiekRow };

enum TTypEventu : std::uint8_t { teInit, teCompBlock, teCompUnblock, teScreenSaver_On, teScreenSaver_Off };

enum TWindowToMonitor : std::uint8_t { wtmResizeCurrent, wtmResizeLeft, wtmResizeRight, wtmMaximizeMain };

enum TSpotifySter : std::uint8_t { spfs_Play, spfs_Pause, spfs_PlayPause, spfs_Stop, spfs_Prev, spfs_Next };

// Number of declared values of each enumeration. Only the enumerations listed
// here have one; asking for another one does not compile.
template <class E>
struct TZakresEnum;

#define VORN_ZAKRES_ENUM(E, ostatni)                       \
  template <>                                              \
  struct TZakresEnum<E> {                                  \
    static constexpr int Liczba = static_cast<int>(ostatni) + 1; \
  }

VORN_ZAKRES_ENUM(TTypKlawisza, tkInterval);
VORN_ZAKRES_ENUM(TTypWarunku, twScreenSaverRunning);
VORN_ZAKRES_ENUM(TTypRozkazu, trSpotify);
VORN_ZAKRES_ENUM(TOperMapKey, tmkUp);
VORN_ZAKRES_ENUM(TTypKeySpec, ksRShift);
VORN_ZAKRES_ENUM(TTypKeyDown, kdScrollLock);
VORN_ZAKRES_ENUM(TKeyMouse, kmMove);
VORN_ZAKRES_ENUM(TMouseRozk, mrMoveAbs);
VORN_ZAKRES_ENUM(TRozk_Winamp2, w2PlayPause);
VORN_ZAKRES_ENUM(TCDCommand, cdcToggle);
VORN_ZAKRES_ENUM(TUstOkienkaH, uhRight);
VORN_ZAKRES_ENUM(TUstOkienkaV, uvBottom);
VORN_ZAKRES_ENUM(TTypPorownania, tpWiekRow);
VORN_ZAKRES_ENUM(TTypEventu, teScreenSaver_Off);
VORN_ZAKRES_ENUM(TWindowToMonitor, wtmMaximizeMain);
VORN_ZAKRES_ENUM(TSpotifySter, spfs_Next);

#undef VORN_ZAKRES_ENUM

template <class E>
inline constexpr int LiczbaWartosci = TZakresEnum<E>::Liczba;

// True when v is one of the declared values; check before indexing any table.
template <class E>
constexpr bool WZakresie(E v) {
  return static_cast<int>(v) < LiczbaWartosci<E>;
}

// ---------------------------------------------------------------- records

struct TKey {
  std::uint32_t vkCode = 0;
  std::uint32_t ScanCode = 0;
  bool operator==(const TKey&) const = default;
};

// Placement of a popup window.
struct TUstOkienka {
  TUstOkienkaH pozH = uhLeft;
  TUstOkienkaV pozV = uvTop;
  TPoint margines;  // from the anchored edge; unused when centred
  bool Transparent = false;
  std::int32_t CzasWysw = 0;  // seconds; 0 = until hidden
  bool operator==(const TUstOkienka&) const = default;
};

// The trigger of a command.
struct TKlawisz {
  bool DzialajGdyKompBl = false;
  TTypKlawisza typ = tkKey;
  TKey k_Key;                    // tkKey
  std::int32_t dm_Msg = 0;       // tkVornMsg
  TTekst p_Nazwa;                // tkProc
  TTekst kom_Tekst;              // tkKoment
  TKeyMouse m_Mouse = kmLBtn;    // tkMouse
  TTypEventu e_TypEventu = teInit;  // tkEvent
  std::int32_t i_CzasS = 0;      // tkUserIdle
  std::int32_t int_CzasS = 0;    // tkInterval
  bool operator==(const TKlawisz&) const = default;
};

// One condition.
struct TWarunek {
  TTypWarunku typ = twSysKeyDown;
  TTypKeyDown skd_KeyDown = kdLCtrl;  // twSysKeyDown
  bool skd_StanOn = false;
  TTekst ip_Path;                     // twIfProgram
  TTekst iv_Nazwa;                    // twIfVar
  TTypPorownania iv_Por = tpRow;
  std::int32_t iv_Wart = 0;
  bool icb_Blocked = false;           // twIfCompBlocked
  TKey ikd_Key;                       // twIfKeyDown
  bool ikd_StanOn = false;
  TTekst ipm_Maska;                   // twIPMask
  TTekst ipm_Wart;
  bool ipm_Neg = false;
  bool ssr_Running = false;           // twScreenSaverRunning
  bool operator==(const TWarunek&) const = default;
};

// One action.
struct TRozkaz {
  TTypRozkazu typ = trMapKey;
  std::uint32_t k_vkCode = 0;           // trMapKey
  TOperMapKey k_OperMapKey = tmkAuto;
  TTypKeySpec sk_TypKeySpec = ksLCtrl;  // trMapSysKey
  TOperMapKey sk_OperMapKey = tmkAuto;
  TTekst r_Path;                        // trRun
  TRozk_Winamp2 w2_Rozk = w2Prev;       // trWinamp2
  TTekst w2_Path;
  TTekst p_Nazwa;                       // trProc
  TCDCommand cd_Cmd = cdcOpen;          // trCD
  char16_t cd_Dysk = 0;
  TMouseRozk m_Mouse = mrLBtn;          // trMouse
  TOperMapKey m_OperMapKey = tmkAuto;
  TPoint m_pt;
  std::int32_t m_wheel = 0;
  TTekst sw_Path;                       // trShowWindow
  TUstOkienka sw_Ust;
  TTekst sv_Nazwa;                      // trSetVar
  std::int32_t sv_Wart = 0;
  TTekst sct_Tekst;                     // trSetClprText
  TTekst wos_Tekst;                     // trWriteOnScreen
  TColor wos_KolorTla = 0;
  TColor wos_KolorLiter = 0;
  TUstOkienka wos_Ust;
  std::uint16_t cz_CzasMS = 0;          // trCzekaj
  TWindowToMonitor wtm_Mode = wtmResizeCurrent;  // trWindowToMonitor
  std::int8_t sbr_Value = 0;            // trScreenBrightness
  bool sbr_ValueAbs = false;
  TSpotifySter spf_Ster = spfs_Play;    // trSpotify
  bool operator==(const TRozkaz&) const = default;
};

using TWarunki = std::vector<TWarunek>;
using TRozkazy = std::vector<TRozkaz>;

struct TPolecenie {
  TKlawisz kl;
  TWarunki war;
  TRozkazy rozk;
  bool expanded = false;  // editor's tree state only
  bool operator==(const TPolecenie&) const = default;
};

using TPolecenia = std::vector<TPolecenie>;

struct TKonfiguracja {
  bool ok_Pokazuj = false;
  TUstOkienka ok_Ust;
  std::u16string pwd_Pwd;  // encoded (v_daneXml.h), never the plain password; empty = none
  bool operator==(const TKonfiguracja&) const = default;
};

struct TWszystkieDane {
  TKonfiguracja konf;
  TPolecenia Pol;
  bool operator==(const TWszystkieDane&) const = default;
};

// One captured key event on its way from the engine to the configurator. The
// message carries it as 13 packed bytes; the sender and the receiver convert,
// so this in-memory form keeps the natural layout.
struct TKeyCopyData {
  TKey Key;
  std::uint32_t flags = 0;
  bool down = false;
  bool operator==(const TKeyCopyData&) const = default;
};

// ---------------------------------------------------------------- engine state

struct TVar {
  std::u16string Nazwa;
  std::int32_t Wartosc = 0;
  bool operator==(const TVar&) const = default;
};

using TListaVar = std::vector<TVar>;

struct TIdleDana {
  std::int32_t polInd = 0;  // index into Pol of a tkUserIdle command
  bool operator==(const TIdleDana&) const = default;
};

struct TIntervalDana {
  std::int32_t polInd = 0;  // index into Pol of a tkInterval command
  std::int32_t czasLeft = 0;
  bool operator==(const TIntervalDana&) const = default;
};
