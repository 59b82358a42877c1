// VornZamknij: the installer's helper for the running engine.
//
// Without arguments it ends the running engine the way the engine expects to
// be ended (WM_CLOSE to the thread its identity file names), without the
// question a second copy of the engine would ask and without killing it, then
// waits until its process is gone so that its files can be replaced. The
// installer and the uninstaller run it before they touch the program folder.
// Exit codes: 0 no engine was running, 3 an engine was running and has ended,
// 1 an engine still runs after the wait (or could not be asked to end).
//
// With /uruchom <program> it starts the program as the signed-in user. An
// installer started as administrator must not hand its token on: the engine's
// hooks would then act for the administrator, and the editor, started
// normally, could no longer post to it (the system blocks messages to a
// higher integrity level). So an elevated helper asks the desktop's shell,
// which runs unelevated in the user's session, to start it.
// Exit codes: 0 started, 4 elevated and no desktop shell took the start,
// 5 the start failed.
#include <windows.h>

#include <exdisp.h>
#include <objbase.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include <string>

#include "common/v_dll.h"
#include "common/v_id.h"

namespace {

constexpr DWORD kCzekajMs = 15000;
constexpr int kNieDzialal = 0;
constexpr int kNadalDziala = 1;
constexpr int kZamkniety = 3;
constexpr int kUruchomiony = 0;
constexpr int kBezPowloki = 4;
constexpr int kNieUruchomiony = 5;

int Zamknij() {
  TVornID id;
  if (!CzytajID(id)) return kNieDzialal;
  // Opened before the post, so the wait cannot miss an engine that ends at once
  // and a recycled process id cannot be waited for by mistake.
  HANDLE proces = ::OpenProcess(SYNCHRONIZE, FALSE, id.IdProcesu);
  if (!::PostThreadMessageW(id.IdWatku, WM_CLOSE, 0, 0)) {
    if (proces != nullptr) ::CloseHandle(proces);
    // The thread is gone although the file was held a moment ago: ask again.
    return CzytajID(id) ? kNadalDziala : kZamkniety;
  }
  int wynik = kNadalDziala;
  if (proces != nullptr) {
    if (::WaitForSingleObject(proces, kCzekajMs) == WAIT_OBJECT_0) wynik = kZamkniety;
    ::CloseHandle(proces);
  } else {
    // Without a process handle the identity file tells when the engine is gone.
    for (DWORD t = 0; t < kCzekajMs; t += 100) {
      if (!CzytajID(id)) {
        wynik = kZamkniety;
        break;
      }
      ::Sleep(100);
    }
  }
  return wynik;
}

bool Podniesiony() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION e{};
  DWORD n = 0;
  const bool tak = ::GetTokenInformation(token, TokenElevation, &e, sizeof e, &n) && e.TokenIsElevated != 0;
  ::CloseHandle(token);
  return tak;
}

template <class T>
class TCom {
 public:
  TCom() = default;
  ~TCom() {
    if (p_ != nullptr) p_->Release();
  }
  TCom(const TCom&) = delete;
  TCom& operator=(const TCom&) = delete;
  T** operator&() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// The program's folder: its working folder, as when the installer itself
// started it (commands may name files relative to it).
std::wstring Folder(const wchar_t* program) {
  const std::wstring p(program);
  const std::size_t k = p.find_last_of(L"\\/");
  return k == std::wstring::npos ? std::wstring() : p.substr(0, k);
}

// The desktop's shell (its own folder view's automation object) starts the
// program in the shell's process, with the shell's token.
bool UruchomPrzezPowloke(const wchar_t* program) {
  TCom<IShellWindows> okna;
  if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                reinterpret_cast<void**>(&okna))))
    return false;
  VARIANT puste;
  ::VariantInit(&puste);
  long hwnd = 0;
  TCom<IDispatch> pulpit;
  if (okna->FindWindowSW(&puste, &puste, SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH, &pulpit) != S_OK || !pulpit)
    return false;
  TCom<IServiceProvider> uslugi;
  TCom<IShellBrowser> przegladarka;
  TCom<IShellView> widok;
  TCom<IDispatch> tlo;
  TCom<IShellFolderViewDual> widokFolderu;
  TCom<IDispatch> aplikacja;
  TCom<IShellDispatch2> powloka;
  if (FAILED(pulpit->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&uslugi))) ||
      FAILED(uslugi->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, reinterpret_cast<void**>(&przegladarka))) ||
      FAILED(przegladarka->QueryActiveShellView(&widok)) ||
      FAILED(widok->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, reinterpret_cast<void**>(&tlo))) ||
      FAILED(tlo->QueryInterface(IID_IShellFolderViewDual, reinterpret_cast<void**>(&widokFolderu))) ||
      FAILED(widokFolderu->get_Application(&aplikacja)) ||
      FAILED(aplikacja->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(&powloka))))
    return false;
  BSTR plik = ::SysAllocString(program);
  VARIANT folder;
  ::VariantInit(&folder);
  folder.vt = VT_BSTR;
  folder.bstrVal = ::SysAllocString(Folder(program).c_str());
  const HRESULT hr = powloka->ShellExecute(plik, puste, folder, puste, puste);
  ::VariantClear(&folder);
  ::SysFreeString(plik);
  return SUCCEEDED(hr);
}

int Uruchom(const wchar_t* program) {
  if (!Podniesiony()) {
    const auto h = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, nullptr, program, nullptr, Folder(program).c_str(), SW_SHOWNORMAL));
    return h > 32 ? kUruchomiony : kNieUruchomiony;
  }
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const bool tak = UruchomPrzezPowloke(program);
  if (SUCCEEDED(com)) ::CoUninitialize();
  return tak ? kUruchomiony : kBezPowloki;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  OgraniczKatalogiDll();
  int n = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  int wynik = kNieUruchomiony;
  if (argv != nullptr && n >= 3 && ::lstrcmpiW(argv[1], L"/uruchom") == 0) {
    wynik = Uruchom(argv[2]);
  } else {
    wynik = Zamknij();
  }
  if (argv != nullptr) ::LocalFree(argv);
  return wynik;
}
