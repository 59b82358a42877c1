/*
 * Searches commands by plain substring matching, which works because the typed text and the
 * captions pass through the same folding. FiltrujPolecenia turns the text into one flag per
 * command, and FiltrujDrzewo copies the tree items those flags let through and builds the index
 * maps both ways. TSzukanie keeps text, flags, count and tree from one pass together, so Odswiez
 * has to run after a change of the data or the full tree, or the maps point at old items.
 */
#include "configurator/vk_Szukaj.h"

#include <cstddef>

#include "common/v_proc.h"

namespace {

// Gives exactly one code unit for each one taken, so folded text keeps its length. Letters outside
// the table, such as É, stay case-sensitive.
char16_t ZlozZnak(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  if (c < 0x80) return c;
  switch (c) {
    case u'\u0104': case u'\u0105': return u'a';  // Ą ą
    case u'\u0106': case u'\u0107': return u'c';  // Ć ć
    case u'\u0118': case u'\u0119': return u'e';  // Ę ę
    case u'\u0141': case u'\u0142': return u'l';  // Ł ł
    case u'\u0143': case u'\u0144': return u'n';  // Ń ń
    case u'\u00D3': case u'\u00F3': return u'o';  // Ó ó
    case u'\u015A': case u'\u015B': return u's';  // Ś ś
    case u'\u0179': case u'\u017A': return u'z';  // Ź ź
    case u'\u017B': case u'\u017C': return u'z';  // Ż ż
    default: return c;
  }
}

// The line break after each text keeps a match from running from the end of one caption into the
// start of the next.
void Dopisz(std::u16string& out, std::u16string_view tekst) {
  out.reserve(out.size() + tekst.size() + 1);
  for (const char16_t c : tekst) out.push_back(ZlozZnak(c));
  out.push_back(u'\n');
}

// The trigger's caption without the lock state that every key, mouse, message,
// idle and interval row carries: those fixed words would match every row.
std::u16string OpisWyzwalacza(const TKlawisz& kl) {
  std::u16string t = OpisPolecenia(kl);
  for (const std::u16string_view stan : TekstyGdyKompZabl()) {
    // The separator belongs to the suffix, so a caption "X, stan" is cut to "X" with no comma left
    // behind.
    std::u16string koniec = u", " + std::u16string(stan);
    if (t.ends_with(koniec)) {
      t.resize(t.size() - koniec.size());
      break;
    }
  }
  return t;
}

// What the user wrote or chose for the action: the picture and text actions'
// captions add the window settings, whose "s; x:... y:..." every such row has.
std::u16string OpisDoSzukania(const TRozkaz& r) {
  if (r.typ == trShowWindow) return r.sw_Path.str();
  if (r.typ == trWriteOnScreen) return r.wos_Tekst.str();
  return OpisRozkazu(r);
}

}  // namespace

std::u16string ZlozDoSzukania(std::u16string_view tekst) {
  std::u16string out;
  out.reserve(tekst.size());
  for (const char16_t c : tekst) out.push_back(ZlozZnak(c));
  return out;
}

std::u16string TekstySzukania(const TPolecenie& p) {
  std::u16string out;
  Dopisz(out, NazwaTypu(p.kl.typ));
  Dopisz(out, OpisWyzwalacza(p.kl));
  // The caption names the key already, but a caption format may change; the
  // key's own name is what a user types.
  if (p.kl.typ == tkKey) Dopisz(out, NazwaKlawisza(static_cast<std::uint8_t>(p.kl.k_Key.vkCode & 0xFFu)));
  for (const TWarunek& w : p.war) {
    Dopisz(out, NazwaTypu(w.typ));
    Dopisz(out, OpisWarunku(w));
  }
  for (const TRozkaz& r : p.rozk) {
    Dopisz(out, NazwaTypu(r.typ));
    Dopisz(out, OpisDoSzukania(r));
  }
  return out;
}

bool PolecenieZawiera(const TPolecenie& p, std::u16string_view zlozonyWzorzec) {
  // Answered before any caption is built.
  if (zlozonyWzorzec.empty()) return true;
  return TekstySzukania(p).find(zlozonyWzorzec) != std::u16string::npos;
}

