// Engine definitions: the message numbers the engine understands, the mark it
// puts on the input it synthesizes, and the small interfaces ("ports") through
// which the portable engine core reaches the system. The Win32 layer implements
// the ports for real; the tests implement them with fakes.
//
// Nothing here includes <windows.h>. The numbers below are the system's own
// values, spelled with names that do not collide with its macros.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "common/v_def.h"

// ---------------------------------------------------------------- system numbers

// Low-level keyboard hook messages.
inline constexpr std::uint32_t WmKeyDown = 256;
inline constexpr std::uint32_t WmKeyUp = 257;
inline constexpr std::uint32_t WmSysKeyDown = 260;
inline constexpr std::uint32_t WmSysKeyUp = 261;

// Low-level mouse hook messages.
inline constexpr std::uint32_t WmMouseMove = 512;
inline constexpr std::uint32_t WmLButtonDown = 513;
inline constexpr std::uint32_t WmLButtonUp = 514;
inline constexpr std::uint32_t WmRButtonDown = 516;
inline constexpr std::uint32_t WmRButtonUp = 517;
inline constexpr std::uint32_t WmMButtonDown = 519;
inline constexpr std::uint32_t WmMButtonUp = 520;
inline constexpr std::uint32_t WmMouseWheel = 522;

// Messages the engine sends to other programs.
inline constexpr std::uint32_t WmCommand = 273;
inline constexpr std::uint32_t WmAppCommand = 793;
inline constexpr std::uint32_t WmUser = 1024;

// Mouse event flags of synthesized mouse input (the system's MOUSEEVENTF_* values).
inline constexpr std::uint32_t MeMove = 0x0001;
inline constexpr std::uint32_t MeLeftDown = 0x0002;
inline constexpr std::uint32_t MeLeftUp = 0x0004;
inline constexpr std::uint32_t MeRightDown = 0x0008;
inline constexpr std::uint32_t MeRightUp = 0x0010;
inline constexpr std::uint32_t MeMiddleDown = 0x0020;
inline constexpr std::uint32_t MeMiddleUp = 0x0040;
inline constexpr std::uint32_t MeWheel = 0x0800;

// Show states of a window placement (the system's SW_SHOW* values).
inline constexpr std::uint32_t SwNormal = 1;
inline constexpr std::uint32_t SwMinimized = 2;
inline constexpr std::uint32_t SwMaximized = 3;

// ---------------------------------------------------------------- the input mark
//
// Every event the engine synthesizes carries ZnacznikWejscia(depth) as its extra
// information (dwExtraInfo). depth is one more than the depth of the event whose
// command synthesized it (a real event, a message or a timer has depth 0), so a
// command that synthesizes its own trigger is seen nesting. Events deeper than
// MaksZagniezdzenie pass on untouched: the engine neither matches them nor
// counts them as password keys.

inline constexpr std::uintptr_t ZnakWejscia = 0x564F5200u;  // "VOR" in the upper bytes
inline constexpr std::uintptr_t MaskaZnaku = 0xFFFFFF00u;
inline constexpr int MaksZagniezdzenie = 8;
// Synthesized events that one outside event (real input, a thread message) may
// have matched, all levels together; later ones pass on untouched like those
// nested too deep. The depth alone bounds a command that sends its own trigger
// k times only by k^MaksZagniezdzenie events, which would hold the whole
// desktop's input for minutes.
inline constexpr int MaksZdarzenZagniezdzonych = 4096;

constexpr std::uintptr_t ZnacznikWejscia(int glebokosc) {
  return ZnakWejscia | (static_cast<std::uintptr_t>(glebokosc) & 0xFFu);
}

// Depth carried by an event's extra information; 0 for input the engine did not
// synthesize.
constexpr int GlebokoscWejscia(std::uintptr_t extraInfo) {
  return (extraInfo & MaskaZnaku) == ZnakWejscia ? static_cast<int>(extraInfo & 0xFFu) : 0;
}

// ---------------------------------------------------------------- verdicts

// What a hook entry tells the system about the event it was given.
enum class TWerdykt : std::uint8_t {
  Przepusc,  // call the next hook and return its result
  Polknij,   // return 1 without calling the next hook
};

