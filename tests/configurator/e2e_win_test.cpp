// The editor with the real engine. Vorn.exe runs from a temporary folder; the
// engine gives the keyboard only to a window of the VornKonfig.exe beside it,
// so the key picker scenarios run in a copy of this test program named
// VornKonfig.exe in the engine's folder (the child), which the parent starts
// with a filter for them and waits for with a bound.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/v_WM.h"
#include "common/v_daneXml.h"
#include "common/v_id.h"
#include "configurator/vk_KeyForm_win.h"
#include "configurator/vk_MainForm_win.h"
#include "configurator/vk_Strony.h"
#include "configurator/vk_Strony_win.h"
#include "tests/configurator/e2e_konfig_win.h"
#include "tests/configurator/main_okno_win.h"
#include "tests/wine/engine_e2e.h"

namespace vorn {
namespace {

using test::JestemKonfigiem;
using test::PrzyciskOTekscie;
using test::Klawisz;

constexpr DWORD kDzieckoMs = 40000;  // the whole child program
constexpr DWORD kKrokMs = 5000;      // one step of a scenario

std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

void Wstaw(std::vector<INPUT> wej) { ::SendInput(static_cast<UINT>(wej.size()), wej.data(), sizeof(INPUT)); }

// ---------------------------------------------------------------- the child

// A window of the child's own that logs the keys reaching it: while the
// engine captures, none do.
std::vector<WPARAM> g_doSondy;

LRESULT CALLBACK ProceduraSondy(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    g_doSondy.push_back(w);
    return 0;
  }
  return ::DefWindowProcW(h, msg, w, l);
}

HWND UtworzSonde() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ProceduraSondy;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VornTestSonda";
  ::RegisterClassW(&wc);
  return ::CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"VornTestSonda", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                           200, 120, nullptr, nullptr, wc.hInstance, nullptr);
}

HWND OknoPickera(DWORD watek) {
  HWND znalezione = nullptr;
  ::EnumThreadWindows(
      watek,
      [](HWND h, LPARAM l) -> BOOL {
        wchar_t klasa[16] = {}, tytul[16] = {};
        ::GetClassNameW(h, klasa, 16);
        ::GetWindowTextW(h, tytul, 16);
        if (std::wstring(klasa) == L"#32770" && std::wstring(tytul) == L"Key" && ::IsWindowVisible(h)) {
          *reinterpret_cast<HWND*>(l) = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&znalezione));
  return znalezione;
}

// Works the picker from another thread while the GUI thread runs it modally.
// The engine takes the keyboard when it handles the request posted just
// before the picker opened; the sync message posted after it comes back as
// captured key rows, so the keys typed then are surely captured. Those rows
// go with "Wyczyść", then the keys are typed, their rows waited for and OK
// pressed (Cancel when the rows did not come, so nothing hangs).
class TObslugaPickera {
 public:
  // synchro: rows of the sync key (its up is listed in macro mode only).
  TObslugaPickera(DWORD silnik, int synchro, std::vector<INPUT> wej, int wierszy) : gui_(::GetCurrentThreadId()) {
    watek_ = std::thread([this, silnik, synchro, wej = std::move(wej), wierszy] {
      const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKrokMs);
      const auto czekaj = [&](const auto& warunek) {
        while (!warunek()) {
          if (std::chrono::steady_clock::now() >= koniec) return false;
          ::Sleep(10);
        }
        return true;
      };
      HWND dlg = nullptr;
      if (!czekaj([&] { return (dlg = OknoPickera(gui_)) != nullptr; })) return;
      otwarty_ = true;
      HWND lista = ::GetDlgItem(dlg, vk::IdKeyFormLista);
      const auto wiersze = [&] { return static_cast<int>(::SendMessageW(lista, LB_GETCOUNT, 0, 0)); };
      ::PostThreadMessageW(silnik, WmVornKomunikat, static_cast<WPARAM>(e2e::KomunikatSynchro), 0);
      przechwyt_ = czekaj([&] { return wiersze() >= synchro; });
      if (przechwyt_) {
        ::SendMessageW(::GetDlgItem(dlg, vk::IdKeyFormWyczysc), BM_CLICK, 0, 0);
        if (czekaj([&] { return wiersze() == 0; })) {
          Wstaw(wej);
          czekaj([&] { return wiersze() >= wierszy; });
        }
      }
      wiersze_ = wiersze();
      const int id = przechwyt_ && wiersze_ >= wierszy ? IDOK : IDCANCEL;
      ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
    });
  }
  ~TObslugaPickera() { watek_.join(); }
  bool Otwarty() const { return otwarty_; }
  bool Przechwyt() const { return przechwyt_; }
  int Wiersze() const { return wiersze_; }

 private:
  DWORD gui_;
  std::thread watek_;
  std::atomic<bool> otwarty_{false}, przechwyt_{false};
  std::atomic<int> wiersze_{-1};
};

