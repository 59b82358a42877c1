// The history window's rows: the texts of each kind of record, the time of day
// and the command a row leads to.
#include <gtest/gtest.h>

#include <string>

#include "common/v_proc.h"
#include "configurator/vk_Historia.h"

namespace vk {
namespace {

// Turns history records into the rows the history window shows and compares each row with
// hand-written texts. WierszeHistorii produces the event, result and reason texts plus the command
// index, TekstCzasu formats what CzasDniaRekordu computes, and CelWiersza decides whether a row
// may still open its command. The small builders here make the records, candidates and commands,
// and each test feeds them through a table of cases. The tests share no state, so they can run in
// any order.
TRekordHistorii Rekord(TZrodloHistorii z, std::uint32_t wartosc, TPowodHistorii powod,
                       std::initializer_list<TKandydatHistorii> kandydaci = {}) {
  TRekordHistorii r;
  r.zrodlo = z;
  r.wartosc = wartosc;
  r.powod = powod;
  // liczba is both the next free slot and the final count, so two candidates fill slots 0 and 1
  // and leave liczba at 2.
  for (const auto& k : kandydaci) r.kandydaci[r.liczba++] = k;
  return r;
}

// The index counts from 0 while the texts count from 1: Ran(2) is expected as "Polecenie nr 3".
TKandydatHistorii Ran(std::int32_t i) { return {i, 0, 0, TWynikKandydata::Uruchomiony}; }
// The condition index w also counts from 0, so Nie(4, 2, twIfProgram) reads "nr 5 – warunek 3
// (IfProgram)".
TKandydatHistorii Nie(std::int32_t i, std::uint16_t w, TTypWarunku t) { return {i, w, static_cast<std::uint8_t>(t), TWynikKandydata::Warunek}; }

TEST(HistoriaWiersze, Texts) {
  TRekordHistorii klawisz = Rekord(TZrodloHistorii::Klawisz, 65, TPowodHistorii::Uruchomione, {Ran(2)});
  klawisz.scan = 30;
  klawisz.down = true;
  klawisz.werdykt = TWerdyktHistorii::Zablokowany;
  TRekordHistorii warunki = Rekord(TZrodloHistorii::Klawisz, 65, TPowodHistorii::Warunki,
                                   {Nie(1, 0, twIfVar), Nie(4, 2, twIfProgram)});
  warunki.scan = 30;
  // A depth above 0 is what marks the key as synthesized; the text repeats the number as
  // "(głębokość 1)".
  warunki.glebokosc = 1;
  warunki.werdykt = TWerdyktHistorii::Przepuszczony;
  // One failed candidate needs the singular "Polecenie nr 1 ma", whereas the two in the record
  // above need "Polecenia nr 2, 5 mają".
  TRekordHistorii mysz = Rekord(TZrodloHistorii::Mysz, kmRBtn, TPowodHistorii::Warunki, {Nie(0, 0, twIfVar)});
  // The value is stored unsigned but must be shown signed, so -5 has to survive the cast. The
  // failed candidate 5 between the two that ran must not be named: only 3 and 7 appear, as "nr 4,
  // 8".
  TRekordHistorii wiele = Rekord(TZrodloHistorii::Komunikat, static_cast<std::uint32_t>(-5), TPowodHistorii::Uruchomione,
                                 {Ran(3), Nie(5, 0, twIfVar), Ran(7)});
  // Set when there were more candidates than the record lists; the reason text then ends with "(i
  // inne)".
  wiele.wiecej = true;
  const struct {
    const char* nazwa;
    TRekordHistorii r;
    std::u16string zdarzenie, wynik, powod;
    // Index from 0 of the command the row leads to. It is the first candidate's in these cases,
    // even when that one only failed a condition, and -1 when the record has no candidates.
    std::int32_t polecenie;
  } tabela[] = {
      {"key that ran a command", klawisz, u"A (65, 30) wci\u015Bni\u0119ty", u"zablokowany", u"Polecenie nr 3 (Key)", 2},
      {"synthesized key, two conditions failed", warunki, u"A (65, 30) puszczony, wygenerowany (g\u0142\u0119boko\u015B\u0107 1)",
       u"przepuszczony",
       u"Polecenia nr 2, 5 maj\u0105 ten wyzwalacz, ale nie spe\u0142niono warunku: nr 2 \u2013 warunek 1 (IfVar), "
       u"nr 5 \u2013 warunek 3 (IfProgram)",
       1},
      {"mouse, one condition", mysz, u"Mysz: " + TekstWyliczenia(kmRBtn) + u" puszczony", u"",
       u"Polecenie nr 1 ma ten wyzwalacz, ale nie spe\u0142niono warunku: nr 1 \u2013 warunek 1 (IfVar)", 0},
      {"message running several", wiele, u"Komunikat -5", u"", u"Polecenia nr 4, 8 (VornMsg) (i inne)", 3},
      {"message nobody has", Rekord(TZrodloHistorii::Komunikat, 9, TPowodHistorii::BrakWyzwalacza), u"Komunikat 9", u"",
       u"\u017Badne polecenie nie ma tego wyzwalacza", -1},
      {"event at the lock", Rekord(TZrodloHistorii::Zdarzenie, teCompUnblock, TPowodHistorii::Blokada),
       u"Zdarzenie OnCompUnblock", u"", u"Blokada komputera", -1},
      {"idle", Rekord(TZrodloHistorii::Bezczynnosc, 6, TPowodHistorii::Uruchomione, {Ran(6)}),
       u"Bezczynno\u015B\u0107 (polecenie nr 7)", u"", u"Polecenie nr 7 (UserIdle)", 6},
      {"interval", Rekord(TZrodloHistorii::Interwal, 0, TPowodHistorii::Uruchomione, {Ran(0)}),
       u"Interwa\u0142 (polecenie nr 1)", u"", u"Polecenie nr 1 (Interval)", 0},
      {"capture", Rekord(TZrodloHistorii::Klawisz, 13, TPowodHistorii::Przechwytywanie), u"RETURN (13, 0) puszczony", u"",
       u"Przechwytywanie klawiszy", -1},
      {"a start that was dropped", Rekord(TZrodloHistorii::Uruchomienie, 0, TPowodHistorii::KolejkaPelna),
       u"Uruchomienie programu lub dokumentu", u"",
       u"Pomini\u0119te: zbyt wiele uruchomie\u0144 czeka na zako\u0144czenie poprzednich", -1},
      {"unknown values stay visible", Rekord(static_cast<TZrodloHistorii>(40), 0, static_cast<TPowodHistorii>(77)),
       u"?40", u"", u"?77", -1},
  };
  for (const auto& t : tabela) {
    SCOPED_TRACE(t.nazwa);
    const auto w = WierszeHistorii({t.r}, 0, 0);
    // Must stop the test here, since the checks below read w[0].
    ASSERT_EQ(1u, w.size());
    EXPECT_EQ(t.zdarzenie, w[0].zdarzenie);
    EXPECT_EQ(t.wynik, w[0].wynik);
    EXPECT_EQ(t.powod, w[0].powod);
    EXPECT_EQ(t.polecenie, w[0].polecenie);
  }
}

TEST(HistoriaWiersze, TimeOfDayAndOrder) {
  const struct {
    // The record's time is msDnia minus the ticks elapsed since it, wrapped to one day. 500 ms
    // after midnight less 1000 gives -500, which is 23:59:59.500 of the day before. In the last
    // row the unsigned difference 5 - (0xFFFFFFFF - 994) is 1000, so the result is exactly
    // midnight.
    std::uint32_t msDnia, tickTeraz, tickRekordu;
    const char16_t* czas;
  } tabela[] = {
      {45296789, 10000, 10000, u"12:34:56.789"},
      {45296789, 10000, 9000, u"12:34:55.789"},
      {500, 10000, 9000, u"23:59:59.500"},        // before midnight
      {1000, 5, 0xFFFFFFFFu - 994, u"00:00:00.000"},  // the tick wrapped meanwhile
  };
  for (const auto& t : tabela) EXPECT_EQ(std::u16string(t.czas), TekstCzasu(CzasDniaRekordu(t.msDnia, t.tickTeraz, t.tickRekordu)));

  // Sequence numbers past 32 bits still sort newest first.
  std::vector<TRekordHistorii> r(3);
  // Cut to 32 bits these would be 0xFFFFFFFF, 1 and 0, and the oldest would come first. The input
  // order is neither the expected one nor its reverse, so only real sorting passes.
  r[0].numer = 0xFFFFFFFFu;
  r[1].numer = 0x1'00000001u;
  r[2].numer = 0x1'00000000u;
  const auto w = WierszeHistorii(r, 0, 0);
  EXPECT_EQ((std::vector<std::uint64_t>{0x1'00000001u, 0x1'00000000u, 0xFFFFFFFFu}),
            (std::vector<std::uint64_t>{w[0].numer, w[1].numer, w[2].numer}));
}

TPolecenie Wyzwalacz(TTypKlawisza typ) {
  TPolecenie p;
  // All trigger fields below are filled whatever the kind, so a comparison that ignores typ would
  // wrongly match a key row against the mouse command.
  p.kl.typ = typ;
  p.kl.k_Key = {65, 30};
  p.kl.m_Mouse = kmRBtn;
  p.kl.dm_Msg = -5;
  p.kl.e_TypEventu = teCompUnblock;
  return p;
}

// A row leads to its command only while the editor still has that trigger at
// that index; after moves, pastes and deletions it says the command is gone.
TEST(HistoriaWiersze, ARowLeadsOnlyToTheCommandItWasAbout) {
  // The position of each command is what the last argument of wiersz refers to. With six commands,
  // index 6 is the first one past the end.
  const TPolecenia pol = {Wyzwalacz(tkKey), Wyzwalacz(tkMouse), Wyzwalacz(tkVornMsg), Wyzwalacz(tkEvent),
                          Wyzwalacz(tkUserIdle), Wyzwalacz(tkInterval)};
  const auto wiersz = [](TZrodloHistorii z, std::uint32_t wartosc, std::uint32_t scan, std::int32_t polecenie) {
    TWierszHistorii w;
    w.zrodlo = z;
    w.wartosc = wartosc;
    w.scan = scan;
    w.polecenie = polecenie;
    return w;
  };
  const struct {
    const char* nazwa;
    TWierszHistorii w;
    // Polecenie means the trigger still stands at that index, Zmienione that it differs or the
    // index is past the end, and Brak that the row never named a command.
    TCelWiersza cel;
  } tabela[] = {
      {"the same key", wiersz(TZrodloHistorii::Klawisz, 65, 30, 0), TCelWiersza::Polecenie},
      {"another scan code", wiersz(TZrodloHistorii::Klawisz, 65, 31, 0), TCelWiersza::Zmienione},
      {"another key", wiersz(TZrodloHistorii::Klawisz, 66, 30, 0), TCelWiersza::Zmienione},
      {"a key row where a mouse command stands", wiersz(TZrodloHistorii::Klawisz, 65, 30, 1), TCelWiersza::Zmienione},
      {"the same button", wiersz(TZrodloHistorii::Mysz, kmRBtn, 0, 1), TCelWiersza::Polecenie},
      {"another button", wiersz(TZrodloHistorii::Mysz, kmLBtn, 0, 1), TCelWiersza::Zmienione},
      {"the same message", wiersz(TZrodloHistorii::Komunikat, static_cast<std::uint32_t>(-5), 0, 2),
       TCelWiersza::Polecenie},
      {"another message", wiersz(TZrodloHistorii::Komunikat, 5, 0, 2), TCelWiersza::Zmienione},
      {"the same event", wiersz(TZrodloHistorii::Zdarzenie, teCompUnblock, 0, 3), TCelWiersza::Polecenie},
      {"another event", wiersz(TZrodloHistorii::Zdarzenie, teInit, 0, 3), TCelWiersza::Zmienione},
      {"idle", wiersz(TZrodloHistorii::Bezczynnosc, 4, 0, 4), TCelWiersza::Polecenie},
      {"interval where idle stands", wiersz(TZrodloHistorii::Interwal, 4, 0, 4), TCelWiersza::Zmienione},
      {"deleted: past the end", wiersz(TZrodloHistorii::Klawisz, 65, 30, 6), TCelWiersza::Zmienione},
      {"a row that names no command", wiersz(TZrodloHistorii::Klawisz, 65, 30, -1), TCelWiersza::Brak},
  };
  for (const auto& t : tabela) EXPECT_EQ(t.cel, CelWiersza(t.w, pol)) << t.nazwa;
}

}  // namespace
}  // namespace vk
