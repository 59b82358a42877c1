// What can never work as written, found over the whole configuration and
// naming the other party: a key or mouse command taken every time by an earlier
// one, a procedure call without its procedure, a variable tested but never set,
// a picture that is not there. Only warnings: nothing here stops a save.
//
// Computed in one pass over the commands (hash lookups), so it can run after
// every edit. Comment commands are ignored on both sides: the engine drops
// them at start-up, so their triggers and actions never run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/v_def.h"
#include "configurator/vk_def.h"

enum class TRodzajOstrzezenia : std::uint8_t {
  Zasloniete,     // a Key or Mouse command behind an earlier one with its trigger and no other conditions
  BrakProcedury,  // CallProc naming no Procedure command
  BrakZmiennej,   // IfVar on a variable no SetVar sets
  BrakObrazka,    // ShowWindowBMP with a missing (or no) picture file
};

struct TOstrzezenie {
  TRodzajOstrzezenia rodzaj = TRodzajOstrzezenia::Zasloniete;
  // The item marked: the command (level 0), the condition (1) or the action (2).
  TDaneNode gdzie;
  // Zasloniete: data index of the earlier command that takes the trigger; else -1.
  std::int32_t wczesniejsze = -1;
  // The procedure or variable name, or the picture path, as written.
  TTekst nazwa;
  // Zasloniete: its line, which names the earlier command as it was then.
  // The other kinds make theirs from nazwa only when it is shown.
  std::u16string tekstZasloniecia;
  // The line shown in the information panel.
  std::u16string Tekst() const;
  bool operator==(const TOstrzezenie&) const = default;
};

// Whether a file exists; the Win32 layer may use TIstnieniePlikowStd as well.
class IIstnieniePlikow {
 public:
  virtual ~IIstnieniePlikow() = default;
  virtual bool Istnieje(const std::u16string& sciezka) = 0;
};

// std::filesystem; an error counts as "does not exist".
class TIstnieniePlikowStd final : public IIstnieniePlikow {
 public:
  bool Istnieje(const std::u16string& sciezka) override;
};

// The picture path as the engine opens it: a relative path taken against the
// engine's folder (the folder of sciezkaProgramu as TMainForm keeps it; the
// editor's own folder when empty).
std::u16string SciezkaObrazka(std::u16string_view sciezka, std::u16string_view sciezkaProgramu);

// Every warning, ordered by command, then the command's own warning, its
// conditions', its actions' (each in list order). Commands are numbered from 1
// in the texts, as the user counts them in the tree (comment commands too).
// pliki may be null: pictures are then not checked.
std::vector<TOstrzezenie> ZnajdzOstrzezenia(const TWszystkieDane& dane, std::u16string_view sciezkaProgramu,
                                           IIstnieniePlikow* pliki);

// The warnings of one configuration with a fast lookup per tree item (a tree
// row asks while it is painted).
class TOstrzezenia {
 public:
  void Oblicz(const TWszystkieDane& dane, std::u16string_view sciezkaProgramu, IIstnieniePlikow* pliki);
  std::span<const TOstrzezenie> Wszystkie() const { return lista_; }
  // The warnings of exactly this item (not of its children); empty when none.
  std::span<const TOstrzezenie> Elementu(const TDaneNode& n) const;
  // The warnings' texts of this item, one per line; empty when none.
  std::u16string TekstElementu(const TDaneNode& n) const;

 private:
  std::vector<TOstrzezenie> lista_;
};

// A command as its tree row reads, on one line: Key [A (65, 30), ...].
std::u16string OpisPoleceniaWLinii(const TPolecenie& p);
// The command named for the user: nr 3 „Key [A (65, 30), ...]” (numer 1-based).
std::u16string NazwaPolecenia(const TPolecenie& p, int numer);

// How an earlier command takes the trigger every time.
enum class TZasloniecie : std::uint8_t {
  BezWarunkow,    // it has no conditions
  TeSameWarunki,  // it has the same conditions
  CzescWarunkow,  // all its conditions are among this command's
};

// Texts of the warnings (numer: 1-based number of the earlier command, opis:
// OpisPoleceniaWLinii of it; mysz: a mouse event rather than a key).
std::u16string TekstZasloniecia(bool mysz, int numer, std::u16string_view opis, TZasloniecie jak);
std::u16string TekstBrakuProcedury(std::u16string_view nazwa);
std::u16string TekstBrakuZmiennej(std::u16string_view nazwa);
std::u16string TekstBrakuObrazka(std::u16string_view sciezka);  // empty path: none given
