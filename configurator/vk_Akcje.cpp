#include "configurator/vk_Akcje.h"

#include <array>

#include "configurator/vk_MainForm.h"

namespace vk {

namespace {

// Where a key of the table acts.
enum class TZasieg : std::uint8_t {
  Okno,          // any tab, any control of the window (the accelerators)
  Polecenia,     // the "Polecenia" tab, not in a text box
  Drzewo,        // the tree on the "Polecenia" tab
  PoleSzukania,  // the search box above the tree
};

struct TWiersz {
  TSkrot klawisz;
  std::uint8_t dowolne = 0;  // modifiers that may be held as well
  TZasieg zasieg = TZasieg::Okno;
  TKomenda komenda = TKomenda::Menu;
  // Set: a key of the tree, whose action follows the current item's level.
  std::optional<TKlawiszDrzewa> klawiszDrzewa;
  bool drzewo = false;  // the tree handles it
  bool pokaz = false;   // shown beside the menu item of what it does
};

constexpr std::uint8_t Ctrl = mCtrl, Shift = mShift, Alt = mAlt;

constexpr TWiersz Okna(std::uint16_t kod, std::uint8_t mod, TKomenda k, bool pokaz = false) {
  return {{kod, mod}, 0, TZasieg::Okno, k, std::nullopt, false, pokaz};
}
constexpr TWiersz Drzewa(std::uint16_t kod, std::uint8_t mod, std::uint8_t dowolne, TKlawiszDrzewa k,
                         bool pokaz) {
  return {{kod, mod}, dowolne, TZasieg::Drzewo, TKomenda::Menu, k, true, pokaz};
}

// Every key of the main window. The accelerators come first, so that a menu
// item lists its accelerator before the tree's key for the same action.
constexpr TWiersz kKlawisze[] = {
    Okna('F', Ctrl, TKomenda::Szukaj, true),
    Okna('H', Ctrl, TKomenda::Historia, true),
    Okna(VkTab, Ctrl, TKomenda::NastepnaZakladka),
    Okna(VkTab, Ctrl | Shift, TKomenda::PoprzedniaZakladka),
    Okna(VkPgDn, Ctrl, TKomenda::NastepnaZakladka),
    Okna(VkPgUp, Ctrl, TKomenda::PoprzedniaZakladka),
    Okna('S', Ctrl, KomendaAkcji(TAkcja::aZapisz), true),
    Okna('N', Ctrl, KomendaAkcji(TAkcja::aDodajPol), true),
    // Alt+F4 closes from whichever control has the focus (the tree's own key
    // handling would keep it).
    {{VkF4, Alt}, Ctrl | Shift, TZasieg::Okno, TKomenda::Zamknij, std::nullopt, false, false},
    // Undo, redo, copy and paste belong to the tree and the pages' lists and
    // boxes; in a text box they keep their meaning for the text.
    {{'Z', Ctrl}, 0, TZasieg::Polecenia, TKomenda::Cofnij, std::nullopt, false, true},
    {{'Z', Ctrl | Shift}, 0, TZasieg::Polecenia, TKomenda::Ponow, std::nullopt, false, false},
    {{'Y', Ctrl}, Shift, TZasieg::Polecenia, TKomenda::Ponow, std::nullopt, false, true},
    // Whole commands are copied and pasted only from the tree.
    {{'C', Ctrl}, Shift, TZasieg::Drzewo, TKomenda::Kopiuj, std::nullopt, false, true},
    {{'V', Ctrl}, Shift, TZasieg::Drzewo, TKomenda::Wklej, std::nullopt, false, true},
    {{VkEsc, 0}, Shift, TZasieg::PoleSzukania, TKomenda::WyczyscSzukanie, std::nullopt, false, false},
    {{VkEnter, 0}, Shift, TZasieg::PoleSzukania, TKomenda::DoDrzewa, std::nullopt, false, false},
    {{VkDol, 0}, Shift, TZasieg::PoleSzukania, TKomenda::DoDrzewa, std::nullopt, false, false},
    // The tree's keys act on the current item's level.
    Drzewa(VkEnter, 0, Ctrl | Shift, TKlawiszDrzewa::Enter, true),
    Drzewa(VkGora, Ctrl, 0, TKlawiszDrzewa::CtrlGora, true),
    Drzewa(VkDol, Ctrl, 0, TKlawiszDrzewa::CtrlDol, true),
    Drzewa(VkIns, 0, Ctrl | Shift, TKlawiszDrzewa::Wstaw, true),
    Drzewa(VkPlus, 0, Ctrl | Shift, TKlawiszDrzewa::Wstaw, false),
    Drzewa(VkDel, 0, Ctrl | Shift, TKlawiszDrzewa::Usun, true),
    Drzewa(VkMinus, 0, Ctrl | Shift, TKlawiszDrzewa::Usun, false),
    // The menu key brings the menu by itself; Shift+F10 must ask for it.
    {{VkF10, Shift}, 0, TZasieg::Drzewo, TKomenda::Menu, std::nullopt, true, false},
};

bool Pasuje(const TWiersz& w, const TSkrot& k) {
  return w.klawisz.kod == k.kod && (k.mod & ~w.dowolne) == w.klawisz.mod;
}

bool WZasiegu(TZasieg z, const TKontekst& c) {
  const bool polecenia = c.zakladka == ZakladkaPolecen;
  switch (z) {
    case TZasieg::Okno: return true;
    case TZasieg::Polecenia:
      return polecenia && c.miejsce != TMiejsceFokusu::PoleSzukania && c.miejsce != TMiejsceFokusu::PoleTekstowe;
    case TZasieg::Drzewo: return polecenia && c.miejsce == TMiejsceFokusu::Drzewo;
    case TZasieg::PoleSzukania: return polecenia && c.miejsce == TMiejsceFokusu::PoleSzukania;
  }
  return false;
}

std::optional<TTrasa> TrasaWiersza(const TWiersz& w, const TBiezNode& b) {
  if (!w.klawiszDrzewa) return TTrasa{w.komenda, std::nullopt, w.drzewo};
  const std::optional<TAkcja> a = AkcjaKlawiszaDrzewa(*w.klawiszDrzewa, b);
  if (!a) return std::nullopt;
  return TTrasa{KomendaAkcji(*a), w.klawiszDrzewa, true};
}

std::u16string NazwaSkrotu(const TSkrot& k) {
  std::u16string s;
  if (k.mod & mCtrl) s += u"Ctrl+";
  if (k.mod & mShift) s += u"Shift+";
  if (k.mod & mAlt) s += u"Alt+";
  switch (k.kod) {
    case VkTab: return s + u"Tab";
    case VkEnter: return s + u"Enter";
    case VkEsc: return s + u"Esc";
    case VkPgUp: return s + u"PgUp";
    case VkPgDn: return s + u"PgDn";
    case VkGora: return s + u"\u2191";
    case VkDol: return s + u"\u2193";
    case VkIns: return s + u"Ins";
    case VkDel: return s + u"Del";
    case VkPlus: return s + u"Num +";
    case VkMinus: return s + u"Num -";
    case VkF4: return s + u"F4";
    case VkF10: return s + u"F10";
    default: return s + static_cast<char16_t>(k.kod);
  }
}

// Layouts: none is a separator; Makra in the popup menu is its submenu.
using TUklad = std::optional<TKomenda>;
constexpr TUklad A(TAkcja a) { return KomendaAkcji(a); }

constexpr TUklad kPasek[] = {
    A(TAkcja::aDodajPol),  A(TAkcja::aUsunPol),    A(TAkcja::aPolWGore),   A(TAkcja::aPolWDol),
    A(TAkcja::aPolZmTyp),  TKomenda::Makra,        std::nullopt,           A(TAkcja::aDodajWar),
    A(TAkcja::aUsunWar),   A(TAkcja::aUsunAllWar), A(TAkcja::aWarZmTyp),   std::nullopt,
    A(TAkcja::aDodajRozk), A(TAkcja::aUsunRozk),   A(TAkcja::aUsunAllRozk), A(TAkcja::aRozkWGore),
    A(TAkcja::aRozkWDol),  A(TAkcja::aRozkZmTyp),  std::nullopt,           A(TAkcja::aZapisz),
    std::nullopt,          TKomenda::Cofnij,       TKomenda::Ponow,
};

// After the title and its separator. Every toolbar button is in it, so that
// the keyboard reaches all of them.
constexpr TUklad kMenu[] = {
    A(TAkcja::aDodajPol),   A(TAkcja::aUsunPol),   A(TAkcja::aPolWGore),   A(TAkcja::aPolWDol),
    A(TAkcja::aPolZmTyp),   TKomenda::Makra,       std::nullopt,           A(TAkcja::aDodajWar),
    A(TAkcja::aUsunWar),    A(TAkcja::aUsunAllWar), A(TAkcja::aWarZmTyp),  std::nullopt,
    A(TAkcja::aDodajRozk),  A(TAkcja::aUsunRozk),  A(TAkcja::aUsunAllRozk), A(TAkcja::aRozkWGore),
    A(TAkcja::aRozkWDol),   A(TAkcja::aRozkZmTyp), std::nullopt,           TKomenda::Cofnij,
    TKomenda::Ponow,        std::nullopt,          TKomenda::Kopiuj,       TKomenda::Wklej,
    TKomenda::Eksportuj,    TKomenda::Importuj,    std::nullopt,           TKomenda::Historia,
    A(TAkcja::aZapisz),
};

TPozycjaMenu Pozycja(TKomenda k, const TStanOkna& s) {
  TPozycjaMenu p;
  p.komenda = k;
  p.tekst = TekstKomendy(k);
  p.skrot = TekstSkrotu(k, s.biez);
  p.wlaczona = Wlaczona(k, s);
  p.obrazek = ObrazekKomendy(k);
  return p;
}

TPozycjaMenu Separator() {
  TPozycjaMenu p;
  p.rodzaj = TPozycjaMenu::TRodzaj::Separator;
  return p;
}

}  // namespace

std::u16string_view TekstKomendy(TKomenda k) {
  if (const auto a = AkcjaKomendy(k)) return OpisAkcji(*a).tekst;
  switch (k) {
    case TKomenda::Makra: return TekstMakra;
    case TKomenda::Cofnij: return TekstCofnij;
    case TKomenda::Ponow: return TekstPonow;
    case TKomenda::Kopiuj: return TekstKopiuj;
    case TKomenda::Wklej: return TekstWklej;
    case TKomenda::Eksportuj: return TekstEksportuj;
    case TKomenda::Importuj: return TekstImportuj;
    case TKomenda::Historia: return TekstHistoria;
    case TKomenda::Szukaj: return TekstSzukaj;
    default: return {};
  }
}

std::int32_t ObrazekKomendy(TKomenda k) {
  if (const auto a = AkcjaKomendy(k)) return OpisAkcji(*a).obrazek;
  switch (k) {
    case TKomenda::Makra: return ObrazekMakra;
    case TKomenda::Cofnij: return ObrazekCofnij;
    case TKomenda::Ponow: return ObrazekPonow;
    default: return -1;
  }
}

int ZakladkaKomendy(TKomenda k) {
  const std::optional<TAkcja> a = AkcjaKomendy(k);
  if ((a && *a != TAkcja::aZapisz) || k == TKomenda::Szukaj) return ZakladkaPolecen;
  return -1;
}

TStanOkna StanOkna(const TMainForm& m) {
  TStanOkna s{m.Akcje(), m.BiezNode(), m.JestBiezacePolecenie()};
  s.akcje.cofnij = m.MoznaCofnac();
  s.akcje.ponow = m.MoznaPonowic();
  return s;
}

bool Wlaczona(TKomenda k, const TStanOkna& s) {
  if (const auto a = AkcjaKomendy(k)) return s.akcje[*a];
  switch (k) {
    case TKomenda::Makra: return s.akcje[TAkcja::aMakroKey];
    case TKomenda::Cofnij: return s.akcje.cofnij;
    case TKomenda::Ponow: return s.akcje.ponow;
    case TKomenda::Kopiuj:
    case TKomenda::Eksportuj: return s.jestPolecenie;
    default: return true;
  }
}

std::optional<TAkcja> AkcjaKlawiszaDrzewa(TKlawiszDrzewa k, const TBiezNode& b) {
  const bool jest = b.node != BrakElementu;
  const TTypNode t = b.typ;
  switch (k) {
    case TKlawiszDrzewa::Enter:
      if (!jest) return std::nullopt;
      return t == tnPol ? TAkcja::aPolZmTyp : t == tnWar ? TAkcja::aWarZmTyp : TAkcja::aRozkZmTyp;
    case TKlawiszDrzewa::CtrlGora:
    case TKlawiszDrzewa::CtrlDol: {
      const bool gora = k == TKlawiszDrzewa::CtrlGora;
      if (jest && t == tnPol) return gora ? TAkcja::aPolWGore : TAkcja::aPolWDol;
      if (jest && t == tnRozk) return gora ? TAkcja::aRozkWGore : TAkcja::aRozkWDol;
      return std::nullopt;
    }
    case TKlawiszDrzewa::Wstaw:
      if (!jest) return TAkcja::aDodajPol;
      return t == tnWar ? TAkcja::aDodajWar : TAkcja::aDodajRozk;
    case TKlawiszDrzewa::Usun:
      if (!jest) return std::nullopt;
      return t == tnPol ? TAkcja::aUsunPol : t == tnWar ? TAkcja::aUsunWar : TAkcja::aUsunRozk;
  }
  return std::nullopt;
}

std::optional<TTrasa> Trasa(const TSkrot& k, const TKontekst& c, const TBiezNode& b) {
  for (const TWiersz& w : kKlawisze) {
    if (Pasuje(w, k) && WZasiegu(w.zasieg, c)) return TrasaWiersza(w, b);
  }
  return std::nullopt;
}

std::u16string TekstSkrotu(TKomenda k, const TBiezNode& b) {
  // What the keys do where the menu opens: on the tree.
  const TKontekst drzewo{ZakladkaPolecen, TMiejsceFokusu::Drzewo};
  std::u16string s;
  for (const TWiersz& w : kKlawisze) {
    if (!w.pokaz || !WZasiegu(w.zasieg, drzewo)) continue;
    const std::optional<TTrasa> t = TrasaWiersza(w, b);
    if (!t || t->komenda != k) continue;
    if (!s.empty()) s += u", ";
    s += NazwaSkrotu(w.klawisz);
  }
  return s;
}

std::u16string Podpowiedz(TKomenda k) {
  std::u16string s(TekstKomendy(k));
  // An edit action's key depends on the item current: the hint does not name it.
  if (AkcjaKomendy(k)) return s;
  const std::u16string klawisz = TekstSkrotu(k, TBiezNode{});
  if (!klawisz.empty()) s += u" (" + klawisz + u")";
  return s;
}

std::vector<TPozycjaMenu> MenuMakr(const TStanOkna& s) { return {Pozycja(KomendaAkcji(TAkcja::aMakroKey), s)}; }

std::vector<TPozycjaMenu> MenuPodreczne(const TStanOkna& s, std::u16string_view tytul) {
  std::vector<TPozycjaMenu> m;
  TPozycjaMenu t;
  t.rodzaj = TPozycjaMenu::TRodzaj::Tytul;
  t.tekst = tytul;
  t.wlaczona = false;
  m.push_back(std::move(t));
  m.push_back(Separator());
  for (const TUklad& u : kMenu) {
    if (!u) {
      m.push_back(Separator());
    } else if (*u == TKomenda::Makra) {
      TPozycjaMenu p;
      p.rodzaj = TPozycjaMenu::TRodzaj::Podmenu;
      p.komenda = TKomenda::Makra;
      p.tekst = TekstKomendy(TKomenda::Makra);
      p.obrazek = ObrazekKomendy(TKomenda::Makra);
      p.podmenu = MenuMakr(s);
      m.push_back(std::move(p));
    } else {
      m.push_back(Pozycja(*u, s));
    }
  }
  return m;
}

std::vector<TPozycjaMenu> MenuPodreczne(const TMainForm& m) {
  const TBiezNode& b = m.BiezNode();
  std::u16string_view tytul;
  if (b.node != BrakElementu && static_cast<std::size_t>(b.node) < m.Elementy().size()) {
    tytul = m.Elementy()[b.node].tekst;
  }
  return MenuPodreczne(StanOkna(m), tytul);
}

std::span<const std::optional<TKomenda>> PrzyciskiPaska() { return kPasek; }

}  // namespace vk
