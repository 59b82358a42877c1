// VornKonfig: the configuration editor. Finds the running engine once, then
// runs the main window until it closes.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "common/v_dll.h"
#include "common/v_id.h"
#include "configurator/vk_MainForm_win.h"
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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int nCmdShow) {
  OgraniczKatalogiDll();
  vk::WlaczDpiProcesu();
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES |
              ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES | ICC_LINK_CLASS;
  ::InitCommonControlsEx(&icc);
  // The shell (mailto: and web addresses, file dialogs) wants COM on this thread.
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  TKomunikatyStartu start;
  const TSilnik silnik = ZnajdzSilnik([](TVornID& id) { return CzytajID(id); }, start);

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
      if (okno.PrzetworzKomunikat(m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    wynik = static_cast<int>(m.wParam);
  }
  TRVStorageXml_WspolnyXML::Instancja().Zwolnij();
  ::CoUninitialize();
  return wynik;
}
