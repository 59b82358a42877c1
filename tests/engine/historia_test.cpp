// The history of decisions: which events are recorded, what each record says,
// and how it travels to the configurator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/v_daneXml.h"
#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

// These tests run events through the engine and read back its history, a ring of records returned
// newest first. Linia turns a record into a short text, so expected histories can be written as
// lists of strings. Arming the engine fires OnProgInit, which leaves an "E0 - none" record at the
// old end of each history. The later tests cover the ring's capacity, the generation number that
// ties a record to its configuration, and the packed bytes sent to the configurator, including
// longer and damaged ones.
constexpr std::uint32_t A = 65, B = 66, C = 67, Q = 81, SC_A = 30, SC_B = 48, SC_Q = 16;

// One record in a line: source and value ("K65+" key-down, "K65-" key-up, "M0+"
// button down, "C5" message, "E0" event, "I2" idle, "T2" interval), the depth
// when nested, the verdict, the reason and the candidates (file index, then
// "ok", "lock" or "w<condition>/<kind>").
std::string Linia(const TRekordHistorii& r) {
  // Both arrays are indexed by the numeric value of an enum, so a moved or added enumerator needs
  // the same change here; a value past the end would read outside the array.
  static const char* zrodla = "?KMCEITU";
  static const char* powody[] = {"ran", "none", "cond", "lock", "capture", "asdown", "full"};
  std::string s(1, zrodla[static_cast<int>(r.zrodlo)]);
  s += std::to_string(r.wartosc);
  // Direction is printed for keys and mouse buttons alone; messages, events and timers have no
  // press or release.
  if (r.zrodlo == TZrodloHistorii::Klawisz || r.zrodlo == TZrodloHistorii::Mysz) s += r.down ? "+" : "-";
  if (r.glebokosc > 0) s += " d" + std::to_string(r.glebokosc);
  // A dash stands for no verdict: a message or a timer has no input event to pass or swallow.
  s += r.werdykt == TWerdyktHistorii::Brak ? " -" : r.werdykt == TWerdyktHistorii::Przepuszczony ? " P" : " S";
  s += std::string(" ") + powody[static_cast<int>(r.powod)];
  if (r.liczba > 0) {
    s += " [";
    // Just the first liczba entries of kandydaci are filled; the rest must not be read.
    for (std::size_t k = 0; k < r.liczba; ++k) {
      const TKandydatHistorii& c = r.kandydaci[k];
      s += (k ? " " : "") + std::to_string(c.polecenie) + ":";
      if (c.wynik == TWynikKandydata::Uruchomiony) s += "ok";
      if (c.wynik == TWynikKandydata::Blokada) s += "lock";
      // For example "w1/" followed by a kind means that condition 0 held and condition 1 was the
      // one that failed.
      if (c.wynik == TWynikKandydata::Warunek) s += "w" + std::to_string(c.warunek) + "/" + std::to_string(c.typWarunku);
    }
    s += "]";
  }
  if (r.wiecej) s += "+";
  return s;
}

std::vector<std::string> Linie(const TSilnik& s) {
  std::vector<std::string> out;
  // Keeps the order of Najnowsze, so index 0 is the latest record.
  for (const TRekordHistorii& r : s.Historia.Najnowsze()) out.push_back(Linia(r));
  return out;
}

// One step of a scenario; a is a virtual key, a mouse message or a message number depending on co,
// and b is the scan code of a key. A struct of the same name with other members exists in
// dopasowanie_test.cpp; the unnamed namespaces keep the two apart.
struct TKrok {
  enum { Klawisz, Mysz, Komunikat, Blokada } co;
  bool down;
  std::uint32_t a;
  std::uint32_t b = 0;
};
TKrok Dn(std::uint32_t vk, std::uint32_t scan = SC_A) { return {TKrok::Klawisz, true, vk, scan}; }
TKrok Up(std::uint32_t vk, std::uint32_t scan = SC_A) { return {TKrok::Klawisz, false, vk, scan}; }
TKrok Ms(std::uint32_t msg) { return {TKrok::Mysz, false, msg}; }
TKrok Msg(std::uint32_t n) { return {TKrok::Komunikat, false, n}; }
// Engages the lock in the middle of a scenario, while zablokowany does it before the first step.
TKrok Zablokuj() { return {TKrok::Blokada, false, 0}; }

