#include "common/v_daneXml_tekst.h"

#include "xml/rvXML.h"

namespace {

// A document of the configuration file: it parsed to its end and has the
// commands element (with or without commands in it) closed by its end tag. The
// parser closes what the input leaves open, so without the end tag a text cut
// off inside a command would give that command half read.
bool JestDokumentemDanych(bool wczytany, const TrvXML& xml) {
  if (!wczytany) return false;
  const TrvXMLNode* pol = static_cast<const TrvXMLNode*>(xml.MainNode())->NodeByName(u"Polecenia");
  return pol != nullptr && pol->HasEndTag;
}

}  // namespace

std::u16string DaneDoTekstu(const TWszystkieDane& dane) {
  TrvXML xml;
  ZapiszDokumentDanych(dane, xml);
  xml.SetUnicode(true);
  return xml.SaveToString(true);
}

bool DaneZTekstu(std::u16string_view tekst, TWszystkieDane& dane) {
  TrvXML xml;
  if (!JestDokumentemDanych(xml.LoadFromString(tekst, true), xml)) return false;
  CzytajDokumentDanych(xml, dane);
  return true;
}

void ZapiszDaneDoPliku(const TWszystkieDane& dane, const std::u16string& sciezka) {
  TrvXML xml;
  ZapiszDokumentDanych(dane, xml);
  xml.SetUnicode(false);
  xml.SaveToFile(sciezka);
}

bool CzytajDaneZPliku(const std::u16string& sciezka, TWszystkieDane& dane) {
  TrvXML xml;
  if (!JestDokumentemDanych(xml.LoadFromFile(sciezka), xml)) return false;
  CzytajDokumentDanych(xml, dane);
  return true;
}
