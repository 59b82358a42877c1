#include "engine/vo_porty.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "common/v_WM.h"

namespace {

HWND Okno(TUchwyt h) { return reinterpret_cast<HWND>(h); }
TUchwyt Uchwyt(HWND h) { return reinterpret_cast<TUchwyt>(h); }
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

// ---------------------------------------------------------------- input

void TInputWin::SendKey(std::uint8_t vk, bool extended, bool up, std::uintptr_t tag) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = 0;
  in.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  in.ki.dwExtraInfo = static_cast<ULONG_PTR>(tag);
  ::SendInput(1, &in, sizeof(INPUT));
}

void TInputWin::SendMouse(std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t data,
                          std::uintptr_t tag) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = x;
  in.mi.dy = y;
  in.mi.mouseData = static_cast<DWORD>(data);
  in.mi.dwFlags = flags;
  in.mi.dwExtraInfo = static_cast<ULONG_PTR>(tag);
  ::SendInput(1, &in, sizeof(INPUT));
}

TPoint TInputWin::CursorPos() {
  POINT p{};
  if (!::GetCursorPos(&p)) return {};
  return TPoint{p.x, p.y};
}

void TInputWin::SetCursorPos(TPoint pt) { ::SetCursorPos(pt.X, pt.Y); }

std::int16_t TInputWin::KeyState(std::uint32_t vk) {
  // The hooks run on the engine's thread, which never reads keyboard messages:
  // its own key state (GetKeyState) does not follow the keys the user holds.
  // Whether a key is held comes from the desktop's state; the toggle (Caps
  // Lock and the like) from the thread's.
  const auto held = static_cast<std::uint16_t>(::GetAsyncKeyState(static_cast<int>(vk))) & 0x8000u;
  const auto toggled = static_cast<std::uint16_t>(::GetKeyState(static_cast<int>(vk))) & 0x0001u;
  return static_cast<std::int16_t>(held | toggled);
}

// ---------------------------------------------------------------- shell

namespace {

void StartPowloki(void* wlasciciel, const std::u16string& path) {
  ::ShellExecuteW(static_cast<HWND>(wlasciciel), nullptr, W(path), nullptr, nullptr, SW_SHOWNORMAL);
}

constexpr DWORD CzasZamykaniaPowlokiMs = 5000;

}  // namespace

struct TShellWin::TStan {
  struct TZadanie {
    HWND wlasciciel;
    std::u16string path;
  };
  TStart start = StartPowloki;
  TLimityPowloki limity;
  std::mutex m;
  std::deque<TZadanie> kolejka;
  bool koniec = false;
  HANDLE jest = nullptr;     // auto-reset: the queue got a start or the end was asked for
  HANDLE watek = nullptr;
  std::vector<HANDLE> zawieszone;  // threads of starts that outlived czasStartuMs (the worker's own)

  struct TWatekStartu {
    std::shared_ptr<TStan> stan;
    TZadanie z;
  };

