// The form-state storage on real windows: placement stored and restored, also of
// a maximised window (its normal rectangle is what is kept).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/RVStorage_win.h"
#include "xml/rvXML.h"

namespace {

LRESULT CALLBACK ProcOkna(HWND h, UINT m, WPARAM w, LPARAM l) { return ::DefWindowProcW(h, m, w, l); }

// The static initialiser registers the class on the first call only; later calls just return the
// name, so tests can create many windows without registering it twice.
const wchar_t* KlasaOkna() {
  static const wchar_t* klasa = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProcOkna;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VornStorageTest";
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    ::RegisterClassW(&wc);
    return L"VornStorageTest";
  }();
  return klasa;
}

// Dispatches what is waiting for this thread, at most 20 messages, so a window that keeps
// producing messages cannot hang the test.
void Pompuj() {
  MSG m;
  for (int i = 0; i < 20 && ::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessageW(&m);
}

// Owns its window. The styles used here lack WS_VISIBLE, so it starts hidden. Declare it before
// its storage: locals are destroyed in reverse order, so the storage goes while the handle is
// still valid.
struct Okno {
  HWND h;
  explicit Okno(DWORD styl = WS_OVERLAPPEDWINDOW)
      : h(::CreateWindowExW(0, KlasaOkna(), L"Storage", styl, 10, 10, 200, 150, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr)) {}
  ~Okno() { ::DestroyWindow(h); }
};

// Gives position and size in one comparable text: left 10, top 10, right 210, bottom 160 becomes
// "10,10 200x150".
std::string Opis(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}
RECT Prostokat(HWND h) {
  RECT r{};
  ::GetWindowRect(h, &r);
  return r;
}

class StorageWin : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t tmp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, tmp);
    // The process id keeps test programs running at the same time off each other's file.
    std::wstring p = std::wstring(tmp) + L"vorn_storage_win_" + std::to_wstring(::GetCurrentProcessId()) + L"\\k.xml";
    plik_.assign(p.begin(), p.end());
    ::DeleteFileW(p.c_str());
    TGlobalnaSkalaFormy::Instancja().Init();
    TRVStorageXml_WspolnyXML::Instancja().Init();
  }
  // The file goes first, because RemoveDirectoryW only removes an empty directory.
  void TearDown() override {
    std::wstring p(plik_.begin(), plik_.end());
    ::DeleteFileW(p.c_str());
    ::RemoveDirectoryW(p.substr(0, p.rfind(L'\\')).c_str());
    TGlobalnaSkalaFormy::Instancja().Init();
  }
  // Storages made within one test share plik_, so a later one can read what an earlier one wrote.
  std::unique_ptr<TRVStorageOkno> Magazyn(HWND h) {
    auto s = std::make_unique<TRVStorageOkno>(h, u"MainForm");
    s->SetAutoNazwaPliku(false);
    s->SetNazwaPliku(plik_);
    s->PrzesunOknoJesliZaEkranem = true;
    return s;
  }
  // Loads the file into its own document, so the expectations check what reached the disk. A
  // missing node gives -99999, which none of them expects.
  int Zapisane(const char16_t* nazwa) {
    TrvXML x;
    x.LoadFromFile(plik_);
    const TrvXMLNode* n = x.NodeByPath(std::u16string(u"MainForm\\FormPos\\") + nazwa, false);
    return n ? static_cast<int>(n->ValueInt()) : -99999;
  }
  std::u16string plik_;
};

TEST_F(StorageWin, PlacementIsStoredAndRestoredBeforeTheFirstShow) {
  {
    Okno o;
    auto s = Magazyn(o.h);
    s->PrzyPokazaniu();  // nothing stored yet: the window stays where it was made
    EXPECT_EQ(Opis(Prostokat(o.h)), "10,10 200x150");
    ::ShowWindow(o.h, s->KomendaPokazania(SW_SHOWNORMAL));
    ::SetWindowPos(o.h, nullptr, 120, 90, 500, 350, SWP_NOZORDER);
    Pompuj();
    // Must run inside the block, while the window still exists. The second window below then has
    // only the stored placement to go by.
    s->PrzyZamykaniu();
  }
  EXPECT_EQ(Zapisane(u"Left"), 120);
  EXPECT_EQ(Zapisane(u"Width"), 500);
  EXPECT_EQ(Zapisane(u"State"), 0);

  Okno o;
  auto s = Magazyn(o.h);
  s->PrzyPokazaniu();
  EXPECT_EQ(Opis(Prostokat(o.h)), "120,90 500x350") << "placed while still hidden";
  ::ShowWindow(o.h, s->KomendaPokazania(SW_SHOWNORMAL));
  Pompuj();
  EXPECT_EQ(Opis(Prostokat(o.h)), "120,90 500x350");
  EXPECT_FALSE(::IsZoomed(o.h));
}

