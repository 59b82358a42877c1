/*
 * Works out what one row of the command tree shows, without painting anything. The tree item gives
 * a level and indices into the data; the matching record supplies the kind name and caption, and
 * the level and highlight then choose colours and fonts. Each index is checked before use, and one
 * out of range gives nullopt instead of a row.
 */
#include "configurator/vk_Wiersz.h"

#include <cstddef>

#include "common/v_proc.h"
#include "configurator/vk_MainForm.h"

namespace {

template <class T>
bool WZakresie(const std::vector<T>& v, std::int32_t i) {
  // The sign is tested first, as a negative index would become a huge number in the cast.
  return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

}  // namespace

std::optional<TWiersz> WierszDrzewa(const TMainForm& m, TElement e, bool zaznaczony) {
  if (e < 0 || static_cast<std::size_t>(e) >= m.Elementy().size()) return std::nullopt;
  const TDaneNode& d = m.Elementy()[static_cast<std::size_t>(e)].dane;
  const TPolecenia& pol = m.Dane().Pol;
  if (!WZakresie(pol, d.pol)) return std::nullopt;
  const TPolecenie& p = pol[static_cast<std::size_t>(d.pol)];
  const bool wyroznij = zaznaczony || e == m.BiezNode().node;
  TWiersz w;
  TPoziom poziom = TPoziom::Polecenie;
  switch (d.level) {
    case 0:
      // A comment exists just at command level; conditions and actions leave the flag false.
      w.komentarz = p.kl.typ == tkKoment;
      w.rodzaj.tekst = NazwaTypu(p.kl.typ);
      w.opis.tekst = OpisPolecenia(p.kl);
      break;
    case 1:
      if (!WZakresie(p.war, d.war)) return std::nullopt;
      poziom = TPoziom::Warunek;
      w.rodzaj.tekst = NazwaTypu(p.war[static_cast<std::size_t>(d.war)].typ);
      w.opis.tekst = OpisWarunku(p.war[static_cast<std::size_t>(d.war)]);
      break;
    // Any level other than 0 and 1 is read as an action.
    default:
      if (!WZakresie(p.rozk, d.rozk)) return std::nullopt;
      poziom = TPoziom::Rozkaz;
      w.rodzaj.tekst = NazwaTypu(p.rozk[static_cast<std::size_t>(d.rozk)].typ);
      w.opis.tekst = OpisRozkazu(p.rozk[static_cast<std::size_t>(d.rozk)]);
      break;
  }
  if (w.komentarz) {
    // The comment's own text is the row; its kind name is not shown.
    w.tlo = wyroznij ? TTloWiersza::Wyroznienie : TTloWiersza::Gradient;
    w.rodzaj = {std::move(w.opis.tekst), wyroznij ? kKolorBialy : kKolorCzarny, TCzcionkaWiersza::Gruba};
    // A moved-from string has unspecified content, so the caption is reset to be empty.
    w.opis = {};
    return w;
  }
  w.tlo = wyroznij ? TTloWiersza::Wyroznienie : TTloWiersza::Okno;
  w.rodzaj.kolor = wyroznij ? kKolorBialy : KolorPoziomu(poziom);
  w.rodzaj.czcionka = d.level == 0 ? TCzcionkaWiersza::Gruba : TCzcionkaWiersza::Zwykla;
  // Comments have returned above, so they carry no warning mark.
  w.ostrzezenie = !m.Ostrzezenia().Elementu(d).empty();
  // The caption "abc" becomes "[abc]"; an empty one still shows "[]".
  w.opis.tekst = u"[" + w.opis.tekst + u"]";
  w.opis.kolor = kKolorOpisu;
  w.opis.czcionka = TCzcionkaWiersza::Mala;
  return w;
}