// ---------------------------------------------------------------- records of the ports

using TUchwyt = std::uintptr_t;  // a window handle; 0 = none

struct TProstokat {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool operator==(const TProstokat&) const = default;
};

// The part of a window placement the engine reads and writes. SetPlacement
// changes only these two fields; the window keeps the rest of its placement.
struct TUmiejscowienie {
  std::uint32_t showCmd = SwNormal;  // SwNormal, SwMinimized, SwMaximized or another SW_ value
  TProstokat normal;                 // restored rectangle, in screen coordinates
  bool operator==(const TUmiejscowienie&) const = default;
};

// A window placement's restored rectangle is kept by the system in workspace
// coordinates, whose origin is the top-left corner of the monitor's work area
// (a task bar on the left or at the top moves it); the ports convert, so the
// engine works in screen coordinates like the monitors' work areas. monitor and
// praca are the monitor's rectangle and work area in screen coordinates.
constexpr TProstokat ZObszaruRoboczego(TProstokat r, const TProstokat& monitor, const TProstokat& praca) {
  const std::int64_t dx = std::int64_t{praca.Left} - monitor.Left, dy = std::int64_t{praca.Top} - monitor.Top;
  return TProstokat{static_cast<std::int32_t>(r.Left + dx), static_cast<std::int32_t>(r.Top + dy),
                    static_cast<std::int32_t>(r.Right + dx), static_cast<std::int32_t>(r.Bottom + dy)};
}
constexpr TProstokat DoObszaruRoboczego(TProstokat r, const TProstokat& monitor, const TProstokat& praca) {
  const std::int64_t dx = std::int64_t{praca.Left} - monitor.Left, dy = std::int64_t{praca.Top} - monitor.Top;
  return TProstokat{static_cast<std::int32_t>(r.Left - dx), static_cast<std::int32_t>(r.Top - dy),
                    static_cast<std::int32_t>(r.Right - dx), static_cast<std::int32_t>(r.Bottom - dy)};
}

// A message for the engine's main thread (what the idle watcher posts).
struct TKomunikatWatku {
  std::uint32_t msg = 0;
  std::uintptr_t wParam = 0;
  bool operator==(const TKomunikatWatku&) const = default;
};

// ---------------------------------------------------------------- ports

// Synthetic input and the input state of the engine's thread.
class IInput {
 public:
  virtual ~IInput() = default;
  // One keyboard event (SendInput): virtual-key vk, scan code 0, the extended
  // flag when extended, the key-up flag when up, tag as dwExtraInfo.
  virtual void SendKey(std::uint8_t vk, bool extended, bool up, std::uintptr_t tag) = 0;
  // One mouse event (SendInput): flags are Me* values; x, y are the coordinates
  // or the relative move; data the mouse data; tag as dwExtraInfo.
  virtual void SendMouse(std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t data,
                         std::uintptr_t tag) = 0;
  virtual TPoint CursorPos() = 0;
  virtual void SetCursorPos(TPoint pt) = 0;
  // High bit = held down (on the desktop, as the hooks see it), low bit = toggled on.
  virtual std::int16_t KeyState(std::uint32_t vk) = 0;
};

class IShell {
 public:
  virtual ~IShell() = default;
  // ShellExecute "open" of path as the whole file, no parameters, no working
  // folder, normal show state; owner the desktop window when ownerDesktop, else
  // the engine thread's active window. The system's result is not used; false
  // when the start was dropped because too many wait already.
  virtual bool Open(const std::u16string& path, bool ownerDesktop) = 0;
};

