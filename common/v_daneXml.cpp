#include "common/v_daneXml.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/v_daneXml_tekst.h"
#include "common/v_opis.h"
#include "common/v_sciezka.h"
#include "xml/rvXML_file.h"
#include "xml/rvXML_text.h"
#include "xml/rvXML.h"

namespace {

constexpr std::u16string_view NazwaPliku = u"vorn.dat";

// "Zmian należy dokonywać tylko poprzez program VornKonf. W innym wypadku coś może nie działać."
constexpr std::u16string_view KomentarzPliku =
    u"Zmian nale\u017Cy dokonywa\u0107 tylko poprzez program VornKonf. "
    u"W innym wypadku co\u015B mo\u017Ce nie dzia\u0142a\u0107.";

// Comment node names are never written; any name would do.
constexpr std::u16string_view NazwaKomentarza = u"a";

bool JestSeparatorem(char16_t c) {
#ifdef _WIN32
  if (c == u':') return true;  // "C:vorn.exe"
#endif
  return c == u'\\' || c == u'/';
}

std::u16string NazwaIndeksu(std::size_t i) {
  const std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

// ---------------------------------------------------------------- writing

// Every element is created, even an empty one: the writer leaves out what has
// nothing to show, and a parent of only empty elements still gets its tags.

void ZapiszKomentarz(TrvXMLNode& n, std::u16string_view tekst) { n.Append(NazwaKomentarza, tekst, nComment); }

template <class R>
void ZapiszPola(TrvXMLNode& n, std::span<const TPole<R>> pola, const R& r);

template <class R>
void ZapiszPole(TrvXMLNode& n, const TPole<R>& p, const R& r) {
  switch (p.typ) {
    case TTypPola::Logiczny: n.Append(p.nazwa, p.Liczba(r) != 0); break;
    case TTypPola::Liczba:
    case TTypPola::Naturalna:
    case TTypPola::Wyliczenie: n.Append(p.nazwa, p.Liczba(r)); break;
    case TTypPola::Tekst: n.Append(p.nazwa, std::u16string_view(p.Tekst(r))); break;
    case TTypPola::Znak: {
      // A character of code 0 (never chosen) is left empty rather than written
      // as a control character; it reads back as the default either way.
      const auto c = static_cast<char16_t>(p.Liczba(r));
      n.Append(p.nazwa, c == 0 ? std::u16string_view() : std::u16string_view(&c, 1));
      break;
    }
    case TTypPola::Ust: ZapiszPola(*n.Append(p.nazwa), PolaUstOkienka(), p.Ust(r)); break;
  }
}

template <class R>
void ZapiszPola(TrvXMLNode& n, std::span<const TPole<R>> pola, const R& r) {
  for (const TPole<R>& p : pola) ZapiszPole(n, p, r);
}

// The kind goes in the attribute "typ"; a kind outside its enumeration is kept
// by its number, with no note and no fields of its own.
template <class R>
void ZapiszRekord(TrvXMLNode& n, const R& r) {
  n.Attr.Append(u"typ", static_cast<int>(r.typ));
  const TOpisRekordu<R>& opis = Opis<R>();
  const TRodzaj<R>* rodzaj = opis.Rodzaj(r.typ);
  if (rodzaj) ZapiszKomentarz(n, rodzaj->komentarz);
  ZapiszPola(n, opis.wspolne, r);
  if (rodzaj) ZapiszPola(n, rodzaj->pola, r);
}

void ZapiszPolecenie(TrvXMLNode& n, const TPolecenie& p) {
  n.Append(u"expanded", p.expanded);
  ZapiszRekord(*n.Append(u"Klawisz"), p.kl);
  if (!p.war.empty()) {
    TrvXMLNode& lista = *n.Append(u"Warunki");
    for (std::size_t i = 0; i < p.war.size(); ++i) ZapiszRekord(*lista.Append(NazwaIndeksu(i)), p.war[i]);
  }
  if (!p.rozk.empty()) {
    TrvXMLNode& lista = *n.Append(u"Rozkazy");
    for (std::size_t i = 0; i < p.rozk.size(); ++i) ZapiszRekord(*lista.Append(NazwaIndeksu(i)), p.rozk[i]);
  }
}

// ---------------------------------------------------------------- reading
//
// Every element is looked up once, by name without regard to case, in its
// parent; a missing one reads as an empty one and gives the field's default.

// Names of elements match as NodeByName matches them.
bool JestNazwa(std::u16string_view nazwa, std::u16string_view szukana) {
  return nazwa == szukana || rvxml::SameTextFull(nazwa, szukana);
}

const TrvXMLNode& PustyWezel() {
  static const TrvXMLNode pusty;
  return pusty;
}

// The fields of one element, looked up as NodeByName would (the first child of
// that name, any case), but cheaply when they come in the order they are asked
// for, as the writer puts them. The children before the cursor are all nameless
// (comments) or were found for earlier names; as the names asked of one element
// differ from each other, none of those children can be the first of a later
// name, so a match at the cursor is the first one. Anything else is searched
// from the start.
class Pola {
 public:
  explicit Pola(const TrvXMLNode& wezel) : wezel_(wezel), dzieci_(wezel.Children()) {}

  const TrvXMLNode* operator()(std::u16string_view nazwa) {
    while (kursor_ < dzieci_.size() && dzieci_[kursor_]->Name.empty()) ++kursor_;
    if (kursor_ < dzieci_.size()) {
      const TrvXMLNode* n = dzieci_[kursor_];
      const std::u16string_view jego = n->Name;
      if (JestNazwa(jego, nazwa)) {
        ++kursor_;
        return n;
      }
    }
    return wezel_.NodeByName(nazwa);
  }

 private:
  const TrvXMLNode& wezel_;
  std::span<TrvXMLNode* const> dzieci_;
  std::size_t kursor_ = 0;
};

const TrvXMLNode& Wezel(Pola& pola, std::u16string_view nazwa) {
  const TrvXMLNode* n = pola(nazwa);
  return n ? *n : PustyWezel();
}

// Cardinal fields keep the 32-bit pattern of the signed number. The writer puts
// them as unsigned numbers, so those above 2147483647 are taken too: otherwise
// a value read from "-1" would come back from the next save as 0.
std::int64_t CzytajCardinal(const TrvXMLNode& n, std::int32_t df) {
  std::u16string_view t = n.ValueRAW;
  if (t.starts_with(u'+')) t.remove_prefix(1);
  std::uint64_t v = 0;
  bool cyfry = !t.empty();
  for (const char16_t c : t) {
    if (c < u'0' || c > u'9' || v > 0xFFFFFFFFu) {
      cyfry = false;
      break;
    }
    v = v * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (cyfry && v <= 0xFFFFFFFFu) return static_cast<std::int64_t>(v);
  return n.GetValueIntDf(df);
}

// The first character of the text; only an entity needs decoding, plain text
// is taken as it stands.
char16_t CzytajZnak(const TrvXMLNode* n, std::int32_t df) {
  const std::u16string_view surowy = n ? std::u16string_view(n->ValueRAW) : std::u16string_view();
  if (surowy.empty()) return static_cast<char16_t>(df);
  if (surowy[0] != u'&') return surowy[0];
  const std::u16string d = n->Value();
  return d.empty() ? static_cast<char16_t>(df) : d[0];
}

template <class R>
void CzytajPola(const TrvXMLNode& wezel, std::span<const TPole<R>> pola, R& r);
template <class R>
void CzytajPola(Pola& n, std::span<const TPole<R>> pola, R& r);

// Numbers are read as signed 32-bit decimals (Cardinals as above) and stored
// into the member's width; ordinals thus take the low 8 bits, in range or not
// (v_def.h).
template <class R>
void CzytajPole(Pola& n, const TPole<R>& p, R& r) {
  if (!p.starsza.nazwa.empty()) {
    if (const TrvXMLNode* starszy = n(p.starsza.nazwa)) {
      p.UstawLiczbe(r, starszy->GetValueBoolDf(false) ? p.starsza.prawda : p.starsza.falsz);
      return;
    }
  }
  if (p.typ == TTypPola::Ust) {
    CzytajPola(Wezel(n, p.nazwa), PolaUstOkienka(), p.Ust(r));
    return;
  }
  const TrvXMLNode* w = n(p.nazwa);
  switch (p.typ) {
    case TTypPola::Logiczny: p.UstawLiczbe(r, w ? w->GetValueBoolDf(p.domyslna != 0) : p.domyslna != 0); break;
    case TTypPola::Naturalna:
      if (p.szerokosc == 4) {
        p.UstawLiczbe(r, w ? CzytajCardinal(*w, p.domyslna) : p.domyslna);
        break;
      }
      [[fallthrough]];
    case TTypPola::Liczba:
    case TTypPola::Wyliczenie:
      p.UstawLiczbe(r, w ? static_cast<std::int32_t>(w->GetValueIntDf(p.domyslna)) : p.domyslna);
      break;
    case TTypPola::Tekst:
      if (w) p.Tekst(r) = w->Value();
      else p.Tekst(r).clear();
      break;
    case TTypPola::Znak: p.UstawLiczbe(r, CzytajZnak(w, p.domyslna)); break;
    case TTypPola::Ust: break;
  }
}

template <class R>
void CzytajPola(Pola& n, std::span<const TPole<R>> pola, R& r) {
  for (const TPole<R>& p : pola) CzytajPole(n, p, r);
}

template <class R>
void CzytajPola(const TrvXMLNode& wezel, std::span<const TPole<R>> pola, R& r) {
  Pola n(wezel);
  CzytajPola(n, pola, r);
}

bool CzytajBool(Pola& pola, std::u16string_view nazwa) {
  const TrvXMLNode* n = pola(nazwa);
  return n && n->GetValueBoolDf(false);
}

// The kind from the attribute "typ" (low 8 bits), then the fields common to
// every kind and those of this kind only.
template <class R>
void CzytajRekord(const TrvXMLNode& wezel, R& r) {
  Pola n(wezel);
  const auto typ = static_cast<std::uint64_t>(wezel.Attr.AttrValueDf(u"typ", 0));
  r.typ = static_cast<decltype(r.typ)>(static_cast<std::uint8_t>(typ));
  const TOpisRekordu<R>& opis = Opis<R>();
  CzytajPola(n, opis.wspolne, r);
  if (const TRodzaj<R>* rodzaj = opis.Rodzaj(r.typ)) CzytajPola(n, rodzaj->pola, r);
}

// Lists go by position: every child counts, whatever its name or kind.
void CzytajPolecenie(const TrvXMLNode& wezel, TPolecenie& p) {
  Pola n(wezel);
  p.expanded = CzytajBool(n, u"expanded");
  CzytajRekord(Wezel(n, u"Klawisz"), p.kl);
  const auto& warunki = Wezel(n, u"Warunki").Children();
  p.war.resize(warunki.size());
  for (std::size_t i = 0; i < warunki.size(); ++i) CzytajRekord(*warunki[i], p.war[i]);
  const auto& rozkazy = Wezel(n, u"Rozkazy").Children();
  p.rozk.resize(rozkazy.size());
  for (std::size_t i = 0; i < rozkazy.size(); ++i) CzytajRekord(*rozkazy[i], p.rozk[i]);
}

}  // namespace

std::u16string SciezkaDanych(std::u16string_view programPath) {
  std::u16string sciezka = programPath.empty() ? SciezkaProgramu() : std::u16string(programPath);
  std::size_t folder = sciezka.size();
  while (folder > 0 && !JestSeparatorem(sciezka[folder - 1])) --folder;
  sciezka.resize(folder);
  sciezka += NazwaPliku;
  return sciezka;
}

void CzytajPlikDanych(TWszystkieDane& dane, std::u16string_view programPath) {
  const std::optional<std::string> bajty = rvxml::ReadFileBytes(SciezkaDanych(programPath));
  TrvXML xml;
  // A failed or partial parse is not an error here: whatever was read counts.
  // Each command leaves the document once it is read, so the engine, which
  // stays resident, never holds the whole tree of a large file (nor keeps its
  // memory for the next reload); freeing each command costs a reload a tenth
  // more time.
  (void)WczytajDokumentDanych(xml, bajty ? std::string_view(*bajty) : std::string_view(), dane);
}

bool WczytajDokumentDanych(TrvXML& xml, std::string_view bajty, TWszystkieDane& dane) {
  // The commands are the children of the first top-level element of that name,
  // as CzytajDokumentDanych finds it; until it ends, no earlier one has.
  bool poleceniaMinely = false;
  TPolecenia polecenia;
  // Room for as many commands as a file of this size usually holds (about a
  // kilobyte each), so that the list does not move through fresh memory as it
  // grows; pages of room never used are never touched.
  polecenia.reserve(bajty.size() / 1024);
  const bool wczytany = xml.LoadFromBuffer_Streamed(
      bajty.data(), bajty.size(), 2,
      [&](const TrvXMLNode& rodzic, std::size_t glebokosc, TrvXMLNode& wezel, bool& pomin, bool&) {
        if (poleceniaMinely) return;
        if (glebokosc == 1) {
          poleceniaMinely = JestNazwa(wezel.Name, u"Polecenia");
        } else if (glebokosc == 2 && JestNazwa(rodzic.Name, u"Polecenia")) {
          CzytajPolecenie(wezel, polecenia.emplace_back());
          pomin = true;
        }
      });
  // What is left of the commands element is empty.
  CzytajDokumentDanych(xml, dane);
  dane.Pol = std::move(polecenia);
  return wczytany;
}

void CzytajDokumentDanych(const TrvXML& xml, TWszystkieDane& dane) {
  const TrvXMLNode& glowny = *xml.MainNode();

  TWszystkieDane wynik;
  Pola dokument(glowny);
  Pola konf(Wezel(dokument, u"Konfiguracja"));
  Pola okienko(Wezel(konf, u"Okienko"));
  wynik.konf.ok_Pokazuj = CzytajBool(okienko, u"ok_Pokazuj");
  CzytajPola(Wezel(okienko, u"ok_Ust"), PolaUstOkienka(), wynik.konf.ok_Ust);
  Pola pwd(Wezel(konf, u"Pwd"));
  if (const TrvXMLNode* haslo = pwd(u"Pwd")) wynik.konf.pwd_Pwd = haslo->Value();

  const auto& polecenia = Wezel(dokument, u"Polecenia").Children();
  wynik.Pol.resize(polecenia.size());
  for (std::size_t i = 0; i < polecenia.size(); ++i) CzytajPolecenie(*polecenia[i], wynik.Pol[i]);

  dane = std::move(wynik);
}

void ZapiszPlikDanych(const TWszystkieDane& dane, std::u16string_view programPath) {
  const std::u16string sciezka = SciezkaDanych(programPath);
  TrvXML xml;
  ZapiszDokumentDanych(dane, xml);
  xml.SetUnicode(false);
  xml.SaveToFile(sciezka);
}

void ZapiszDokumentDanych(const TWszystkieDane& dane, TrvXML& xml) {
  xml.Append(NazwaKomentarza, KomentarzPliku, nComment);
  xml.Append(u"ver", 0);

  TrvXMLNode& konf = *xml.Append(u"Konfiguracja");
  TrvXMLNode& okienko = *konf.Append(u"Okienko");
  okienko.Append(u"ok_Pokazuj", dane.konf.ok_Pokazuj);
  ZapiszPola(*okienko.Append(u"ok_Ust"), PolaUstOkienka(), dane.konf.ok_Ust);
  // The outer element stays even without a password, as start and end tag.
  konf.Append(u"Pwd")->Append(u"Pwd", std::u16string_view(dane.konf.pwd_Pwd));

  TrvXMLNode& polecenia = *xml.Append(u"Polecenia");
  for (std::size_t i = 0; i < dane.Pol.size(); ++i) ZapiszPolecenie(*polecenia.Append(NazwaIndeksu(i)), dane.Pol[i]);
}
