/*
 * Moves commands between configurations by way of a second, temporary document. Copy and export
 * put one command into an otherwise default document and write that out; paste and import read a
 * whole document and take only its Pol. The target is touched in Wstaw alone, after reading has
 * succeeded, which is why an error leaves it unchanged.
 */
#include "configurator/vk_Schowek.h"

#include <cstddef>
#include <exception>
#include <iterator>
#include <utility>

#include "common/v_daneXml_tekst.h"
#include "xml/rvXML_text.h"

namespace {

bool JestPoleceniem(const TWszystkieDane& dane, int pol) {
  return pol >= 0 && static_cast<std::size_t>(pol) < dane.Pol.size();
}

TWynikWstawienia Wstaw(TWszystkieDane& dane, int po, TPolecenia nowe) {
  // With 5 commands, po = 2 puts the new ones at index 3, while po = -1 or 5 puts them at the end,
  // index 5.
  const std::size_t gdzie = JestPoleceniem(dane, po) ? static_cast<std::size_t>(po) + 1 : dane.Pol.size();
  TWynikWstawienia w;
  w.ok = true;
  w.pierwszy = static_cast<std::int32_t>(gdzie);
  w.liczba = static_cast<std::int32_t>(nowe.size());
  dane.Pol.insert(dane.Pol.begin() + static_cast<std::ptrdiff_t>(gdzie), std::make_move_iterator(nowe.begin()),
                  std::make_move_iterator(nowe.end()));
  return w;
}

TWynikWstawienia Blad(std::u16string tekst) {
  TWynikWstawienia w;
  w.blad = std::move(tekst);
  return w;
}

std::u16string ZPowodem(std::u16string_view tekst, const std::exception& e) {
  // what() gives narrow text, so it is decoded before it joins the UTF-16 message.
  return std::u16string(tekst) + u"\n" + rvxml::DecodeAnsi(e.what());
}

}  // namespace

std::u16string KopiujPolecenie(const TWszystkieDane& dane, int pol) {
  if (!JestPoleceniem(dane, pol)) return {};
  TWszystkieDane jedno;
  jedno.Pol.push_back(dane.Pol[static_cast<std::size_t>(pol)]);
  return DaneDoTekstu(jedno);
}

TWynikWstawienia WklejPolecenia(TWszystkieDane& dane, int biezacy, std::u16string_view tekst) {
  TWszystkieDane obce;
  if (!DaneZTekstu(tekst, obce) || obce.Pol.empty()) return Blad(std::u16string(TekstSchowekBezPolecen));
  return Wstaw(dane, biezacy, std::move(obce.Pol));
}

TWynikWstawienia ImportujPolecenia(TWszystkieDane& dane, const std::u16string& sciezka) {
  TWszystkieDane obce;
  try {
    if (!CzytajDaneZPliku(sciezka, obce) || obce.Pol.empty()) return Blad(std::u16string(TekstPlikBezPolecen));
  } catch (const std::exception& e) {
    return Blad(ZPowodem(TekstBladOdczytu, e));
  }
  // -1 is no command's index, so Wstaw appends.
  return Wstaw(dane, -1, std::move(obce.Pol));
}

std::u16string EksportujPolecenie(const TWszystkieDane& dane, int pol, const std::u16string& sciezka) {
  if (!JestPoleceniem(dane, pol)) return std::u16string(TekstBladEksportu);
  TWszystkieDane jedno;
  jedno.Pol.push_back(dane.Pol[static_cast<std::size_t>(pol)]);
  try {
    ZapiszDaneDoPliku(jedno, sciezka);
  } catch (const std::exception& e) {
    return ZPowodem(TekstBladEksportu, e);
  }
  return {};
}
