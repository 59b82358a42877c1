#include "engine/v_defHook.h"

#include <windows.h>

#include "engine/vo_rozk.h"

namespace {

TSilnik* g_silnik = nullptr;
HHOOK g_klawiatura = nullptr;
HHOOK g_mysz = nullptr;
bool g_zalozone = false;       // the engine asked for hooks (between Zaloz and Zdejmij)
bool g_myszPotrzebna = false;  // ... and for the mouse hook among them
UINT_PTR g_zegar = 0;
POINT g_kursor{};

LRESULT CALLBACK HookKlawiatury(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_silnik != nullptr) {
    const auto* k = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    try {
      if (g_silnik->HookKlawiatury(static_cast<std::uint32_t>(wParam), k->vkCode, k->scanCode, k->flags,
                                   k->dwExtraInfo) == TWerdykt::Polknij) {
        return 1;
      }
    } catch (...) {
      // Nothing may unwind into the system; the event goes on as if unmatched.
    }
  }
  return ::CallNextHookEx(g_klawiatura, code, wParam, lParam);
}

LRESULT CALLBACK HookMyszy(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_silnik != nullptr) {
    const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    try {
      if (g_silnik->HookMyszy(static_cast<std::uint32_t>(wParam), m->mouseData, m->dwExtraInfo) ==
          TWerdykt::Polknij) {
        return 1;
      }
    } catch (...) {
    }
  }
  return ::CallNextHookEx(g_mysz, code, wParam, lParam);
}

void Zaloz() {
  // The module handle for both: some systems refuse a global hook without one.
  HINSTANCE modul = ::GetModuleHandleW(nullptr);
  g_klawiatura = ::SetWindowsHookExW(WH_KEYBOARD_LL, HookKlawiatury, modul, 0);
  if (g_myszPotrzebna) g_mysz = ::SetWindowsHookExW(WH_MOUSE_LL, HookMyszy, modul, 0);
}

void Zdejmij() {
  if (g_klawiatura != nullptr) ::UnhookWindowsHookEx(g_klawiatura);
  if (g_mysz != nullptr) ::UnhookWindowsHookEx(g_mysz);
  g_klawiatura = nullptr;
  g_mysz = nullptr;
}

VOID CALLBACK Zegar(HWND, UINT, UINT_PTR, DWORD) {
  try {
    SprawdzHooki();
  } catch (...) {
  }
}

}  // namespace

void UstawSilnikHookow(TSilnik* silnik) { g_silnik = silnik; }

void ZalozHooki(bool mysz) {
  // Never two of a kind: an arm without a removal first replaces the hooks.
  Zdejmij();
  g_myszPotrzebna = mysz;
  g_zalozone = true;
  ::GetCursorPos(&g_kursor);
  Zaloz();
}

void ZdejmijHooki() {
  g_zalozone = false;
  Zdejmij();
}

void UruchomStrazHakow() {
  if (g_zegar == 0) g_zegar = ::SetTimer(nullptr, 0, 1000, Zegar);
}

void ZatrzymajStrazHakow() {
  if (g_zegar != 0) ::KillTimer(nullptr, g_zegar);
  g_zegar = 0;
}

bool SprawdzHooki() {
  if (g_silnik == nullptr || !g_zalozone) return false;
  LASTINPUTINFO li{};
  li.cbSize = sizeof li;
  if (!::GetLastInputInfo(&li)) return false;
  // Without a mouse hook, mouse input moves the last-input tick while no hook
  // sees anything; a moved cursor or a held button explains such a check.
  POINT p{};
  ::GetCursorPos(&p);
  const bool kursorRuszony = p.x != g_kursor.x || p.y != g_kursor.y;
  g_kursor = p;
  const bool przyciskMyszy = (::GetAsyncKeyState(VK_LBUTTON) | ::GetAsyncKeyState(VK_RBUTTON) |
                              ::GetAsyncKeyState(VK_MBUTTON)) < 0;
  const bool wyjasnione = g_mysz == nullptr && !g_myszPotrzebna && (kursorRuszony || przyciskMyszy);
  if (!g_silnik->StrazHakow.Sprawdz(::GetTickCount(), li.dwTime, wyjasnione)) return false;
  Zdejmij();
  Zaloz();
  g_silnik->StrazHakow.Zalozono(::GetTickCount());
  return true;
}

std::uintptr_t UchwytHakaKlawiatury() { return reinterpret_cast<std::uintptr_t>(g_klawiatura); }
std::uintptr_t UchwytHakaMyszy() { return reinterpret_cast<std::uintptr_t>(g_mysz); }
