// Vorn: the resident engine. No main window; a thread-message loop on the main
// thread, which also runs the low-level hooks and every command.
#include <windows.h>

#include <cstdint>
#include <string>

#include "common/v_WM.h"
#include "common/v_daneXml.h"
#include "common/v_dll.h"
#include "common/v_id.h"
#include "common/v_sciezka.h"
#include "engine/v_defHook.h"
#include "engine/vo_host.h"

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
const wchar_t* W(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

constexpr wchar_t kTytul[] = L"Vorn";
constexpr wchar_t kPytanieDrugiejKopii[] = L"Czy chcesz zamkn\u0105\u0107 Vorna?";
constexpr wchar_t kBladPlikuID[] =
    L"Nie mo\u017cna utworzy\u0107 pliku identyfikacyjnego Vorna. Program zostanie zamkni\u0119ty.";

// The identity file, held open until shutdown: sharing for reading and writing
// lets the others read the record, and refusing deletion is how they tell a
// living engine from a file left behind.
//
// The file is created anew in one step with its final sharing. A file that
// survives the deletion belongs to an engine that still holds it, and creating
// a new one then fails. Creating, closing and opening again would leave a
// moment without a handle, in which a reader's deletion takes the file away.
HANDLE UtworzPlikID(const std::u16string& sciezka) {
  if (::GetFileAttributesW(W(sciezka)) != INVALID_FILE_ATTRIBUTES) ::DeleteFileW(W(sciezka));
  HANDLE h = ::CreateFileW(W(sciezka), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  if (!ZapiszID(h)) {
    ::CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

bool WiadomoscSilnika(UINT msg) { return (msg >= WmVornPrzechwyt && msg <= WmVornInterwal) || msg == WmVornHistoria; }

// The loop decides by the message number alone: a WM_CLOSE or one of the
// engine's numbers counts whether it names the thread or one of its windows.
void PetlaKomunikatow(TSilnik& silnik) {
  MSG m{};
  for (;;) {
    const BOOL r = ::GetMessageW(&m, nullptr, 0, 0);
    if (r == 0 || r == -1) return;
    if (m.message == WM_CLOSE) return;
    if (WiadomoscSilnika(m.message)) {
      silnik.ObsluzKomunikat(m.message, m.wParam, m.lParam);
    } else {
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
  }
}

int Vorn() {
  // The thread's message queue must exist before anyone learns its id.
  MSG m{};
  ::PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  const std::uint32_t idWatku = ::GetCurrentThreadId();

  TSilnikWin program(SciezkaProgramu(), idWatku);
  TSilnik& silnik = program.Silnik();

  TWszystkieDane dane;
  program.WczytajDane(dane);
  silnik.Zaladuj(std::move(dane));  // drops the comment commands, capture off
  const std::u16string sciezkaID = SciezkaID();

  if (HANDLE inny = ::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, W(NazwaMuteksu))) {
    ::CloseHandle(inny);
    if (::MessageBoxW(nullptr, kPytanieDrugiejKopii, kTytul, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      ZamknijDzialajacy();
    }
    return 0;
  }

  HANDLE plikID = UtworzPlikID(sciezkaID);
  if (plikID == INVALID_HANDLE_VALUE) {
    ::MessageBoxW(nullptr, kBladPlikuID, kTytul, MB_OK | MB_ICONERROR);
    return 1;
  }

  HANDLE muteks = nullptr;
  try {
    silnik.Uzbroj();
    muteks = ::CreateMutexW(nullptr, FALSE, W(NazwaMuteksu));
    UruchomStrazHakow();
    PetlaKomunikatow(silnik);
  } catch (...) {
    // An error that escapes a handler ends the loop; shutdown still runs.
  }

  ZatrzymajStrazHakow();
  ::ZdejmijHooki();
  if (muteks != nullptr) ::CloseHandle(muteks);
  program.ZatrzymajIdle();
  ::CloseHandle(plikID);
  ::DeleteFileW(W(sciezkaID));
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  OgraniczKatalogiDll();
  return Vorn();
}