std::vector<std::string> OpisyRozkazow(const TRozkazy& r) {
  std::vector<std::string> out;
  for (const TRozkaz& x : r) {
    if (x.typ == trMapKey)
      out.push_back("key " + std::to_string(x.k_vkCode) + (x.k_OperMapKey == tmkDown ? " dn" : " up"));
    else if (x.typ == trMapSysKey)
      out.push_back("sys " + std::to_string(x.sk_TypKeySpec) + (x.sk_OperMapKey == tmkDown ? " dn" : " up"));
    else
      out.push_back("other " + std::to_string(x.typ));
  }
  return out;
}

TEST(KonfigWPrzechwycie, KeyPickerAndMacroThroughTheEngine) {
  if (!JestemKonfigiem()) GTEST_SKIP() << "runs as VornKonfig.exe beside an engine (EditorWithEngine starts it)";
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES |
                                           ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  TVornID id;
  ASSERT_TRUE(CzytajID(id)) << "no engine record";
  const std::wstring vorn = test::VornObok();
  vk::UstawStanFormDialogow(false);
  vk::TOknoGlowne okno(TSilnik{id.IdWatku, U16(vorn)}, vk::TOpcjeOkna{.stanFormy = false, .konczyPetle = false});
  ASSERT_TRUE(okno.Utworz());
  ::ShowWindow(okno.Uchwyt(), SW_SHOWNORMAL);
  test::Pompuj();
  TMainForm& m = okno.Model();
  int pol = -1;
  for (std::size_t i = 0; i < m.Dane().Pol.size(); ++i)
    if (m.Dane().Pol[i].kl.typ == tkKey && pol < 0) pol = static_cast<int>(i);
  ASSERT_GE(pol, 0) << "the engine's configuration has no Key command";
  ::SendMessageW(okno.Drzewo().Uchwyt(), TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(okno.Drzewo().Pozycja(m.ElementPolecenia(pol))));
  test::Pompuj();

  // Single-key mode from the trigger's button: the key's down and up come as
  // records, the down is listed and selected, OK puts it into the trigger.
  HWND zmien = okno.Strony().Kontrolka(StronaKlawisza(tkKey), u"I_Key_Zmien");
  ASSERT_NE(zmien, nullptr);
  {
    TObslugaPickera p(id.IdWatku, 1, {Klawisz('Q', false), Klawisz('Q', true)}, 1);
    ::SendMessageW(zmien, BM_CLICK, 0, 0);
    ASSERT_TRUE(p.Otwarty()) << "the key picker did not open";
    ASSERT_TRUE(p.Przechwyt()) << "the engine's sync key never came to the picker";
    EXPECT_EQ(p.Wiersze(), 1) << "rows in the picker for Q down and up";
  }
  EXPECT_EQ(m.Dane().Pol[pol].kl.k_Key, (TKey{'Q', ::MapVirtualKeyW('Q', MAPVK_VK_TO_VSC)}));

  // The picker released the keyboard: the engine, having handled everything
  // posted before its sync message, lets a typed key reach a window again.
  HWND sonda = UtworzSonde();
  ASSERT_NE(sonda, nullptr);
  ::SetForegroundWindow(sonda);
  ::SetFocus(sonda);
  test::Pompuj();
  g_doSondy.clear();
  ::PostThreadMessageW(id.IdWatku, WmVornKomunikat, static_cast<WPARAM>(e2e::KomunikatSynchro), 0);
  ASSERT_TRUE(test::CzekajNa([] { return !g_doSondy.empty() && g_doSondy.back() == e2e::VkSynchro; }, kKrokMs))
      << "the engine's sync key did not reach the window";
  Wstaw({Klawisz('W', false), Klawisz('W', true)});
  EXPECT_TRUE(test::CzekajNa([] { return !g_doSondy.empty() && g_doSondy.back() == 'W'; }, kKrokMs))
      << "W did not reach a window";
  ::DestroyWindow(sonda);

  // Macro mode: every down and up, in order, becomes an action of the command.
  ::SendMessageW(okno.Drzewo().Uchwyt(), TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(okno.Drzewo().Pozycja(m.ElementPolecenia(pol))));
  test::Pompuj();
  const std::size_t bylo = m.Dane().Pol[pol].rozk.size();
  {
    TObslugaPickera p(id.IdWatku, 2,
                      {Klawisz(VK_LSHIFT, false), Klawisz('A', false), Klawisz('A', true), Klawisz(VK_LSHIFT, true)},
                      4);
    m.Wykonaj(TAkcja::aMakroKey);
    ASSERT_TRUE(p.Otwarty()) << "the macro picker did not open";
    ASSERT_TRUE(p.Przechwyt()) << "the engine's sync key never came to the picker";
    EXPECT_EQ(p.Wiersze(), 4);
  }
  const TRozkazy& r = m.Dane().Pol[pol].rozk;
  ASSERT_GE(r.size(), bylo);
  EXPECT_EQ(OpisyRozkazow(TRozkazy(r.begin() + static_cast<std::ptrdiff_t>(bylo), r.end())),
            (std::vector<std::string>{"sys " + std::to_string(ksLShift) + " dn", "key 65 dn", "key 65 up",
                                      "sys " + std::to_string(ksLShift) + " up"}));
  EXPECT_FALSE(m.KeyFormOtwarty());
}