// The text for a command stopped by its first condition when that condition is a variable test.
const std::string IfVar = "w0/" + std::to_string(twIfVar);
// No command in the table changes X, so this condition fails throughout.
const TWarunek Nigdy = JesliZmienna(u"X", tpRow, 1);  // variables start at 0

struct TScenariusz {
  const char* nazwa;
  TPolecenia pol;
  std::vector<TKrok> kroki;
  // Leave "E0 - none" out of the rows: the loop appends it.
  std::vector<std::string> historia;  // newest first, after the arming's OnProgInit
  bool zablokowany = false;           // password "QQ", lock engaged before the steps
};

TEST(Historia, WhatIsRecordedAndWhy) {
  // A key-up follows the decision of its key-down and does not test conditions again: after a
  // press that no command took it reads "asdown" without candidates. Keys and mouse events without
  // a trigger leave no record, but a message number that nobody has does, as "C7 - none". A key
  // looks for one command to run, whereas a message runs all that match, so "C6" lists both the
  // locked one and the one that ran. In the nested row K65+ is the oldest record, although B is
  // sent while A is still being handled.
  const TScenariusz tabela[] = {
      {"a command that runs, at its key-down and its key-up",
       {KlawiszP(A, SC_A, {Schowek(u"x")})},
       {Dn(A), Up(A)},
       {"K65- S ran [0:ok]", "K65+ S ran [0:ok]"}},
      {"a failed condition is named by its command's index in the file (comments count)",
       {KomentarzP(), KlawiszP(A, SC_A, {Schowek(u"x")}, {Nigdy}),
        KlawiszP(A, SC_A, {Schowek(u"y")}, {JesliZablokowany(false), Nigdy})},
       {Dn(A), Up(A)},
       {"K65- P asdown", "K65+ P cond [1:" + IfVar + " 2:w1/" + std::to_string(twIfVar) + "]"}},
      {"the first command whose conditions hold runs; the ones before it are listed",
       {KlawiszP(A, SC_A, {Schowek(u"x")}, {Nigdy}), KomentarzP(), KlawiszP(A, SC_A, {Schowek(u"y")})},
       {Dn(A)},
       {"K65+ S ran [0:" + IfVar + " 2:ok]"}},
      {"typing keys that trigger nothing leaves no trace (same vk, other scan code too)",
       {KlawiszP(A, SC_A, {Schowek(u"x")})},
       {Dn(C), Up(C), Dn(A, 31), Up(A, 31), Ms(WmMouseMove)},
       {}},
      {"nothing typed at the lock is recorded, the key-up completing the password neither",
       {KlawiszP(A, SC_A, {Schowek(u"x")}), KlawiszP(Q, SC_Q, {Schowek(u"q")}, {}, true)},
       {Dn(A), Up(A), Dn(Q, SC_Q), Up(Q, SC_Q), Dn(Q, SC_Q), Up(Q, SC_Q), Ms(WmLButtonDown)},
       {"E2 - none"},
       true},
      {"after the lock the keys are recorded again",
       {KlawiszP(A, SC_A, {Schowek(u"x")})},
       {Dn(Q, SC_Q), Up(Q, SC_Q), Dn(Q, SC_Q), Up(Q, SC_Q), Dn(A)},
       {"K65+ S ran [0:ok]", "E2 - none"},
       true},
      {"keys the command synthesizes are recorded with their depth",
       {KlawiszP(A, SC_A, {MapKey(B, tmkPress)}), KlawiszP(B, 0, {Schowek(u"b")}, {Nigdy})},
       {Dn(A)},
       {"K66- d1 P asdown", "K66+ d1 P cond [1:" + IfVar + "]", "K65+ S ran [0:ok]"}},
      {"mouse: a button whose command's condition fails",
       {MyszP(kmLBtn, {Schowek(u"m")}, {Nigdy})},
       {Ms(WmLButtonDown), Ms(WmMouseMove)},
       {"M0+ P cond [0:" + IfVar + "]"}},
      {"messages: all commands, the lock, and a number nobody has",
       {KomunikatP(5, {Schowek(u"1")}), KomunikatP(5, {Schowek(u"2")}, {Nigdy}), KomunikatP(6, {Schowek(u"3")}),
        KomunikatP(6, {Schowek(u"4")}, {}, true)},
       {Msg(5), Msg(7), Zablokuj(), Msg(6)},
       {"C6 - ran [2:lock 3:ok]", "C7 - none", "C5 - ran [0:ok 1:" + IfVar + "]"}},
  };
  for (const TScenariusz& s : tabela) {
    SCOPED_TRACE(s.nazwa);
    auto st = std::make_unique<TStanowisko>();
    st->Start(s.pol, s.zablokowany ? KodujHasloStare(u"QQ") : std::u16string());
    // Set directly, so no lock event enters the history; the unlocking by QQ does, as "E2 - none".
    st->silnik.KompBlokowany = s.zablokowany;
    for (const TKrok& k : s.kroki) {
      if (k.co == TKrok::Blokada) st->silnik.KompBlokowany = true;
      if (k.co == TKrok::Klawisz) st->Klawisz(k.down, k.a, k.b);
      if (k.co == TKrok::Mysz) st->Mysz(k.a);
      if (k.co == TKrok::Komunikat) st->silnik.ObsluzKomunikat(WmVornKomunikat, k.a, 0);
    }
    std::vector<std::string> oczekiwane = s.historia;
    // At the back because the list runs from newest to oldest and arming comes before all steps.
    oczekiwane.push_back("E0 - none");  // the arming's OnProgInit
    EXPECT_EQ(oczekiwane, Linie(st->silnik));
  }
}

