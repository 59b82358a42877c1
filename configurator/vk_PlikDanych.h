// vorn.dat as the editor holds it: how it was read at start and what a save
// must do first so that nothing the user had is lost: a damaged file is kept
// beside it, a file that could not be read is never replaced, and a file that
// someone else changed since it was read is replaced only when the user says
// so, with that version kept beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/v_def.h"

class IPliki;

enum class TStanPlikuDanych : std::uint8_t {
  Brak,         // no file: the ordinary first start
  Poprawny,
  Uszkodzony,   // read in part; the original is kept before the first save
  Nieczytelny,  // could not be read: the editor never writes over it
};

// The name of the copy kept beside vorn.dat when it changed behind the
// editor's back (a damaged one is kept as PrzyrostekUszkodzonego says).
inline constexpr std::u16string_view PrzyrostekZmienionego = u".zmieniony";

// What tells one version of the file from another.
struct TOdcisk {
  std::uint64_t rozmiar = 0;
  std::int64_t czas = 0;  // time of the last write
  std::uint64_t skrot = 0;
  bool operator==(const TOdcisk&) const = default;
};
TOdcisk OdciskPliku(std::string_view bajty, std::int64_t czas);

// vorn.dat's bytes for dane, as ZapiszPlikDanych writes them.
std::string BajtyDanych(const TWszystkieDane& dane);

class TPlikDanych {
 public:
  using TPytanie = std::function<bool(std::u16string_view)>;
  using TBlad = std::function<void(std::u16string_view)>;

  explicit TPlikDanych(IPliki& pliki) : pliki_(pliki) {}

  // Reads the vorn.dat of sciezkaProgramu (SciezkaDanych) into dane: empty when
  // the file is missing or unreadable, what could be read when it is damaged.
  // Afterwards Komunikat holds what the user must hear (empty: nothing).
  void Wczytaj(std::u16string_view sciezkaProgramu, TWszystkieDane& dane);

  // Before a save replaces the file: false when it must not go on (the user
  // was told or said no). Keeps the damaged original, and the version someone
  // else wrote when the user agrees to replace it.
  bool PrzedZapisem(const TPytanie& pytaj, const TBlad& blad);
  // After a successful save: the written file is now the one the editor holds.
  // Returns a note for the user (where a damaged original was kept), or empty.
  std::u16string PoZapisie();

  TStanPlikuDanych Stan() const { return stan_; }
  bool Aktywny() const { return aktywny_; }
  const std::u16string& Sciezka() const { return sciezka_; }
  const std::u16string& Komunikat() const { return komunikat_; }

 private:
  IPliki& pliki_;
  bool aktywny_ = false;  // a file was read; without one nothing is checked
  TStanPlikuDanych stan_ = TStanPlikuDanych::Brak;
  std::u16string sciezka_;
  std::u16string komunikat_;
  std::optional<TOdcisk> odcisk_;  // of the file as read or last written; none: no file
  std::string oryginal_;           // a damaged file's bytes, until they are kept
  std::u16string kopia_;           // where they were kept
  bool notaKopii_ = false;
};