// ---------------------------------------------------------------- the parent

HWND PrzyciskZapisz(HWND okno) { return PrzyciskOTekscie(okno, L"&Zapisz i zastosuj zmiany"); }

// Clicks a button of another thread or process; a modal box it opened must not
// hold the test for ever.
void Kliknij(HWND przycisk) {
  DWORD_PTR w = 0;
  ::SendMessageTimeoutW(przycisk, BM_CLICK, 0, 0, SMTO_NORMAL, kKrokMs, &w);
}


class EditorWithEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (JestemKonfigiem()) GTEST_SKIP() << "the child runs only its own scenario";
    ASSERT_TRUE(e2e::BrakSilnika());
  }
};

TEST_F(EditorWithEngine, KeyPickerRunsThroughTheEnginesCapture) {
  e2e::TSilnikTestowy silnik(e2e::Konfiguracja({test::KlawiszP(VK_F19, 0x68, {})}));
  ASSERT_TRUE(silnik.Start());
  test::UruchomJakoKonfig(silnik, L"KonfigWPrzechwycie.*", kDzieckoMs);
  EXPECT_TRUE(silnik.Zamknij());
}

TEST_F(EditorWithEngine, SaveMakesTheEngineReloadAndANewCommandFires) {
  e2e::TSilnikTestowy silnik(e2e::Konfiguracja({}));
  ASSERT_TRUE(silnik.Start());
  {
    std::ofstream cmd{std::filesystem::path(silnik.Folder() / L"zapis.cmd")};
    cmd << "@echo off\r\necho ok> \"%~dp0wynik.txt\"\r\n";
  }
  const std::wstring wynik = silnik.Folder() / L"wynik.txt";

  test::TSkrzynki skrzynki;
  vk::UstawStanFormDialogow(false);
  vk::TOknoGlowne okno(TSilnik{silnik.IdWatku(), U16(silnik.Exe())},
                       vk::TOpcjeOkna{.stanFormy = false, .konczyPetle = false});
  ASSERT_TRUE(okno.Utworz());
  test::Pompuj();
  TRozkaz run;
  run.typ = trRun;
  run.r_Path = U16(silnik.Folder() / L"zapis.cmd");
  // Added in place, as the pages change fields, and marked so.
  okno.Model().DaneDoZmiany().Pol.push_back(e2e::PKomunikat(41, {run}));
  okno.Model().UstawZmod();

  HWND zapisz = PrzyciskZapisz(okno.Uchwyt());
  ASSERT_NE(zapisz, nullptr) << "no \"Zapisz i zastosuj zmiany\" button";
  ::SendMessageW(zapisz, BM_CLICK, 0, 0);
  test::Pompuj();
  EXPECT_TRUE(skrzynki.Widziane().empty()) << "a message box while saving";
  TWszystkieDane zapisane;
  CzytajPlikDanych(zapisane, U16(silnik.Exe()));
  ASSERT_EQ(zapisane.Pol.size(), okno.Model().Dane().Pol.size()) << "the new command was not saved";

  // Messages to the engine are handled in order: once the sync message came
  // back, the reload before it is done.
  silnik.Synchronizuj();
  EXPECT_EQ(e2e::UruchomICzekaj(e2e::SciezkaVornMsg(), L"41", L""), 0);
  EXPECT_TRUE(test::CzekajNa([&] { return std::filesystem::exists(wynik); }, 8000))
      << "the command of message 41 did not run";
  EXPECT_TRUE(silnik.Zamknij());
}

