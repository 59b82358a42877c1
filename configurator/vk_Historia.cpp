/*
 * Turns raw history records of input events into rows of Polish text, and later tells whether a
 * row still leads to the command it names. WierszeHistorii is the main path: it orders the
 * records, works out a time of day for each, and has the text functions describe the event, the
 * verdict and the reason. A finished row keeps the trigger's source, value and scan code, so that
 * CelWiersza can compare them with the current command list. The functions share no mutable state;
 * all they need comes in as arguments.
 */
#include "configurator/vk_Historia.h"

#include <algorithm>

#include "common/v_proc.h"

namespace vk {

namespace {

// Twice this value still fits in 32 bits, which the sum in CzasDniaRekordu relies on.
constexpr std::uint32_t MsDoby = 24u * 60u * 60u * 1000u;

// Fills from the right, so short numbers get leading zeros and digits beyond ile are dropped:
// Cyfry(7, 3) gives 007, Cyfry(1234, 3) gives 234.
std::u16string Cyfry(std::uint32_t v, int ile) {
  std::u16string s(static_cast<std::size_t>(ile), u'0');
  for (int i = ile - 1; i >= 0; --i, v /= 10) s[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + v % 10);
  return s;
}

std::u16string Liczba(std::int64_t v) { return FormatujLiczbe(static_cast<std::int32_t>(v)); }

// The commands as the editor numbers them, from 1.
std::u16string Nr(std::int32_t indeks) { return Liczba(static_cast<std::int64_t>(indeks) + 1); }

TTypKlawisza TypWyzwalacza(TZrodloHistorii z) {
  switch (z) {
    case TZrodloHistorii::Klawisz: return tkKey;
    case TZrodloHistorii::Mysz: return tkMouse;
    case TZrodloHistorii::Komunikat: return tkVornMsg;
    case TZrodloHistorii::Zdarzenie: return tkEvent;
    case TZrodloHistorii::Bezczynnosc: return tkUserIdle;
    case TZrodloHistorii::Interwal: return tkInterval;
    case TZrodloHistorii::Uruchomienie: break;
  }
  // A program start has no trigger type, so it gets a value that none of the cases above returns.
  return static_cast<TTypKlawisza>(255);
}

std::u16string Polaczone(const std::vector<std::u16string>& czesci) {
  std::u16string s;
  for (const auto& c : czesci) s += (s.empty() ? u"" : u", ") + c;
  return s;
}

}  // namespace

// The time wraps at midnight first, which keeps the hours within 00 to 23. For example, 3723004
// gives 01:02:03.004.
std::u16string TekstCzasu(std::uint32_t msDnia) {
  msDnia %= MsDoby;
  return Cyfry(msDnia / 3600000u, 2) + u":" + Cyfry(msDnia / 60000u % 60u, 2) + u":" + Cyfry(msDnia / 1000u % 60u, 2) +
         u"." + Cyfry(msDnia % 1000u, 3);
}

// Counts back from the present time of day by the ticks passed since the record. Whole days are
// lost, so a record from yesterday shows only its hour.
std::uint32_t CzasDniaRekordu(std::uint32_t msDniaTeraz, std::uint32_t tickTeraz, std::uint32_t tickRekordu) {
  // Unsigned arithmetic wraps as the tick does after 49 days.
  const std::uint32_t wstecz = (tickTeraz - tickRekordu) % MsDoby;
  // A day is added before subtracting so that the unsigned result can't drop below zero. At 1000
  // ms after midnight, a record 5000 ms old gives 86396000, that is 23:59:56.000 of the day
  // before.
  return (msDniaTeraz % MsDoby + MsDoby - wstecz) % MsDoby;
}

// The meaning of r.wartosc depends on the source: a key code, a mouse or event enumerator, a
// message number, or the zero-based index of a command.
std::u16string TekstZdarzenia(const TRekordHistorii& r) {
  std::u16string s;
  switch (r.zrodlo) {
    case TZrodloHistorii::Klawisz:
      s = OpisKlawisza(TKey{r.wartosc, r.scan}, true) + u" " + std::u16string(TekstyStanuKlawisza()[r.down ? 1 : 0]);
      break;
    case TZrodloHistorii::Mysz: {
      s = u"Mysz: " + TekstWyliczenia(static_cast<TKeyMouse>(r.wartosc));
      const auto m = static_cast<TKeyMouse>(r.wartosc);
      // Only these three buttons get a pressed or released suffix; for other mouse values r.down
      // is ignored.
      if (m == kmLBtn || m == kmMBtn || m == kmRBtn) s += r.down ? u" wci\u015Bni\u0119ty" : u" puszczony";
      break;
    }
    case TZrodloHistorii::Komunikat: s = u"Komunikat " + Liczba(static_cast<std::int32_t>(r.wartosc)); break;
    case TZrodloHistorii::Zdarzenie:
      s = u"Zdarzenie " + TekstWyliczenia(static_cast<TTypEventu>(r.wartosc));
      break;
    case TZrodloHistorii::Bezczynnosc:
      s = u"Bezczynno\u015B\u0107 (polecenie nr " + Nr(static_cast<std::int32_t>(r.wartosc)) + u")";
      break;
    case TZrodloHistorii::Interwal:
      s = u"Interwa\u0142 (polecenie nr " + Nr(static_cast<std::int32_t>(r.wartosc)) + u")";
      break;
    case TZrodloHistorii::Uruchomienie: s = u"Uruchomienie programu lub dokumentu"; break;
    default: s = u"?" + Liczba(static_cast<std::uint8_t>(r.zrodlo)); break;
  }
  if (r.glebokosc > 0) s += u", wygenerowany (g\u0142\u0119boko\u015B\u0107 " + Liczba(r.glebokosc) + u")";
  return s;
}

// Any other verdict leaves the text empty.
std::u16string TekstWyniku(const TRekordHistorii& r) {
  switch (r.werdykt) {
    case TWerdyktHistorii::Przepuszczony: return u"przepuszczony";
    case TWerdyktHistorii::Zablokowany: return u"zablokowany";
    default: return {};
  }
}

std::u16string TekstPowodu(const TRekordHistorii& r) {
  const std::u16string typ(NazwaTypu(TypWyzwalacza(r.zrodlo)));
  // Picks the candidates with the given outcome, in recorded order. The second bound keeps the
  // loop inside the fixed array even if liczba is larger. The pointers refer into r, so they are
  // valid only as long as it is.
  const auto kandydaci = [&](TWynikKandydata w) {
    std::vector<const TKandydatHistorii*> out;
    for (std::size_t k = 0; k < r.liczba && k < MaksKandydatowHistorii; ++k)
      if (r.kandydaci[k].wynik == w) out.push_back(&r.kandydaci[k]);
    return out;
  };
  const std::u16string wiecej = r.wiecej ? u" (i inne)" : u"";
  switch (r.powod) {
    case TPowodHistorii::Uruchomione: {
      const auto ran = kandydaci(TWynikKandydata::Uruchomiony);
      std::vector<std::u16string> nr;
      for (const auto* k : ran) nr.push_back(Nr(k->polecenie));
      return (nr.size() == 1 ? u"Polecenie nr " : u"Polecenia nr ") + Polaczone(nr) + u" (" + typ + u")" + wiecej;
    }
    case TPowodHistorii::BrakWyzwalacza: return u"\u017Badne polecenie nie ma tego wyzwalacza";
    case TPowodHistorii::Warunki: {
      const auto nie = kandydaci(TWynikKandydata::Warunek);
      std::vector<std::u16string> nr, war;
      for (const auto* k : nie) {
        nr.push_back(Nr(k->polecenie));
        // The condition's index is stored from zero and shown from one, like the command's.
        war.push_back(u"nr " + Nr(k->polecenie) + u" \u2013 warunek " + Liczba(k->warunek + 1) + u" (" +
                      std::u16string(NazwaTypu(static_cast<TTypWarunku>(k->typWarunku))) + u")");
      }
      if (nie.size() == 1)
        return u"Polecenie nr " + nr[0] + u" ma ten wyzwalacz, ale nie spe\u0142niono warunku: " + war[0] + wiecej;
      return u"Polecenia nr " + Polaczone(nr) + u" maj\u0105 ten wyzwalacz, ale nie spe\u0142niono warunku: " +
             Polaczone(war) + wiecej;
    }
    case TPowodHistorii::Blokada: return u"Blokada komputera";
    case TPowodHistorii::Przechwytywanie: return u"Przechwytywanie klawiszy";
    case TPowodHistorii::KolejkaPelna:
      return u"Pomini\u0119te: zbyt wiele uruchomie\u0144 czeka na zako\u0144czenie poprzednich";
    case TPowodHistorii::JakWcisniecie: return u"Jak przy wci\u015Bni\u0119ciu: \u017Cadne polecenie nie zadzia\u0142a\u0142o";
    default: return u"?" + Liczba(static_cast<std::uint8_t>(r.powod));
  }
}

// The records are taken by value because they are sorted in place.
std::vector<TWierszHistorii> WierszeHistorii(std::vector<TRekordHistorii> rekordy, std::uint32_t msDniaTeraz,
                                             std::uint32_t tickTeraz, std::uint64_t pokolenieTeraz) {
  // Highest number first; records with equal numbers keep the order they came in.
  std::stable_sort(rekordy.begin(), rekordy.end(),
                   [](const TRekordHistorii& a, const TRekordHistorii& b) { return a.numer > b.numer; });
  std::vector<TWierszHistorii> out;
  out.reserve(rekordy.size());
  for (const TRekordHistorii& r : rekordy) {
    TWierszHistorii w;
    w.czas = TekstCzasu(CzasDniaRekordu(msDniaTeraz, tickTeraz, r.czas));
    w.zdarzenie = TekstZdarzenia(r);
    w.wynik = TekstWyniku(r);
    w.powod = TekstPowodu(r);
    w.numer = r.numer;
    w.zrodlo = r.zrodlo;
    w.wartosc = r.wartosc;
    w.scan = r.scan;
    // A current generation of 0 turns the comparison off, so no row is then marked as earlier.
    w.wczesniejsza = pokolenieTeraz != 0 && r.pokolenie != pokolenieTeraz;
    // Only these two reasons name commands. The row leads to the first candidate whose outcome
    // fits the reason, even when its text lists several.
    if (r.powod == TPowodHistorii::Uruchomione || r.powod == TPowodHistorii::Warunki) {
      for (std::size_t k = 0; k < r.liczba && k < MaksKandydatowHistorii; ++k) {
        const bool pasuje = r.powod == TPowodHistorii::Uruchomione
                                ? r.kandydaci[k].wynik == TWynikKandydata::Uruchomiony
                                : r.kandydaci[k].wynik == TWynikKandydata::Warunek;
        if (pasuje && r.kandydaci[k].polecenie >= 0) {
          w.polecenie = r.kandydaci[k].polecenie;
          break;
        }
      }
    }
    // The numbers it names are those of a file saved over since.
    if (w.wczesniejsza && w.polecenie >= 0) w.powod += u" \u2013 wcze\u015Bniejsza konfiguracja";
    out.push_back(std::move(w));
  }
  return out;
}

// Brak means the row names no command; Zmienione means the command at that index is gone or no
// longer has the recorded trigger.
TCelWiersza CelWiersza(const TWierszHistorii& w, const TPolecenia& pol) {
  if (w.polecenie < 0) return TCelWiersza::Brak;
  // Negative indexes have already returned, so the cast is exact, and this check must come before
  // pol is indexed.
  if (static_cast<std::size_t>(w.polecenie) >= pol.size()) return TCelWiersza::Zmienione;
  const TKlawisz& kl = pol[static_cast<std::size_t>(w.polecenie)].kl;
  // The type is compared first because it decides which field of kl the switch below may compare
  // with the recorded value.
  if (kl.typ != TypWyzwalacza(w.zrodlo)) return TCelWiersza::Zmienione;
  bool ten = true;
  switch (w.zrodlo) {
    // Both the virtual key and the scan code must match, so a change of either counts as a
    // different trigger.
    case TZrodloHistorii::Klawisz: ten = kl.k_Key.vkCode == w.wartosc && kl.k_Key.ScanCode == w.scan; break;
    case TZrodloHistorii::Mysz: ten = static_cast<std::uint32_t>(kl.m_Mouse) == w.wartosc; break;
    case TZrodloHistorii::Komunikat: ten = static_cast<std::uint32_t>(kl.dm_Msg) == w.wartosc; break;
    case TZrodloHistorii::Zdarzenie: ten = static_cast<std::uint32_t>(kl.e_TypEventu) == w.wartosc; break;
    // Their value is the command's own index.
    case TZrodloHistorii::Bezczynnosc:
    case TZrodloHistorii::Interwal: ten = static_cast<std::uint32_t>(w.polecenie) == w.wartosc; break;
    case TZrodloHistorii::Uruchomienie: ten = false; break;
  }
  return ten ? TCelWiersza::Polecenie : TCelWiersza::Zmienione;
}

// Meant for rows where CelWiersza gives Zmienione, whose index is never negative; a row with -1
// would be shown as number 0.
std::u16string TekstPolecenieZmienione(const TWierszHistorii& w) {
  return u"Polecenia nr " + Nr(w.polecenie) + u" z tego wiersza ju\u017C tam nie ma: zosta\u0142o usuni\u0119te albo "
         u"przeniesione.";
}

}  // namespace vk