TEST(Historia, CaptureAndIdleAndInterval) {
  TStanowisko st;
  st.Start({KlawiszP(A, SC_A, {Schowek(u"x")}), IdleP(5, {Schowek(u"i")}), InterwalP(3, {Schowek(u"t")})});
  st.okna[77] = {u"TMainForm", u"C:\\Vorn\\VornKonfig.exe"};
  // Capture goes on after arming and before the two keys; of those, just A is recorded, since a
  // command has it as its trigger.
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 77, 0);
  st.Klawisz(true, A, SC_A);
  st.Klawisz(true, C, 46);  // captured too, but no command's trigger
  st.silnik.ObsluzKomunikat(WmVornPrzechwyt, 0, 0);
  // The number passed with an idle or interval message is the command's index: 1 is the IdleP
  // command and 2 the InterwalP one, and it comes back as the record's value.
  st.silnik.ObsluzKomunikat(WmVornBezczynnosc, 1, 0);
  st.silnik.ObsluzKomunikat(WmVornInterwal, 2, 0);
  EXPECT_EQ((std::vector<std::string>{"T2 - ran [2:ok]", "I1 - ran [1:ok]", "K65+ S capture", "E0 - none"}),
            Linie(st.silnik));
}

TEST(Historia, RingKeepsTheNewest) {
  TStanowisko st;
  st.Start({KlawiszP(A, SC_A, {Schowek(u"x")})});
  // 400 key events have to exceed THistoria::Pojemnosc, or the ring would never drop a record and
  // the size check below would fail.
  for (int n = 0; n < 200; ++n) {
    st.Klawisz(true, A, SC_A);
    st.Klawisz(false, A, SC_A);
  }
  const std::vector<TRekordHistorii> h = st.silnik.Historia.Najnowsze();
  ASSERT_EQ(THistoria::Pojemnosc, h.size());
  // Numbering starts at 1 and goes on when old records are dropped.
  EXPECT_EQ(401u, h.front().numer);  // OnProgInit, then 400 key events
  // Neighbours differ by exactly one, so nothing is missing or repeated where the ring wraps
  // around.
  for (std::size_t k = 1; k < h.size(); ++k) EXPECT_EQ(h[k - 1].numer - 1, h[k].numer);
  EXPECT_FALSE(h.front().down);
}

