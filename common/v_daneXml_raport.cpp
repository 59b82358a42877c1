/*
 * Reads the configuration from bytes, then judges from the parser's stop line and the end tags
 * left in the tree whether the file was whole.
 */
#include "common/v_daneXml_raport.h"

#include <algorithm>

#include "common/v_daneXml_tekst.h"
#include "xml/rvXML.h"

TRaportOdczytu CzytajDaneZBajtow(std::string_view bajty, TWszystkieDane& dane) {
  TrvXML xml;
  const bool wczytany = WczytajDokumentDanych(xml, bajty, dane);

  TRaportOdczytu r;
  // Counted in dane, as the streamed read takes each command out of xml.
  r.polecen = dane.Pol.size();
  const TrvXMLNode& glowny = *xml.MainNode();
  const TrvXMLNode* pol = glowny.NodeByName(u"Polecenia");
  const TrvXMLNode* konf = glowny.NodeByName(u"Konfiguracja");
  if (!wczytany && xml.LoadStopLine > 0) {
    r.uszkodzenie = TUszkodzenie::Blad;
    r.linia = xml.LoadStopLine;
  } else if (pol == nullptr && konf == nullptr) {
    r.uszkodzenie = TUszkodzenie::BrakKonfiguracji;
  } else if (pol != nullptr ? !pol->HasEndTag : !konf->HasEndTag) {
    r.uszkodzenie = TUszkodzenie::Koniec;
    r.linia = 1 + static_cast<std::size_t>(std::count(bajty.begin(), bajty.end(), '\n'));
  }
  return r;
}
