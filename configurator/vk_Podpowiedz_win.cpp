/*
 * Shows one tracked balloon tooltip under an edit field. Pokaz creates the tooltip window on the
 * first text, keeps it for later ones and makes a new one when the field belongs to another
 * top-level window; Ukryj only deactivates it. The tool inside it is found by owner window and id,
 * so wlasciciel_ must stay the window the tooltip was created for.
 */
#include "configurator/vk_Podpowiedz_win.h"

#include <commctrl.h>

#include "configurator/vk_Okno_win.h"

namespace vk {

namespace {
// The common size every version of the tooltip control takes.
TOOLINFOW Narzedzie(HWND wlasciciel) {
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  ti.hwnd = wlasciciel;
  ti.uId = 1;
  return ti;
}
}  // namespace

TPodpowiedzPola::~TPodpowiedzPola() {
  if (tip_ != nullptr && ::IsWindow(tip_)) ::DestroyWindow(tip_);
}

void TPodpowiedzPola::Pokaz(HWND pole, std::u16string_view tekst) {
  if (tekst.empty()) {
    if (pole == pole_) Ukryj();
    return;
  }
  HWND wlasciciel = ::GetAncestor(pole, GA_ROOT);
  // An owned window is destroyed together with its owner, so tip_ may be a dead handle here;
  // IsWindow tells that case from a live tooltip of another owner.
  if (tip_ != nullptr && (!::IsWindow(tip_) || wlasciciel != wlasciciel_)) {
    if (::IsWindow(tip_)) ::DestroyWindow(tip_);
    tip_ = nullptr;
  }
  if (tip_ == nullptr) {
    tip_ = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | TTS_BALLOON,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, wlasciciel, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    if (tip_ == nullptr) return;
    wlasciciel_ = wlasciciel;
    TOOLINFOW ti = Narzedzie(wlasciciel_);
    ti.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, Skaluj(320, DpiOkna(pole)));
  }
  pole_ = pole;
  tekst_ = std::u16string(tekst);
  // ti only points at the characters, so w must live until the last message below is sent.
  const std::wstring w = WStr(tekst_);
  TOOLINFOW ti = Narzedzie(wlasciciel_);
  ti.lpszText = const_cast<wchar_t*>(w.c_str());
  ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  RECT r{};
  ::GetWindowRect(pole, &r);
  ::SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM((r.left + r.right) / 2, r.bottom));
  ::SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
}

void TPodpowiedzPola::Ukryj() {
  if (tip_ != nullptr && ::IsWindow(tip_)) {
    TOOLINFOW ti = Narzedzie(wlasciciel_);
    ::SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  }
  pole_ = nullptr;
  tekst_.clear();
}

}  // namespace vk
