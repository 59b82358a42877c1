/*
 * Chooses the file system the program works through and implements it with the standard library.
 * ZapiszBezpiecznie and WolnaNazwa reach files only through the IPliki they are given, so they
 * behave the same over a replacement set with UstawPlikiSystemu. Failures that TPlikiStd reports
 * leave as TBladPliku through Rzuc.
 */
#include "support/pf_Pliki.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Not owned: whoever sets it keeps the object alive until another, or null, takes its place.
IPliki* g_zastepcze = nullptr;

std::u16string TekstBledu(const std::error_code& ec) {
  const std::string s = ec.message();
  return std::u16string(s.begin(), s.end());
}

[[noreturn]] void Rzuc(const std::error_code& ec) {
  throw TBladPliku(TekstBledu(ec), static_cast<unsigned>(ec.value()));
}

}  // namespace

#ifndef _WIN32
IPliki& PlikiSystemu() {
  static TPlikiStd pliki;
  return g_zastepcze ? *g_zastepcze : pliki;
}
#else
IPliki& PlikiSystemuWin();  // pf_Pliki_win.cpp, in this library
IPliki& PlikiSystemu() { return g_zastepcze ? *g_zastepcze : PlikiSystemuWin(); }
#endif

void UstawPlikiSystemu(IPliki* pliki) { g_zastepcze = pliki; }

void ZapiszBezpiecznie(IPliki& pliki, const std::u16string& cel, std::string_view bajty) {
  std::u16string tymczasowy = cel;
  tymczasowy += RozszerzenieZapisu;
  try {
    pliki.ZapiszNaDysk(tymczasowy, bajty, false);
    // The last attempt passes true, which makes Zamien succeed or throw, so the loop ends. With 11
    // attempts there are at most 10 pauses of 100 ms.
    for (int proba = 1;; ++proba) {
      if (pliki.Zamien(tymczasowy, cel, proba >= ProbyZamiany)) return;
      pliki.Czekaj(PrzerwaZamianyMs);
    }
  } catch (...) {
    pliki.Usun(tymczasowy);
    throw;
  }
}

std::optional<TTrescPliku> IPliki::CzytajDoWgladu(const std::u16string& sciezka) {
  std::optional<std::string> bajty = Czytaj(sciezka);
  if (!bajty) return std::nullopt;
  // The string moves to the heap before the view is taken; a view of the local string would dangle
  // after the return.
  auto wlasciciel = std::make_shared<const std::string>(std::move(*bajty));
  return TTrescPliku{*wlasciciel, wlasciciel};
}

std::u16string WolnaNazwa(IPliki& pliki, const std::u16string& sciezka, std::u16string_view przyrostek) {
  std::u16string baza = sciezka;
  baza += przyrostek;
  std::u16string nazwa = baza;
  const auto zajeta = [&pliki](const std::u16string& n) {
    if (pliki.JestFolder(n)) return true;
    try {
      return pliki.Czytaj(n).has_value();
    } catch (const TBladPliku&) {
      return true;  // something is there, even if it cannot be read
    }
  };
  // The bare name counts as the first, so numbers start at 2: with "a.uszkodzony" and
  // "a.uszkodzony.2" taken, the result is "a.uszkodzony.3".
  for (int i = 2; zajeta(nazwa); ++i) {
    const std::string n = std::to_string(i);
    nazwa = baza;
    nazwa += u'.';
    nazwa.append(n.begin(), n.end());
  }
  return nazwa;
}

// ---------------------------------------------------------------- the standard library

std::optional<std::string> TPlikiStd::Czytaj(const std::u16string& sciezka) {
  const fs::path p(sciezka);
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  // Tested before ec, which may be set for a missing file too; absence is not an error here.
  if (st.type() == fs::file_type::not_found) return std::nullopt;
  if (ec) Rzuc(ec);
  // Some systems open a folder as a stream without complaint, so it is refused beforehand.
  if (fs::is_directory(st)) Rzuc(std::make_error_code(std::errc::is_a_directory));
  std::ifstream f(p, std::ios::binary);
  if (!f) Rzuc(std::make_error_code(std::errc::permission_denied));
  std::string bajty((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (f.bad()) Rzuc(std::make_error_code(std::errc::io_error));
  return bajty;
}

std::int64_t TPlikiStd::CzasZapisu(const std::u16string& sciezka) {
  std::error_code ec;
  const auto t = fs::last_write_time(fs::path(sciezka), ec);
  // Ticks of the library's file clock, whose epoch varies between implementations: fit for
  // comparing with each other, not for showing as a date.
  return ec ? 0 : static_cast<std::int64_t>(t.time_since_epoch().count());
}

bool TPlikiStd::JestFolder(const std::u16string& sciezka) {
  std::error_code ec;
  return fs::is_directory(fs::path(sciezka), ec);
}

void TPlikiStd::ZapiszNaDysk(const std::u16string& sciezka, std::string_view bajty, bool tylkoNowy) {
  const fs::path p(sciezka);
  std::error_code ec;
  if (tylkoNowy && fs::exists(p, ec)) Rzuc(std::make_error_code(std::errc::file_exists));
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  if (!f) Rzuc(std::make_error_code(std::errc::permission_denied));
  f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
  // Brings out write errors before the check; in the destructor they would be lost.
  f.flush();
  if (!f) Rzuc(std::make_error_code(std::errc::io_error));
}

// The last-attempt flag is ignored: a failure throws at once, so over this class ZapiszBezpiecznie
// never waits.
bool TPlikiStd::Zamien(const std::u16string& nowy, const std::u16string& cel, bool) {
  std::error_code ec;
  fs::rename(fs::path(nowy), fs::path(cel), ec);
  if (ec) Rzuc(ec);
  return true;
}

void TPlikiStd::Usun(const std::u16string& sciezka) noexcept {
  std::error_code ec;
  fs::remove(fs::path(sciezka), ec);
}

void TPlikiStd::Czekaj(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