class IWindows {
 public:
  virtual ~IWindows() = default;
  virtual TUchwyt FindTopWindow(const std::u16string& className) = 0;
  // Top-level windows (children of the desktop) of that class, in the system's order.
  virtual std::vector<TUchwyt> TopWindowsOfClass(const std::u16string& className) = 0;
  // A sent message with a short bounded wait; 0 when the window does not answer
  // in time (it hangs or is gone).
  virtual std::intptr_t Send(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) = 0;
  virtual bool Post(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) = 0;
  virtual bool IsWindow(TUchwyt h) = 0;
  // WM_COPYDATA with the 13-byte record, wParam 0, synchronously.
  virtual void SendCopyData(TUchwyt h, const TKeyCopyData& record) = 0;
  // WM_COPYDATA with the packed history (dwData ZnacznikHistorii), synchronously.
  // Ports that never answer the configurator leave it out.
  virtual void SendHistoria(TUchwyt /*h*/, const std::vector<std::uint8_t>& /*dane*/) {}
  virtual TUchwyt Foreground() = 0;
  virtual bool GetPlacement(TUchwyt h, TUmiejscowienie& out) = 0;
  virtual bool SetPlacement(TUchwyt h, const TUmiejscowienie& p) = 0;
  // Work areas of the monitors in the system's enumeration order.
  virtual std::vector<TProstokat> MonitorWorkAreas() = 0;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::uint32_t TickCount() = 0;      // GetTickCount
  virtual std::uint32_t LastInputTick() = 0;  // GetLastInputInfo
  // Blocks the engine's thread; nothing else runs meanwhile.
  virtual void Wait(std::uint32_t ms) = 0;
};

// The system services used by actions and conditions.
class IServices {
 public:
  virtual ~IServices() = default;
  virtual void SterujCD(const std::u16string& naped, TCDCommand cmd) = 0;  // naped: "E:"
  virtual int PodajJasnosc() = 0;                                          // 0..100
  virtual void UstawJasnosc(int wartosc) = 0;                              // 0..100
  virtual void UstawTekstSchowka(const std::u16string& tekst) = 0;
  // Full path of the owning program's executable, a bare file name, or empty.
  virtual std::u16string NazwaProcesuOkna(TUchwyt h) = 0;
  virtual bool CzyProgramAktywny(const std::u16string& sciezka) = 0;
  // Whether two paths name one file (the same volume and file index, whatever
  // the spelling: short names, a substituted drive, a junction, a hard link);
  // nullopt when either file cannot be opened.
  virtual std::optional<bool> TenSamPlik(const std::u16string& /*a*/, const std::u16string& /*b*/) {
    return std::nullopt;
  }
  virtual bool CzyWygaszaczPracuje() = 0;
  virtual bool SprawdzMaskeIP(const std::u16string& maska, const std::u16string& wartosc, bool neg) = 0;
};

// The popup window. PokazIkone shows SciezkaIkon + nazwaPliku with konf.ok_Ust
// as a non-user popup (and nothing when konf.ok_Pokazuj is false); the
// implementation reads both from the engine.
class IPopup {
 public:
  virtual ~IPopup() = default;
  virtual void PokazObrazek(const std::u16string& plik, const TUstOkienka& ust, bool uzytkownika) = 0;
  virtual void PokazNapis(const std::u16string& tekst, TColor kolorTla, TColor kolorLiter, const TUstOkienka& ust,
                          bool uzytkownika) = 0;
  virtual void PokazIkone(const std::u16string& nazwaPliku) = 0;
  virtual void UkryjOkienko() = 0;
};

// What arming and reloading need from the program around the core.
class IHost {
 public:
  virtual ~IHost() = default;
  // Installs the keyboard hook, and the mouse hook when mysz is true.
  virtual void ZalozHooki(bool mysz) = 0;
  virtual void ZdejmijHooki() = 0;
  // Starts the idle watcher over the engine's current ListaIdle and
  // ListaInterwalow (see TLicznikBezczynnosci); called after both are rebuilt.
  virtual void UruchomIdle() = 0;
  // Stops the idle watcher and waits for its thread; nothing when none runs.
  virtual void ZatrzymajIdle() = 0;
  // Reads vorn.dat into dane for a reload. Must not throw.
  virtual void WczytajDane(TWszystkieDane& dane) = 0;
};

// The ports an engine works through. Every pointer must be set and outlive the engine.
struct TPorty {
  IInput* Input = nullptr;
  IShell* Shell = nullptr;
  IWindows* Windows = nullptr;
  IClock* Clock = nullptr;
  IServices* Services = nullptr;
  IPopup* Popup = nullptr;
  IHost* Host = nullptr;
};
