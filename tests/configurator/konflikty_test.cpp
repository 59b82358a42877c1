// Warnings of what can never work, each naming the other party.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "configurator/vk_Konflikty.h"
#include "tests/wspolne/rekordy.h"
#include "xml/rvXML_text.h"

namespace vorn::test {
namespace {

// A command with as many (default) conditions as asked for.
TPolecenie Klawisz(std::uint32_t vk, std::uint32_t scan, int warunki = 0) {
  // Only the number of conditions matters to the callers; they are left at their defaults. With 0
  // the command is unconditional and can shadow later ones with the same key.
  return KlawiszP(vk, scan, {}, TWarunki(static_cast<std::size_t>(warunki)));
}

TPolecenie Mysz(TKeyMouse m, int warunki = 0) { return MyszP(m, {}, TWarunki(static_cast<std::size_t>(warunki))); }

TPolecenie Komentarz() {
  TPolecenie p = Klawisz(65, 30);  // the key fields stay from before a change of kind
  // Only the kind changes, so a check that read the key fields without looking at typ would let
  // this comment shadow a real command on key 65.
  p.kl.typ = tkKoment;
  return p;
}

// The part of a warning the tables compare. The place is written as level, command, instruction,
// condition, with level 0 for a command, 1 for a condition and 2 for an instruction; wczesniejsze
// is the index, from 0, of the command that shadows it.
struct TOczekiwane {
  TRodzajOstrzezenia rodzaj;
  TDaneNode gdzie;
  int wczesniejsze;
};

// Keeps the order of the warnings, so comparing the result with a table also checks the order in
// which they are reported.
std::vector<TOczekiwane> Uproszczone(const std::vector<TOstrzezenie>& l) {
  std::vector<TOczekiwane> w;
  for (const TOstrzezenie& o : l) w.push_back({o.rodzaj, o.gdzie, o.wczesniejsze});
  return w;
}

// Needed for comparing whole vectors of expectations with EXPECT_EQ.
bool operator==(const TOczekiwane& a, const TOczekiwane& b) {
  return a.rodzaj == b.rodzaj && a.gdzie == b.gdzie && a.wczesniejsze == b.wczesniejsze;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TOczekiwane. The condition is printed before the instruction, unlike in the initialisers: {2, 0,
// 1, 0} comes out as 2/0/0/1.
void PrintTo(const TOczekiwane& o, std::ostream* s) {
  *s << "{kind " << int(o.rodzaj) << " at " << o.gdzie.level << "/" << o.gdzie.pol << "/" << o.gdzie.war << "/"
     << o.gdzie.rozk << " earlier " << o.wczesniejsze << "}";
}

constexpr auto Z = TRodzajOstrzezenia::Zasloniete;

TEST(Konflikty, ShadowedTriggersNameTheEarlierCommand) {
  TPolecenie blokowany = Klawisz(65, 30);
  // The only difference from the plain key command, so its row shows that working under the lock
  // does not save a later command from being shadowed.
  blokowany.kl.DzialajGdyKompBl = true;
  const struct {
    const char* nazwa;
    TPolecenia pol;
    // {{Z, {0, 1, 0, 0}, 0}} reads: command 1 is shadowed by command 0. With conditions 1, 0, 1 on
    // the same key the last command must name index 1, the unconditional one, and not index 0.
    std::vector<TOczekiwane> oczekiwane;
  } przypadki[] = {
      {"same key, first without conditions", {Klawisz(65, 30), Klawisz(65, 30, 1)}, {{Z, {0, 1, 0, 0}, 0}}},
      {"every later one names the first", {Klawisz(65, 30), Klawisz(65, 30), Klawisz(65, 30, 2)},
       {{Z, {0, 1, 0, 0}, 0}, {Z, {0, 2, 0, 0}, 0}}},
      {"earlier one has a condition", {Klawisz(65, 30, 1), Klawisz(65, 30)}, {}},
      {"the unconditional one after a conditional one", {Klawisz(65, 30, 1), Klawisz(65, 30), Klawisz(65, 30, 1)},
       {{Z, {0, 2, 0, 0}, 1}}},
      {"different scan code", {Klawisz(65, 30), Klawisz(65, 31)}, {}},
      {"different key", {Klawisz(65, 30), Klawisz(66, 30)}, {}},
      // Under the lock the first one stops the search (or runs): the second never does.
      {"later one works under the lock", {Klawisz(65, 30), blokowany}, {{Z, {0, 1, 0, 0}, 0}}},
      {"comment commands never take a key", {Komentarz(), Klawisz(65, 30)}, {}},
      {"comment between them keeps the numbers", {Klawisz(65, 30), Komentarz(), Klawisz(65, 30)},
       {{Z, {0, 2, 0, 0}, 0}}},
      {"same mouse kind", {Mysz(kmRBtn), Mysz(kmLBtn), Mysz(kmRBtn, 1)}, {{Z, {0, 2, 0, 0}, 0}}},
      {"mouse earlier with a condition", {Mysz(kmMove, 1), Mysz(kmMove)}, {}},
      {"mouse kind out of range", {Mysz(static_cast<TKeyMouse>(40)), Mysz(static_cast<TKeyMouse>(40))}, {}},
  };
  for (const auto& p : przypadki) {
    TWszystkieDane d;
    d.Pol = p.pol;
    // No engine path and no file checker are passed, as these commands hold no pictures. Two equal
    // mouse kinds outside the known range must give an empty list, not a warning.
    EXPECT_EQ(Uproszczone(ZnajdzOstrzezenia(d, {}, nullptr)), p.oczekiwane) << p.nazwa;
  }
}

TEST(Konflikty, TextsNumberAndNameTheEarlierCommand) {
  TWszystkieDane d;
  // The leading comment still takes a number: the shadowing key command at index 1 is named "nr 2"
  // and the mouse command at index 2 "nr 3".
  d.Pol = {Komentarz(), Klawisz(65, 30), Mysz(kmWheelFw), Klawisz(65, 30), Mysz(kmWheelFw)};
  const auto l = ZnajdzOstrzezenia(d, {}, nullptr);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(rvxml::ToUtf8(l[0].Tekst()),
            "Nigdy nie zadziała: wcześniejsze polecenie nr 2 „Key [A (65, 30), {gdyKompZabl: nie działa}]” ma ten "
            "sam klawisz i nie ma warunków");
  EXPECT_EQ(rvxml::ToUtf8(l[1].Tekst()),
            "Nigdy nie zadziała: wcześniejsze polecenie nr 3 „Mouse [Wheel - forward, {gdyKompZabl: nie działa}]” ma "
            "to samo zdarzenie myszy i nie ma warunków");
  // The number passed is already the one shown, counted from 1, unlike the index into Pol.
  EXPECT_EQ(rvxml::ToUtf8(NazwaPolecenia(d.Pol[0], 1)), "nr 1 „Comment []”");
}

// Names compare with only a..z upper-cased, as the engine does; procedures and
// SetVar inside comment commands do not count.
TEST(Konflikty, ProceduresAndVariablesByName) {
  TWszystkieDane d;
  TPolecenie msg;
  msg.kl.typ = tkVornMsg;
  // "licznik" is satisfied by LICZNIK, set in this same command, and "żab" by "żAB", as both
  // become "żAB". "Brak" is set nowhere and "kom" only inside a comment, so conditions 1 and 3
  // must be reported.
  msg.war = {JesliZmienna(u"licznik"), JesliZmienna(u"Brak"), JesliZmienna(u"\u017Cab"), JesliZmienna(u"kom")};
  msg.rozk = {Procedura(u"start"), Procedura(u"Nieznana"), Procedura(u"\u0105"), Procedura(u"wkomentarzu"),
              UstawZmienna(u"LICZNIK")};
  TPolecenie kom;
  kom.kl.typ = tkKoment;
  kom.rozk = {UstawZmienna(u"kom")};
  // Has the name that the fourth instruction calls, but turning it into a comment takes the
  // procedure out of the search.
  TPolecenie ukryta = ProceduraP(u"wkomentarzu", {});
  ukryta.kl.typ = tkKoment;
  TPolecenie ustawia = ProceduraP(u"START", {});
  ustawia.rozk = {UstawZmienna(u"\u017CAB")};  // "żAB": ż is not a..z, so not "ŻAB"
  d.Pol = {msg, ProceduraP(u"\u0104", {}), kom, ukryta, ustawia};

  const auto l = ZnajdzOstrzezenia(d, {}, nullptr);
  std::vector<std::pair<TDaneNode, std::u16string>> jest;
  for (const auto& o : l) jest.emplace_back(o.gdzie, o.nazwa);
  // Missing variables come first with the condition's index in the last field, then missing
  // procedures with the instruction's index in the third. "start" at instruction 0 is absent
  // because START defines it.
  const std::vector<std::pair<TDaneNode, std::u16string>> oczekiwane = {
      {{1, 0, 0, 1}, u"Brak"},
      {{1, 0, 0, 3}, u"kom"},
      {{2, 0, 1, 0}, u"Nieznana"},
      {{2, 0, 2, 0}, u"\u0105"},  // "ą" is not "Ą"
      {{2, 0, 3, 0}, u"wkomentarzu"},
  };
  EXPECT_EQ(jest, oczekiwane);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0].rodzaj, TRodzajOstrzezenia::BrakZmiennej);
  EXPECT_EQ(l[0].Tekst(), TekstBrakuZmiennej(u"Brak"));
  // The line above compares the text with the function that builds it; this one checks that the
  // name really appears, in Polish quotes.
  EXPECT_NE(l[0].Tekst().find(u"\u201EBrak\u201D"), std::u16string::npos);
  EXPECT_EQ(l[2].rodzaj, TRodzajOstrzezenia::BrakProcedury);
  EXPECT_EQ(l[2].Tekst(), TekstBrakuProcedury(u"Nieznana"));
}

// Stands in for the disk: sa holds the paths that exist, and pytania records each question in
// order so that the test can count them.
struct TPlikiFake : IIstnieniePlikow {
  std::set<std::u16string> sa;
  std::vector<std::u16string> pytania;
  bool Istnieje(const std::u16string& s) override {
    pytania.push_back(s);
    return sa.contains(s);
  }
};

TEST(Konflikty, PicturesResolveAgainstTheEngineFolder) {
  // A relative name replaces what follows the last separator of the engine's path, whether that is
  // a slash or a backslash, and its own separators stay untouched. A drive letter, a leading
  // double backslash or a leading slash makes the path absolute, and it is returned unchanged.
  EXPECT_EQ(SciezkaObrazka(u"a.bmp", u"/silnik/Vorn.exe"), u"/silnik/a.bmp");
  EXPECT_EQ(SciezkaObrazka(u"Ikony/a.bmp", u"C:\\Vorn\\Vorn.exe"), u"C:\\Vorn\\Ikony/a.bmp");
  EXPECT_EQ(SciezkaObrazka(u"D:\\x.bmp", u"/silnik/Vorn.exe"), u"D:\\x.bmp");
  EXPECT_EQ(SciezkaObrazka(u"\\\\serwer\\x.bmp", u"/silnik/Vorn.exe"), u"\\\\serwer\\x.bmp");
  EXPECT_EQ(SciezkaObrazka(u"/tmp/x.bmp", u"/silnik/Vorn.exe"), u"/tmp/x.bmp");

  TWszystkieDane d;
  TPolecenie p;
  p.kl.typ = tkVornMsg;
  // The missing picture is used twice: both instructions must get a warning although the disk is
  // asked about it once. With the empty name that makes three.
  p.rozk = {Obrazek(u"jest.bmp"), Obrazek(u"brak.bmp"), Obrazek(u""), Obrazek(u"brak.bmp")};
  d.Pol = {p};
  TPlikiFake pliki;
  pliki.sa = {u"/silnik/jest.bmp"};
  TOstrzezenia o;
  o.Oblicz(d, u"/silnik/Vorn.exe", &pliki);
  ASSERT_EQ(o.Wszystkie().size(), 3u);
  EXPECT_EQ(o.Elementu({2, 0, 0, 0}).size(), 0u);
  EXPECT_EQ(o.TekstElementu({2, 0, 1, 0}), u"Plik obrazka nie istnieje: brak.bmp");
  EXPECT_EQ(o.TekstElementu({2, 0, 2, 0}), TekstBrakuObrazka(u""));
  EXPECT_EQ(o.Elementu({2, 0, 3, 0}).size(), 1u);
  // The warnings belong to the instructions; the command that contains them has none of its own.
  EXPECT_EQ(o.Elementu({0, 0, 0, 0}).size(), 0u);
  // One question per path, none for an empty one.
  EXPECT_EQ(pliki.pytania, (std::vector<std::u16string>{u"/silnik/jest.bmp", u"/silnik/brak.bmp"}));
}

// An earlier command whose conditions are all among the later one's takes the
// trigger whenever the later one could: same conditions in any order, or fewer.
TEST(Konflikty, DuplicateConditionsShadowTheLaterCommand) {
  const auto z = [](int vk, std::vector<TWarunek> war) {
    TPolecenie p = Klawisz(static_cast<std::uint32_t>(vk), 30);
    // The scan code is fixed at 30, so commands made here differ only by key and conditions.
    p.war = std::move(war);
    return p;
  };
  const TWarunek x = JesliZmienna(u"x"), y = JesliZmienna(u"y"), duzeX = JesliZmienna(u"X");
  // The same variable compared with another value is a different condition, so neither command
  // shadows the other.
  TWarunek x5 = x;
  x5.iv_Wart = 5;
  const struct {
    const char* nazwa;
    TPolecenia pol;
    std::vector<TOczekiwane> oczekiwane;
    // How the earlier command covers the later one, which selects the wording. It is read only
    // when a warning was found, so rows expecting none leave it at {}.
    TZasloniecie jak;
  } przypadki[] = {
      {"the same conditions", {z(65, {x}), z(65, {x})}, {{Z, {0, 1, 0, 0}, 0}}, TZasloniecie::TeSameWarunki},
      {"the same in another order, repeated", {z(65, {x, y}), z(65, {y, x, y})}, {{Z, {0, 1, 0, 0}, 0}},
       TZasloniecie::TeSameWarunki},
      {"names compare as the engine compares them", {z(65, {x}), z(65, {duzeX})}, {{Z, {0, 1, 0, 0}, 0}},
       TZasloniecie::TeSameWarunki},
      {"a condition more than the earlier one", {z(65, {x}), z(65, {x, y})}, {{Z, {0, 1, 0, 0}, 0}},
       TZasloniecie::CzescWarunkow},
      {"fewer conditions than the earlier one", {z(65, {x, y}), z(65, {x})}, {}, {}},
      {"another value", {z(65, {x}), z(65, {x5})}, {}, {}},
      {"another key", {z(65, {x}), z(66, {x})}, {}, {}},
      {"a shadowed one shadows nothing more", {z(65, {x}), z(65, {x}), z(65, {x})},
       {{Z, {0, 1, 0, 0}, 0}, {Z, {0, 2, 0, 0}, 0}}, TZasloniecie::TeSameWarunki},
  };
  for (const auto& p : przypadki) {
    TWszystkieDane d;
    d.Pol = p.pol;
    // Every command sets both variables; otherwise the conditions on them would add
    // missing-variable warnings to the list.
    for (auto& pol : d.Pol) pol.rozk = {UstawZmienna(u"x"), UstawZmienna(u"y")};
    const auto l = ZnajdzOstrzezenia(d, {}, nullptr);
    EXPECT_EQ(Uproszczone(l), p.oczekiwane) << p.nazwa;
    if (!l.empty()) {
      // Number 1 stands for command 0, which is the shadowing one in all rows that expect a
      // warning. In the row with three equal commands the third also names it, not the second.
      EXPECT_EQ(l[0].Tekst(), TekstZasloniecia(false, 1, OpisPoleceniaWLinii(d.Pol[0]), p.jak)) << p.nazwa;
    }
  }
}

// Several warnings on one command: each item finds exactly its own.
TEST(Konflikty, LookupPerItem) {
  TWszystkieDane d;
  TPolecenie b = Klawisz(13, 28, 1);
  b.war = {JesliZmienna(u"x"), JesliZmienna(u"y")};
  b.rozk = {Procedura(u"p"), UstawZmienna(u"y"), Procedura(u"q")};
  // Five warnings follow: commands 1 and 2 are shadowed by command 0, variable x is never set, and
  // procedures p and q do not exist. y is set by the command that tests it, so its condition stays
  // clear.
  d.Pol = {Klawisz(13, 28), b, Klawisz(13, 28)};
  TOstrzezenia o;
  o.Oblicz(d, {}, nullptr);
  EXPECT_EQ(o.Wszystkie().size(), 5u);
  EXPECT_EQ(o.TekstElementu({0, 0, 0, 0}), u"");
  const std::u16string zasloniety =
      TekstZasloniecia(false, 1, OpisPoleceniaWLinii(d.Pol[0]), TZasloniecie::BezWarunkow);
  EXPECT_EQ(o.TekstElementu({0, 1, 0, 0}), zasloniety);
  EXPECT_EQ(o.TekstElementu({1, 1, 0, 0}), TekstBrakuZmiennej(u"x"));
  EXPECT_EQ(o.TekstElementu({1, 1, 0, 1}), u"");
  EXPECT_EQ(o.TekstElementu({2, 1, 0, 0}), TekstBrakuProcedury(u"p"));
  EXPECT_EQ(o.TekstElementu({2, 1, 1, 0}), u"");
  EXPECT_EQ(o.TekstElementu({2, 1, 2, 0}), TekstBrakuProcedury(u"q"));
  EXPECT_EQ(o.TekstElementu({0, 2, 0, 0}), zasloniety);
  // An index past the last command must simply find nothing.
  EXPECT_EQ(o.TekstElementu({0, 3, 0, 0}), u"");
}

TEST(Konflikty, RealFileCheck) {
  TIstnieniePlikowStd p;
  EXPECT_FALSE(p.Istnieje(u""));
  EXPECT_FALSE(p.Istnieje(u"/nie/ma/takiego/pliku.bmp"));
  // The temporary folder does exist, so the false below can only come from its being a folder.
  const auto tu = std::filesystem::temp_directory_path();
  EXPECT_FALSE(p.Istnieje(tu.u16string()));  // a folder is not a picture
}

}  // namespace
}  // namespace vorn::test