  static DWORD WINAPI StartNaWatku(LPVOID p) {
    std::unique_ptr<TWatekStartu> w(static_cast<TWatekStartu*>(p));
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    try {
      w->stan->start(w->z.wlasciciel, w->z.path);
    } catch (...) {
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
    return 0;
  }

  void Uprzatnij() {
    std::erase_if(zawieszone, [](HANDLE h) {
      if (::WaitForSingleObject(h, 0) != WAIT_OBJECT_0) return false;
      ::CloseHandle(h);
      return true;
    });
  }

  // Runs z on a thread of its own and waits for it at most czasStartuMs.
  void Uruchom(const std::shared_ptr<TStan>& ja, TZadanie z) {
    Uprzatnij();
    // All the room for hanging starts is taken: the queue waits for one of them.
    while (!zawieszone.empty() && zawieszone.size() >= limity.maksZawieszonych) {
      ::WaitForMultipleObjects(static_cast<DWORD>(zawieszone.size()), zawieszone.data(), FALSE, INFINITE);
      Uprzatnij();
    }
    auto* w = new TWatekStartu{ja, std::move(z)};
    HANDLE h = ::CreateThread(nullptr, 0, StartNaWatku, w, 0, nullptr);
    if (h == nullptr) {
      // No thread for it: it runs here, holding the queue as it must.
      std::unique_ptr<TWatekStartu> wlasny(w);
      start(wlasny->z.wlasciciel, wlasny->z.path);
      return;
    }
    if (::WaitForSingleObject(h, limity.czasStartuMs) == WAIT_OBJECT_0) {
      ::CloseHandle(h);
    } else {
      zawieszone.push_back(h);
    }
  }

  void Execute(const std::shared_ptr<TStan>& ja) {
    for (;;) {
      std::optional<TZadanie> z;
      {
        std::lock_guard<std::mutex> l(m);
        if (!kolejka.empty()) {
          z = std::move(kolejka.front());
          kolejka.pop_front();
        } else if (koniec) {
          break;
        }
      }
      if (z) {
        try {
          Uruchom(ja, std::move(*z));
        } catch (...) {
        }
        continue;
      }
      ::WaitForSingleObject(jest, INFINITE);
    }
    for (HANDLE h : zawieszone) ::CloseHandle(h);
    zawieszone.clear();
  }

  static DWORD WINAPI Start(LPVOID p) {
    std::unique_ptr<std::shared_ptr<TStan>> wlasny(static_cast<std::shared_ptr<TStan>*>(p));
    (*wlasny)->Execute(*wlasny);
    return 0;
  }

  ~TStan() {
    if (jest != nullptr) ::CloseHandle(jest);
  }
};

TShellWin::TShellWin(TStart start, TLimityPowloki limity) : stan_(std::make_shared<TStan>()) {
  if (start != nullptr) stan_->start = start;
  stan_->limity = limity;
  stan_->jest = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (stan_->jest == nullptr) return;
  auto* wlasny = new std::shared_ptr<TStan>(stan_);
  stan_->watek = ::CreateThread(nullptr, 0, TStan::Start, wlasny, 0, nullptr);
  if (stan_->watek == nullptr) delete wlasny;
}

TShellWin::~TShellWin() {
  {
    std::lock_guard<std::mutex> l(stan_->m);
    stan_->koniec = true;
  }
  if (stan_->jest != nullptr) ::SetEvent(stan_->jest);
  if (stan_->watek != nullptr) {
    // A start that hangs must not hold the engine's shutdown; the worker keeps
    // its own share of the state and ends with the process.
    ::WaitForSingleObject(stan_->watek, CzasZamykaniaPowlokiMs);
    ::CloseHandle(stan_->watek);
  }
}

bool TShellWin::Open(const std::u16string& path, bool ownerDesktop) {
  // The owner is read here: the active window is the engine thread's own.
  HWND wlasciciel = ownerDesktop ? ::GetDesktopWindow() : ::GetActiveWindow();
  if (stan_->watek == nullptr) {
    // No worker (the system refused the thread): the start runs here, as before.
    stan_->start(wlasciciel, path);
    return true;
  }
  {
    std::lock_guard<std::mutex> l(stan_->m);
    // Starts that never end would otherwise pile up without bound.
    if (stan_->kolejka.size() >= stan_->limity.maksKolejki) return false;
    stan_->kolejka.push_back(TStan::TZadanie{wlasciciel, path});
  }
  ::SetEvent(stan_->jest);
  return true;
}

// ---------------------------------------------------------------- windows

TUchwyt TWindowsWin::FindTopWindow(const std::u16string& className) {
  return Uchwyt(::FindWindowW(W(className), nullptr));
}

std::vector<TUchwyt> TWindowsWin::TopWindowsOfClass(const std::u16string& className) {
  std::vector<TUchwyt> okna;
  HWND h = nullptr;
  // A cap against a list that changes under the walk and never ends.
  for (int i = 0; i < 100000; ++i) {
    h = ::FindWindowExW(nullptr, h, W(className), nullptr);
    if (h == nullptr) break;
    okna.push_back(Uchwyt(h));
  }
  return okna;
}

std::intptr_t TWindowsWin::Send(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) {
  // Called from inside the hooks: a player that hangs would otherwise hold the
  // whole desktop's input, and the system would drop the hooks. A window that
  // does not answer in time answers 0.
  DWORD_PTR wynik = 0;
  if (!::SendMessageTimeoutW(Okno(h), msg, w, l, SMTO_NORMAL | SMTO_ABORTIFHUNG, CzasOdpowiedziOknaMs, &wynik))
    return 0;
  return static_cast<std::intptr_t>(wynik);
}

bool TWindowsWin::Post(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) {
  return ::PostMessageW(Okno(h), msg, w, l) != 0;
}

bool TWindowsWin::IsWindow(TUchwyt h) { return h != 0 && ::IsWindow(Okno(h)); }

void TWindowsWin::SendCopyData(TUchwyt h, const TKeyCopyData& record) {
  // The buffer lives only during the call; the receiver copies what it needs.
  TKeyCopyDataBajty bufor = SpakujKeyCopyData(record);
  COPYDATASTRUCT cds{};
  cds.dwData = 0;
  cds.cbData = static_cast<DWORD>(bufor.size());
  cds.lpData = bufor.data();
  // Called from inside the keyboard hook: a configurator that hangs must not hold
  // the whole desktop's input for longer than the system grants the hook.
  DWORD_PTR wynik = 0;
  ::SendMessageTimeoutW(Okno(h), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        250, &wynik);
}

void TWindowsWin::SendHistoria(TUchwyt h, const std::vector<std::uint8_t>& dane) {
  COPYDATASTRUCT cds{};
  cds.dwData = ZnacznikHistorii;
  cds.cbData = static_cast<DWORD>(dane.size());
  cds.lpData = const_cast<std::uint8_t*>(dane.data());
  // The engine's thread also runs the hooks: a configurator that hangs must
  // not hold the desktop's input for long.
  DWORD_PTR wynik = 0;
  ::SendMessageTimeoutW(Okno(h), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        250, &wynik);
}

TUchwyt TWindowsWin::Foreground() { return Uchwyt(::GetForegroundWindow()); }

namespace {

TProstokat Prostokat(const RECT& r) { return TProstokat{r.left, r.top, r.right, r.bottom}; }

// The placement's restored rectangle of a window is in workspace coordinates
// (from the top-left corner of its monitor's work area), the monitors' work
// areas in screen coordinates; tool windows alone have their placement in
// screen coordinates. Gives the monitor's rectangle and work area, or false
// when no conversion applies.
bool ObszarRoboczyOkna(HWND okno, HMONITOR monitor, TProstokat& ekran, TProstokat& praca) {
  if ((::GetWindowLongPtrW(okno, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) return false;
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (monitor == nullptr || !::GetMonitorInfoW(monitor, &mi)) return false;
  ekran = Prostokat(mi.rcMonitor);
  praca = Prostokat(mi.rcWork);
  return true;
}

}  // namespace

bool TWindowsWin::GetPlacement(TUchwyt h, TUmiejscowienie& out) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!::GetWindowPlacement(Okno(h), &wp)) return false;
  out.showCmd = wp.showCmd;
  out.normal = Prostokat(wp.rcNormalPosition);
  TProstokat ekran, praca;
  if (ObszarRoboczyOkna(Okno(h), ::MonitorFromWindow(Okno(h), MONITOR_DEFAULTTONEAREST), ekran, praca))
    out.normal = ZObszaruRoboczego(out.normal, ekran, praca);
  return true;
}

bool TWindowsWin::SetPlacement(TUchwyt h, const TUmiejscowienie& p) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!::GetWindowPlacement(Okno(h), &wp)) return false;
  wp.showCmd = p.showCmd;
  TProstokat normal = p.normal;
  // Workspace coordinates of the monitor the rectangle goes to.
  const RECT cel{normal.Left, normal.Top, normal.Right, normal.Bottom};
  TProstokat ekran, praca;
  if (ObszarRoboczyOkna(Okno(h), ::MonitorFromRect(&cel, MONITOR_DEFAULTTONEAREST), ekran, praca))
    normal = DoObszaruRoboczego(normal, ekran, praca);
  wp.rcNormalPosition = RECT{normal.Left, normal.Top, normal.Right, normal.Bottom};
  return ::SetWindowPlacement(Okno(h), &wp) != 0;
}

std::vector<TProstokat> TWindowsWin::MonitorWorkAreas() {
  std::vector<TProstokat> obszary;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR m, HDC, LPRECT, LPARAM dane) -> BOOL {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (::GetMonitorInfoW(m, &mi)) {
          reinterpret_cast<std::vector<TProstokat>*>(dane)->push_back(
              TProstokat{mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&obszary));
  return obszary;
}

// ---------------------------------------------------------------- clock

std::uint32_t TClockWin::TickCount() { return ::GetTickCount(); }

std::uint32_t TClockWin::LastInputTick() {
  LASTINPUTINFO li{};
  li.cbSize = sizeof li;
  if (!::GetLastInputInfo(&li)) return ::GetTickCount();
  return li.dwTime;
}

void TClockWin::Wait(std::uint32_t ms) {
  // An event nobody signals: the wait always runs its full time.
  HANDLE e = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (e == nullptr) {
    ::Sleep(ms);
    return;
  }
  ::WaitForSingleObject(e, ms);
  ::CloseHandle(e);
}