// Visible top-level windows of process pid with that title: message boxes
// (class #32770) and others.
struct TOknaProcesu {
  DWORD pid;
  std::vector<HWND> skrzynki, inne;
};

TOknaProcesu Okna(DWORD pid) {
  TOknaProcesu o{pid, {}, {}};
  ::EnumWindows(
      [](HWND h, LPARAM l) -> BOOL {
        auto& o = *reinterpret_cast<TOknaProcesu*>(l);
        DWORD p = 0;
        ::GetWindowThreadProcessId(h, &p);
        wchar_t klasa[16] = {}, tytul[16] = {};
        ::GetClassNameW(h, klasa, 16);
        ::GetWindowTextW(h, tytul, 16);
        if (p != o.pid || !::IsWindowVisible(h) || std::wstring(tytul) != L"VornKonf") return TRUE;
        (std::wstring(klasa) == L"#32770" ? o.skrzynki : o.inne).push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&o));
  return o;
}

TEST_F(EditorWithEngine, WithoutAnEngineTheStartBoxComesOnceAndSavingWritesBesideTheEditor) {
  e2e::TFolder folder;
  const std::wstring exe = folder / L"VornKonfig.exe";
  ASSERT_TRUE(::CopyFileW(e2e::SciezkaWin(VORNKONFIG_EXE).c_str(), exe.c_str(), FALSE));
  TWszystkieDane dane = e2e::Konfiguracja({e2e::PKomunikat(41, {})});
  ZapiszPlikDanych(dane, U16(exe));
  e2e::TProces konfig;
  ASSERT_TRUE(konfig.Uruchom(exe, L"", folder.Sciezka()));

  HWND skrzynka = e2e::CzekajNaOkno(konfig.Pid(), L"#32770", L"VornKonf", kKrokMs);
  ASSERT_NE(skrzynka, nullptr) << "no start box";
  EXPECT_EQ(U16(e2e::TekstOknaKomunikatu(skrzynka)), TekstBrakSilnika);
  ::PostMessageW(skrzynka, WM_COMMAND, IDOK, 0);
  TOknaProcesu o{};
  ASSERT_TRUE(test::CzekajNa([&] { return !(o = Okna(konfig.Pid())).inne.empty(); }, kKrokMs)) << "no main window";
  EXPECT_TRUE(o.skrzynki.empty()) << "a second box";

  // The data came from beside the editor and goes back there, with a change
  // made on the settings tab.
  ASSERT_TRUE(::DeleteFileW((folder / L"vorn.dat").c_str()));
  HWND pokazuj = PrzyciskOTekscie(o.inne.front(), L"&Wyświetlaj okno");
  ASSERT_NE(pokazuj, nullptr);
  Kliknij(pokazuj);
  HWND zapisz = PrzyciskZapisz(o.inne.front());
  ASSERT_NE(zapisz, nullptr) << "no \"Zapisz i zastosuj zmiany\" button";
  Kliknij(zapisz);
  TWszystkieDane zapisane;
  CzytajPlikDanych(zapisane, U16(exe));
  EXPECT_EQ(zapisane.Pol.size(), dane.Pol.size());
  EXPECT_EQ(zapisane.konf.ok_Pokazuj, !dane.konf.ok_Pokazuj);
  EXPECT_TRUE(Okna(konfig.Pid()).skrzynki.empty()) << "a box after saving";

  ::PostMessageW(o.inne.front(), WM_CLOSE, 0, 0);
  DWORD kod = 99;
  EXPECT_TRUE(konfig.Czekaj(kKrokMs, kod)) << "the editor did not close";
}

}  // namespace
}  // namespace vorn