std::vector<bool> FiltrujPolecenia(const TWszystkieDane& dane, std::u16string_view tekst) {
  const std::u16string wzorzec = ZlozDoSzukania(tekst);
  std::vector<bool> pokaz(dane.Pol.size(), true);
  if (wzorzec.empty()) return pokaz;
  for (std::size_t i = 0; i < dane.Pol.size(); ++i) pokaz[i] = PolecenieZawiera(dane.Pol[i], wzorzec);
  return pokaz;
}

TElement TDrzewoFiltru::DoPelnego(TElement widoczny) const {
  if (widoczny < 0 || static_cast<std::size_t>(widoczny) >= doPelnego.size()) return BrakElementu;
  return doPelnego[static_cast<std::size_t>(widoczny)];
}

TElement TDrzewoFiltru::ZPelnego(TElement pelny) const {
  if (pelny < 0 || static_cast<std::size_t>(pelny) >= zPelnego.size()) return BrakElementu;
  return zPelnego[static_cast<std::size_t>(pelny)];
}

TDrzewoFiltru FiltrujDrzewo(const TElementyDrzewa& pelne, const std::vector<bool>& pokaz) {
  TDrzewoFiltru d;
  d.zPelnego.assign(pelne.size(), BrakElementu);
  // An item with a negative pol belongs to no command and is kept; that test comes first, so the
  // flags are not indexed with it.
  const auto widoczne = [&](const TElementDrzewa& e) {
    const auto pol = static_cast<std::size_t>(e.dane.pol);
    return e.dane.pol < 0 || pol >= pokaz.size() || pokaz[pol];
  };
  for (std::size_t i = 0; i < pelne.size(); ++i) {
    const TElementDrzewa& e = pelne[i];
    if (!widoczne(e)) continue;
    TElementDrzewa kopia = e;
    // The parent's new index is read from zPelnego, so a parent has to stand before its children
    // in pelne. With items 0 and 1 (child of 0) of command 0, items 2 and 3 (child of 2) of
    // command 1, and pokaz {false, true}, item 2 becomes 0 and item 3 becomes 1 with rodzic 0;
    // doPelnego is {2, 3}.
    if (e.rodzic != BrakElementu) {
      kopia.rodzic = e.rodzic >= 0 && static_cast<std::size_t>(e.rodzic) < pelne.size()
                         ? d.zPelnego[static_cast<std::size_t>(e.rodzic)]
                         : BrakElementu;
    }
    // Taken before the push_back below, so the size is the position the copy will get.
    d.zPelnego[i] = static_cast<TElement>(d.elementy.size());
    d.doPelnego.push_back(static_cast<TElement>(i));
    d.elementy.push_back(std::move(kopia));
  }
  return d;
}

void TSzukanie::Ustaw(std::u16string_view tekst, const TWszystkieDane& dane, const TElementyDrzewa& pelne) {
  tekst_.assign(tekst);
  Odswiez(dane, pelne);
}

void TSzukanie::Odswiez(const TWszystkieDane& dane, const TElementyDrzewa& pelne) {
  pokaz_ = FiltrujPolecenia(dane, tekst_);
  widocznych_ = 0;
  for (const bool b : pokaz_) widocznych_ += b ? 1 : 0;
  drzewo_ = FiltrujDrzewo(pelne, pokaz_);
}

bool TSzukanie::Widoczne(int pol) const {
  // An index beyond the flags counts as not shown here, although FiltrujDrzewo keeps the items of
  // such a command.
  return pol >= 0 && static_cast<std::size_t>(pol) < pokaz_.size() && pokaz_[static_cast<std::size_t>(pol)];
}

std::u16string TSzukanie::TekstBrakuWynikow() const {
  // The message quotes the text as typed, not its folded form.
  if (!Aktywne() || widocznych_ > 0) return {};
  return u"Nie znaleziono polece\u0144 zawieraj\u0105cych \u201E" + tekst_ + u"\u201D.";
}