// The editor tells rows of the running configuration from older ones by the
// generation; a key-up after a save names the command of its key-down, which
// belongs to the configuration before it.
TEST(Historia, RecordsNameTheConfigurationTheirCommandsBelongTo) {
  TStanowisko st;
  st.Start({KlawiszP(A, SC_A, {Schowek(u"x")})});
  TWszystkieDane d;
  // The leading comment moves the key command from index 0 to 1, so the index alone shows which
  // configuration a record means.
  d.Pol = {KomentarzP(), KlawiszP(A, SC_A, {Schowek(u"y")})};
  st.plikDanych = d;
  st.Klawisz(true, A, SC_A);
  st.silnik.ObsluzKomunikat(WmVornPrzeladuj, 0, 0);
  // The key went down under generation 1, so its release is recorded with generation 1 and index 0
  // even though generation 2 is already loaded.
  st.Klawisz(false, A, SC_A);
  st.Klawisz(true, A, SC_A);
  std::vector<std::string> linie;
  for (const TRekordHistorii& r : st.silnik.Historia.Najnowsze())
    linie.push_back(std::to_string(r.pokolenie) + " " + Linia(r));
  EXPECT_EQ((std::vector<std::string>{"2 K65+ S ran [1:ok]", "1 K65- S ran [0:ok]", "2 E0 - none",
                                      "1 K65+ S ran [0:ok]", "1 E0 - none"}),
            linie);
}

// A start the shell dropped (too many waiting) is recorded, after the key that
// asked for it; a start it took is not.
TEST(Historia, ADroppedStartIsRecorded) {
  TStanowisko st;
  st.Start({KlawiszP(A, SC_A, {Uruchom(u"C:\\a.exe")})});
  st.Klawisz(true, A, SC_A);
  // From here on the fake shell refuses starts; the one before was accepted and left no record of
  // its own.
  st.kolejkaPelna = true;
  st.Klawisz(true, A, SC_A);
  // Read from the end: arming, the accepted press, the second press, and then the refusal it
  // caused.
  EXPECT_EQ((std::vector<std::string>{"U0 - full", "K65+ S ran [0:ok]", "K65+ S ran [0:ok]", "E0 - none"}),
            Linie(st.silnik));
}

TEST(Historia, SentOnlyToTheConfiguratorBesideTheEngine) {
  TStanowisko st;
  st.Start({KlawiszP(A, SC_A, {Schowek(u"x")})});
  st.teraz = 5000;
  st.Klawisz(true, A, SC_A);
  // The clock moves on between the key and the request, so the record's time and the time in the
  // header can be told apart: 5000 and 7000, an age of 2000.
  st.teraz = 7000;
  st.okna[77] = {u"TMainForm", u"C:\\Vorn\\VornKonfig.exe"};
  st.okna[78] = {u"TMainForm", u"C:\\Inny\\VornKonfig.exe"};
  // Window 78 has the right class and file name but another folder, and gets no answer at all.
  st.silnik.ObsluzKomunikat(WmVornHistoria, 78, 0);
  EXPECT_TRUE(st.historie.empty());
  st.silnik.ObsluzKomunikat(WmVornHistoria, 77, 0);
  ASSERT_EQ(1u, st.historie.size());
  EXPECT_EQ(77u, st.historie[0].first);
  std::vector<TRekordHistorii> rek;
  TNaglowekHistorii teraz;
  // Unpacks the bytes that were really sent, so the engine's packing is tested together with the
  // reader.
  ASSERT_TRUE(RozpakujHistorie(st.historie[0].second.data(), st.historie[0].second.size(), rek, teraz));
  EXPECT_EQ(7000u, teraz.czasTeraz);
  EXPECT_EQ(1u, teraz.pokolenieTeraz);
  ASSERT_EQ(2u, rek.size());
  EXPECT_EQ("K65+ S ran [0:ok]", Linia(rek[0]));
  EXPECT_EQ(5000u, rek[0].czas);
}

