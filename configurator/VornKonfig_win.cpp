// VornKonfig: the configuration editor. Finds the running engine once, then
// runs the main window until it closes.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "common/v_dll.h"
#include "common/v_id.h"
#include "configurator/vk_MainForm_win.h"
#include "configurator/vk_OknaSystemu_win.h"
#include "configurator/vk_def.h"
#include "configurator/vk_var.h"
#include "support/RVStorageXml.h"

namespace {

// Only the start box is needed before the main window exists.
class TKomunikatyStartu final : public IKomunikaty {
 public:
  void PokazBlad(std::u16string_view t) override { vk::PokazBlad(t); }
  bool PytajTakNie(std::u16string_view t) override { return vk::PytajTakNie(t); }
  TOdpowiedz PytajZapiszZmiany(std::u16string_view) override { return TOdpowiedz::Anuluj; }
  void PokazStart(std::u16string_view t) override {
    vk::Komunikat(nullptr, t, TytulProgramu, MB_OK | MB_ICONERROR);
  }
  void PokazInfo(std::u16string_view t) override {
    vk::Komunikat(nullptr, t, TytulProgramu, MB_OK | MB_ICONINFORMATION);
  }
};

// One editor at a time: two would each save over the other's work, and the
// second save would silently win.
constexpr wchar_t kMuteksEdytora[] = L"VornKonfig6 - jeden edytor";

// The first editor's window: its main window, or while it starts up its box
// (the start box has the program's title).
HWND OknoPierwszego() {
  if (HWND h = ::FindWindowW(vk::KlasaOknaGlownego, nullptr)) return h;
  return ::FindWindowW(L"#32770", reinterpret_cast<const wchar_t*>(TytulProgramu.data()));
}

// True when another editor runs; its window is then brought to the front (the
// user asked for the editor, so it may take the foreground).
bool InnyEdytorDziala(HANDLE& muteks) {
  muteks = ::CreateMutexW(nullptr, FALSE, kMuteksEdytora);
  if (muteks == nullptr || ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
  // The first may have started a moment ago: its window comes soon.
  for (int i = 0; i < 50; ++i) {
    if (HWND h = OknoPierwszego()) {
      if (::IsIconic(h)) ::ShowWindow(h, SW_RESTORE);
      ::SetForegroundWindow(::GetLastActivePopup(h));
      break;
    }
    ::Sleep(100);
  }
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int nCmdShow) {
  OgraniczKatalogiDll();
  HANDLE muteks = nullptr;
  if (InnyEdytorDziala(muteks)) {
    ::CloseHandle(muteks);
    return 0;
  }
  vk::WlaczDpiProcesu();
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES |
              ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES | ICC_LINK_CLASS;
  ::InitCommonControlsEx(&icc);
  // The shell (mailto: and web addresses, file dialogs) wants COM on this thread.
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  TKomunikatyStartu start;
  const TSilnik silnik = ZnajdzSilnik([](TVornID& id) { return CzytajID(id); }, start, SciezkaSilnika);

  int wynik = 0;
  {
    vk::TOknoGlowne okno(silnik);
    if (!okno.Utworz()) {
      vk::PokazBlad(u"Nie udało się utworzyć okna programu.");
      return 1;
    }
    okno.Pokaz(nCmdShow);
    okno.PokazKomunikatWczytania();
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
      if (vk::KlawiszOknaNiemodalnego(m) || okno.PrzetworzKomunikat(m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    wynik = static_cast<int>(m.wParam);
  }
  TRVStorageXml_WspolnyXML::Instancja().Zwolnij();
  ::CoUninitialize();
  ::CloseHandle(muteks);
  return wynik;
}
