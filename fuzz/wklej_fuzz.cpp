// Commands coming into the editor from outside: text pasted from the
// clipboard, a file imported, and vorn.dat itself as the editor reads it at
// start, on arbitrary input.
//
// Input: byte 0 picks the current command (its value mod 5, minus 1: -1 = none,
// 3 = out of range); the rest is the pasted text (as UTF-16LE code units) and,
// as bytes, the imported file and the vorn.dat read at start.
//
// A paste or import either changes nothing and has an error text, or puts the
// commands the text holds, in order, right after the current command (import:
// at the end), leaving every other command as it was. A pasted command copied
// and pasted again is the same command. The start read counts what it read;
// a file the strict import accepts is never reported damaged, it reads what the
// engine reads from the whole parsed document, and what the editor writes for
// any configuration read is always reported whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/v_daneXml.h"
#include "common/v_daneXml_raport.h"
#include "common/v_daneXml_tekst.h"
#include "configurator/vk_PlikDanych.h"
#include "configurator/vk_Schowek.h"
#include "fuzz/fuzz_support.h"
#include "tests/wspolne/rekordy.h"

namespace fs = std::filesystem;

namespace {

TWszystkieDane Trzy() {
  using namespace vorn::test;
  return DaneZ({KomunikatP(1000, {UstawZmienna(u"V", 0)}), KomunikatP(1001, {UstawZmienna(u"V", 1)}),
                KomunikatP(1002, {UstawZmienna(u"V", 2)})});
}

// dane after an insertion of wstawione at miejsce into przed.
void SprawdzWstawienie(const TWszystkieDane& przed, const TWszystkieDane& po, const TWynikWstawienia& w,
                       std::size_t miejsce, const TWszystkieDane& wstawione, const char* co) {
  if (!w.ok) {
    FUZZ_CHECK(po == przed, co);
    FUZZ_CHECK(!w.blad.empty(), co);
    return;
  }
  FUZZ_CHECK(po.konf == przed.konf, co);  // settings never move
  FUZZ_CHECK(w.liczba == static_cast<std::int32_t>(wstawione.Pol.size()), co);
  FUZZ_CHECK(po.Pol.size() == przed.Pol.size() + wstawione.Pol.size(), co);
  FUZZ_CHECK(w.liczba == 0 || w.pierwszy == static_cast<std::int32_t>(miejsce), co);
  for (std::size_t i = 0; i < po.Pol.size(); ++i) {
    const bool nowe = i >= miejsce && i < miejsce + wstawione.Pol.size();
    const TPolecenie& oczekiwane =
        nowe ? wstawione.Pol[i - miejsce] : przed.Pol[i < miejsce ? i : i - wstawione.Pol.size()];
    FUZZ_CHECK(po.Pol[i] == oczekiwane, std::string(co) + ", command " + std::to_string(i));
  }
}

struct Folder {
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string wzor = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorn_wklej_fuzz_XXXXXX";
    if (!mkdtemp(wzor.data())) fuzz::Fail("mkdtemp");
    sciezka = wzor;
    // The imported file is also the vorn.dat beside the engine.
    plik = (sciezka / "vorn.dat").u16string();
    program = (sciezka / "Vorn.exe").u16string();
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(sciezka, ec);
  }
  fs::path sciezka;
  std::u16string plik, program;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  if (size < 1) return 0;
  const int biezacy = static_cast<int>(data[0] % 5) - 1;
  const std::string bajty(reinterpret_cast<const char*>(data + 1), size - 1);
  std::u16string tekst(bajty.size() / 2, u'\0');
  for (std::size_t i = 0; i < tekst.size(); ++i)
    tekst[i] = static_cast<char16_t>(static_cast<std::uint8_t>(bajty[2 * i]) |
                                     (static_cast<std::uint8_t>(bajty[2 * i + 1]) << 8));

  // ---- paste
  const TWszystkieDane przed = Trzy();
  {
    TWszystkieDane dane = przed;
    const TWynikWstawienia w = WklejPolecenia(dane, biezacy, tekst);
    TWszystkieDane wklejone;
    const bool dokument = DaneZTekstu(tekst, wklejone);
    FUZZ_CHECK(!w.ok || dokument, "a paste took text that is no document");
    const std::size_t miejsce = biezacy >= 0 && biezacy < 3 ? static_cast<std::size_t>(biezacy) + 1 : 3;
    SprawdzWstawienie(przed, dane, w, miejsce, wklejone, "paste");
    if (w.ok && w.liczba > 0) {
      // Copy and paste again: the same command.
      const std::u16string kopia = KopiujPolecenie(dane, w.pierwszy);
      TWszystkieDane pusty;
      const TWynikWstawienia w2 = WklejPolecenia(pusty, -1, kopia);
      FUZZ_CHECK(w2.ok && pusty.Pol.size() == 1, "a copied command does not paste");
      FUZZ_CHECK(pusty.Pol[0] == dane.Pol[w.pierwszy], "a command changed through copy and paste");
    }
  }

  // ---- import
  {
    std::ofstream f(fs::path(folder.plik), std::ios::binary | std::ios::trunc);
    f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
    FUZZ_CHECK(f.good());
  }
  TWszystkieDane importowane;
  const bool przyjety = CzytajDaneZPliku(folder.plik, importowane);
  {
    TWszystkieDane dane = przed;
    const TWynikWstawienia w = ImportujPolecenia(dane, folder.plik);
    FUZZ_CHECK(!w.ok || przyjety, "an import took a file that is no document");
    SprawdzWstawienie(przed, dane, w, 3, importowane, "import");
  }

  // ---- the start read of vorn.dat
  TWszystkieDane wczytane;
  const TRaportOdczytu r = CzytajDaneZBajtow(bajty, wczytane);
  FUZZ_CHECK(r.polecen == wczytane.Pol.size());
  FUZZ_CHECK(r.Uszkodzony() || r.linia == 0);
  FUZZ_CHECK(!przyjety || !r.Uszkodzony(), "a document the import accepts is reported damaged");
  TWszystkieDane silnika;
  CzytajPlikDanych(silnika, folder.program);
  FUZZ_CHECK(silnika == wczytane, "the editor's start read differs from the engine's read");
  TWszystkieDane zapisane;
  const TRaportOdczytu r2 = CzytajDaneZBajtow(BajtyDanych(wczytane), zapisane);
  FUZZ_CHECK(!r2.Uszkodzony(), "what the editor writes reads as damaged");
  FUZZ_CHECK(r2.polecen == wczytane.Pol.size());
  return 0;
}
