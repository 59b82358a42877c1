/*
 * Guards a configuration file from loading to saving, so that content the editor has not read is
 * not silently replaced. Wczytaj classifies the file and remembers its fingerprint; PrzedZapisem
 * compares that with the disk, asks about foreign changes and keeps copies; PoZapisie takes a new
 * fingerprint. A save therefore runs as PrzedZapisem, the write itself if that returned true, then
 * PoZapisie. While aktywny_ is false, the last two do nothing.
 */
#include "configurator/vk_PlikDanych.h"

#include <bit>
#include <cstring>
#include <sstream>

#include "common/v_daneXml.h"
#include "common/v_daneXml_raport.h"
#include "common/v_daneXml_tekst.h"
#include "support/pf_Pliki.h"
#include "xml/rvXML.h"

namespace {

std::u16string Liczba(std::size_t n) {
  // to_string gives ASCII digits only, so widening char by char is enough.
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

std::u16string W(std::u16string_view a) { return std::u16string(a); }

// The name of a file in quotes, as the messages show it.
std::u16string Cytat(std::u16string_view sciezka) { return u"\u201E" + W(sciezka) + u"\u201D"; }

std::u16string TekstUszkodzenia(const std::u16string& sciezka, const TRaportOdczytu& r) {
  std::u16string t = u"Plik konfiguracji jest uszkodzony:\n" + Cytat(sciezka) + u"\n\n";
  switch (r.uszkodzenie) {
    case TUszkodzenie::Blad:
      t += u"Odczyt zatrzymał się w wierszu " + Liczba(r.linia) + u". ";
      break;
    case TUszkodzenie::Koniec:
      t += u"Plik urywa się w wierszu " + Liczba(r.linia) + u", przed końcem listy poleceń. ";
      break;
    case TUszkodzenie::BrakKonfiguracji:
    case TUszkodzenie::Brak:
      t += u"Nie ma w nim konfiguracji programu Vorn. ";
      break;
  }
  t += u"Odczytano poleceń: " + Liczba(r.polecen) + u".\n\n";
  t += u"Edytor pokazuje to, co udało się odczytać. Przed pierwszym zapisem oryginał pliku zostanie "
       u"zachowany obok niego, pod nazwą " +
       Cytat(u"vorn.dat" + W(PrzyrostekUszkodzonego)) + u".";
  return t;
}

// Eight bytes a step in four lanes, so that their multiplications overlap: a
// byte a step held the whole file to one chain of multiplications. Each step
// is one-to-one in the lane and in the word, and so is the final mix in each
// lane, so files that differ in one word always differ here. Only this process
// compares the values: nothing stores them.
std::uint64_t Skrot(std::string_view b) {
  // An odd k has an inverse modulo 2^64, which is what makes the multiplication in each step
  // one-to-one.
  constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
  const auto krok = [](std::uint64_t h, std::uint64_t w) { return std::rotl((h ^ w) * k, 31); };
  std::uint64_t h[4] = {k, k + 1, k + 2, k + 3};
  const char* p = b.data();
  std::size_t n = b.size();
  for (; n >= 32; p += 32, n -= 32) {
    for (int i = 0; i < 4; ++i) {
      std::uint64_t w;
      // memcpy reads the word without requiring the buffer to be aligned.
      std::memcpy(&w, p + 8 * i, 8);
      h[i] = krok(h[i], w);
    }
  }
  // The remainder goes byte by byte into the first lane: 70 bytes make two rounds of 32 and six
  // steps here. The cast keeps bytes above 127 from being sign-extended.
  for (; n > 0; ++p, --n) h[0] = krok(h[0], static_cast<unsigned char>(*p));
  // Starting from the length brings the size into the result as well.
  std::uint64_t wynik = b.size();
  for (const std::uint64_t x : h) wynik = krok(wynik, x);
  return wynik;
}

}  // namespace

TOdcisk OdciskPliku(std::string_view bajty, std::int64_t czas) { return {bajty.size(), czas, Skrot(bajty)}; }

std::string BajtyDanych(const TWszystkieDane& dane) {
  TrvXML xml;
  ZapiszDokumentDanych(dane, xml);
  xml.SetUnicode(false);
  std::ostringstream s;
  xml.SaveToStream(s);
  // Moving the stream lets str() hand over its buffer instead of copying it.
  return std::move(s).str();
}

void TPlikDanych::Wczytaj(std::u16string_view sciezkaProgramu, TWszystkieDane& dane) {
  // Everything from an earlier load is reset before the first read, so each early return below
  // leaves empty data and no fingerprint.
  aktywny_ = true;
  sciezka_ = SciezkaDanych(sciezkaProgramu);
  komunikat_.clear();
  oryginal_.clear();
  kopia_.clear();
  notaKopii_ = false;
  odcisk_.reset();
  dane = {};
  std::optional<TTrescPliku> bajty;
  try {
    bajty = pliki_.CzytajDoWgladu(sciezka_);
  } catch (const TBladPliku& e) {
    stan_ = TStanPlikuDanych::Nieczytelny;
    komunikat_ = u"Nie można odczytać pliku konfiguracji:\n" + Cytat(sciezka_) + u"\n" + e.Powod() +
                 u"\n\nEdytor otwiera pustą konfigurację tylko do odczytu i nie zapisze niczego w miejsce "
                 u"tego pliku. Usuń przyczynę i uruchom edytor ponownie.";
    return;
  }
  if (!bajty) {
    // A missing file is not an error and sets no message. With odcisk_ empty, a file that appears
    // before the first save counts as changed.
    stan_ = TStanPlikuDanych::Brak;
    return;
  }
  // The fingerprint is taken before parsing, so a damaged file is watched for changes too.
  odcisk_ = OdciskPliku(bajty->bajty, pliki_.CzasZapisu(sciezka_));
  const TRaportOdczytu r = CzytajDaneZBajtow(bajty->bajty, dane);
  if (!r.Uszkodzony()) {
    stan_ = TStanPlikuDanych::Poprawny;
    return;
  }
  stan_ = TStanPlikuDanych::Uszkodzony;
  // The bytes are held in memory so that the later copy shows the file as it was loaded, even if
  // someone replaces it meanwhile.
  oryginal_ = bajty->bajty;
  komunikat_ = TekstUszkodzenia(sciezka_, r);
}

bool TPlikDanych::PrzedZapisem(const TPytanie& pytaj, const TBlad& blad) {
  if (!aktywny_) return true;
  // Saving stays blocked until another Wczytaj succeeds in reading the file or finds none.
  if (stan_ == TStanPlikuDanych::Nieczytelny) {
    blad(u"Nie zapisano. Pliku konfiguracji nie udało się odczytać przy starcie edytora, więc zapis "
         u"mógłby zniszczyć jego zawartość:\n" +
         Cytat(sciezka_));
    return false;
  }
  std::u16string kopia;  // the copy being made, for the message when it fails
  try {
    const std::optional<std::string> teraz = pliki_.Czytaj(sciezka_);
    const std::optional<TOdcisk> odcisk =
        teraz ? std::optional<TOdcisk>(OdciskPliku(*teraz, pliki_.CzasZapisu(sciezka_))) : std::nullopt;
    // A file removed meanwhile loses nothing when it is written again.
    if (teraz && odcisk != odcisk_) {
      // The name is chosen before the question, which shows it, but the copy is written only after
      // a yes. From here on a non-empty kopia also tells the handler below which message to give.
      kopia = WolnaNazwa(pliki_, sciezka_, PrzyrostekZmienionego);
      if (!pytaj(u"Plik konfiguracji zmienił się od chwili, gdy edytor go wczytał (zapisał go inny "
                 u"program albo drugi edytor):\n" +
                 Cytat(sciezka_) +
                 u"\n\nZastąpić go konfiguracją z edytora? Tamta wersja zostanie zachowana jako:\n" +
                 Cytat(kopia))) {
        // Nothing has been written or changed at this point, so the next save asks again.
        return false;
      }
      pliki_.ZapiszNaDysk(kopia, *teraz, true);
    }
    // kopia_ is filled once the copy exists, so repeating a failed save does not make a second
    // one.
    if (stan_ == TStanPlikuDanych::Uszkodzony && kopia_.empty()) {
      kopia = WolnaNazwa(pliki_, sciezka_, PrzyrostekUszkodzonego);
      pliki_.ZapiszNaDysk(kopia, oryginal_, true);
      // Reached only when the copy was written: had ZapiszNaDysk thrown, oryginal_ would still be
      // there for the next attempt.
      kopia_ = kopia;
      oryginal_.clear();
      oryginal_.shrink_to_fit();
      // The note waits for PoZapisie, so the user hears about the copy only after the save.
      notaKopii_ = true;
    }
  } catch (const TBladPliku& e) {
    blad(u"Nie zapisano. " +
         (kopia.empty() ? u"Nie udało się sprawdzić pliku konfiguracji:\n" + Cytat(sciezka_)
                        : u"Nie udało się zachować kopii pliku konfiguracji:\n" + Cytat(kopia)) +
         u"\n" + e.Powod());
    return false;
  }
  return true;
}

std::u16string TPlikDanych::PoZapisie() {
  if (!aktywny_) return {};
  // Must be called only after a successful write, because it declares the file on disk correct
  // without parsing it.
  stan_ = TStanPlikuDanych::Poprawny;
  try {
    // The file is read back so that the fingerprint describes what the disk now holds, including
    // its new write time.
    const std::optional<std::string> b = pliki_.Czytaj(sciezka_);
    odcisk_ = b ? std::optional<TOdcisk>(OdciskPliku(*b, pliki_.CzasZapisu(sciezka_))) : std::nullopt;
  } catch (const TBladPliku&) {
    // Held by another program right now: the next save asks rather than guesses.
    odcisk_ = TOdcisk{};
  }
  if (!notaKopii_) return {};
  // Cleared so that later saves do not repeat the note.
  notaKopii_ = false;
  return u"Uszkodzony oryginał pliku konfiguracji zachowano jako:\n" + Cytat(kopia_);
}