TEST(HistoriaZapis, RoundTripAndDamagedData) {
  TRekordHistorii r;
  // The fields get distinct values that use the high bytes, so a swapped or narrowed field shows
  // up after the round trip.
  r.numer = 0x1'A1B2C3D4;  // past 32 bits
  r.pokolenie = 0x2'00000003;
  r.czas = 0x01020304;
  r.zrodlo = TZrodloHistorii::Mysz;
  r.down = true;
  r.glebokosc = 3;
  r.werdykt = TWerdyktHistorii::Zablokowany;
  r.wartosc = 0xFFFFFFFF;
  r.scan = 0x1234;
  r.powod = TPowodHistorii::Warunki;
  r.liczba = 4;
  r.wiecej = true;
  for (std::size_t k = 0; k < 4; ++k)
    r.kandydaci[k] = {static_cast<std::int32_t>(k * 70000) - 1, static_cast<std::uint16_t>(300 + k), 7,
                      TWynikKandydata::Warunek};
  // An almost default second record shows that reading moves on by the right size and takes
  // nothing over from the first.
  TRekordHistorii drugi;
  drugi.zrodlo = TZrodloHistorii::Interwal;
  const TRekordHistorii oba[] = {r, drugi};
  // 99 is the current time and the last argument the current generation; both travel in the
  // header.
  const std::vector<std::uint8_t> b = SpakujHistorie(oba, 99, 0x5'00000007);
  ASSERT_EQ(RozmiarNaglowkaHistorii + 2 * RozmiarRekorduHistorii, b.size());
  // 0xD4 is the lowest byte of numer, 0x1A1B2C3D4.
  EXPECT_EQ(0xD4, b[RozmiarNaglowkaHistorii]);  // little-endian from the first byte of the first record

  std::vector<TRekordHistorii> out;
  TNaglowekHistorii teraz;
  ASSERT_TRUE(RozpakujHistorie(b.data(), b.size(), out, teraz));
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(99u, teraz.czasTeraz);
  EXPECT_EQ(0x5'00000007u, teraz.pokolenieTeraz);
  const TRekordHistorii& o = out[0];
  EXPECT_EQ(r.pokolenie, o.pokolenie);
  EXPECT_EQ(std::make_tuple(r.numer, r.czas, r.zrodlo, r.down, r.glebokosc, r.werdykt, r.wartosc, r.scan, r.powod,
                            r.liczba, r.wiecej),
            std::make_tuple(o.numer, o.czas, o.zrodlo, o.down, o.glebokosc, o.werdykt, o.wartosc, o.scan, o.powod,
                            o.liczba, o.wiecej));
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(r.kandydaci[k].polecenie, o.kandydaci[k].polecenie);
    EXPECT_EQ(r.kandydaci[k].warunek, o.kandydaci[k].warunek);
    EXPECT_EQ(r.kandydaci[k].typWarunku, o.kandydaci[k].typWarunku);
  }
  EXPECT_EQ(TZrodloHistorii::Interwal, out[1].zrodlo);

  // A newer engine's longer records are read by their known beginning.
  std::vector<std::uint8_t> dluzsze(RozmiarNaglowkaHistorii + RozmiarRekorduHistorii + 8, 0xEE);
  std::copy(b.begin(), b.begin() + RozmiarNaglowkaHistorii + RozmiarRekorduHistorii, dluzsze.begin());
  // Byte 0 is the low byte of the record size given in the header, which tells the reader how long
  // a record really is.
  dluzsze[0] = static_cast<std::uint8_t>(RozmiarRekorduHistorii + 8);
  // Byte 4 is the low byte of the count, lowered from 2 to 1 because a single record was copied.
  dluzsze[4] = 1;
  ASSERT_TRUE(RozpakujHistorie(dluzsze.data(), dluzsze.size(), out, teraz));
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(r.numer, out[0].numer);

  // Damaged: each is refused and leaves the output as it was.
  struct TZle {
    const char* nazwa;
    std::vector<std::uint8_t> dane;
  };
  // One byte short, while the header still announces two full records.
  std::vector<std::uint8_t> krotki(b.begin(), b.end() - 1);
  std::vector<std::uint8_t> liczbaZla = b;
  liczbaZla[4] = 3;
  std::vector<std::uint8_t> rozmiarZly = b;
  rozmiarZly[0] = 56;
  std::vector<std::uint8_t> ogromnaLiczba = b;
  // Byte 7 is the top byte of the count, making it 0xFF000002. Multiplied by the record size this
  // no longer fits in 32 bits, so a length check done in that width could wrap around and accept
  // it.
  ogromnaLiczba[7] = 0xFF;
  const TZle zle[] = {{"empty", {}},
                      {"header cut", {68, 0, 0}},
                      {"record cut", krotki},
                      {"count above the records", liczbaZla},
                      {"record size below the known one", rozmiarZly},
                      {"huge count", ogromnaLiczba}};
  for (const TZle& z : zle) {
    SCOPED_TRACE(z.nazwa);
    // Starts with one element, because an output that was empty from the start could not show
    // whether a refusal had cleared it.
    std::vector<TRekordHistorii> nic{TRekordHistorii{}};
    EXPECT_FALSE(RozpakujHistorie(z.dane.data(), z.dane.size(), nic, teraz));
    EXPECT_EQ(1u, nic.size());
  }
}

}  // namespace
}  // namespace vorn::test