TEST_F(StorageWin, MaximisedWindowKeepsItsNormalRectangle) {
  {
    Okno o;
    // The rectangle is set before maximising, so 150,100 400x300 becomes the normal rectangle;
    // GetWindowRect would report the maximised one afterwards.
    auto s = Magazyn(o.h);
    ::SetWindowPos(o.h, nullptr, 150, 100, 400, 300, SWP_NOZORDER);
    ::ShowWindow(o.h, SW_SHOWMAXIMIZED);
    Pompuj();
    ASSERT_TRUE(::IsZoomed(o.h));
    s->PrzyZamykaniu();
  }
  EXPECT_EQ(Zapisane(u"Left"), 150);
  EXPECT_EQ(Zapisane(u"Top"), 100);
  EXPECT_EQ(Zapisane(u"Width"), 400);
  EXPECT_EQ(Zapisane(u"Height"), 300);
  EXPECT_EQ(Zapisane(u"State"), 2);

  Okno o;
  auto s = Magazyn(o.h);
  s->PrzyPokazaniu();
  // The stored state 2 overrides the caller's request for a normal show.
  EXPECT_EQ(s->KomendaPokazania(SW_SHOWNORMAL), SW_SHOWMAXIMIZED);
  ::ShowWindow(o.h, s->KomendaPokazania(SW_SHOWNORMAL));
  Pompuj();
  EXPECT_TRUE(::IsZoomed(o.h));
  ::ShowWindow(o.h, SW_RESTORE);
  Pompuj();
  EXPECT_EQ(Opis(Prostokat(o.h)), "150,100 400x300") << "restores to the stored normal rectangle";
}

TEST_F(StorageWin, WindowBeyondAllMonitorsComesBackAndScaleResizesTheClientArea) {
  // The virtual screen may start at a negative x, so the right edge is origin plus width: -1920 +
  // 3840 = 1920.
  const int prawa = ::GetSystemMetrics(SM_XVIRTUALSCREEN) + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  {
    Okno o;
    auto s = Magazyn(o.h);
    ::SetWindowPos(o.h, nullptr, prawa + 50, 60, 300, 200, SWP_NOZORDER);
    s->PrzyZamykaniu();
  }
  // The position is stored unchanged; the correction comes when it is restored, and moves only the
  // left edge, to 0.
  EXPECT_EQ(Zapisane(u"Left"), prawa + 50);

  Okno o;
  auto s = Magazyn(o.h);
  s->PrzyPokazaniu();
  EXPECT_EQ(Opis(Prostokat(o.h)), "0,60 300x200");

  // The scale multiplies the client area and is kept for the owner's layout.
  s->MainDataStorage = true;
  RECT k0{};
  ::GetClientRect(o.h, &k0);
  int relayout = 0;
  s->AfterZmianaSkali = [&](TRVStorage&) { ++relayout; };
  s->SetSkalaFormy(150);
  RECT k1{};
  ::GetClientRect(o.h, &k1);
  // Client rectangles start at 0,0, so right and bottom are the size. Adding 1 before halving
  // rounds halves up: 185 * 3 = 555, (555 + 1) / 2 = 278.
  EXPECT_EQ(k1.right, (k0.right * 3 + 1) / 2);
  EXPECT_EQ(k1.bottom, (k0.bottom * 3 + 1) / 2);
  EXPECT_DOUBLE_EQ(s->SkalaOkna(), 1.5);
  EXPECT_EQ(relayout, 1);
}

}  // namespace
