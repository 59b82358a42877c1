// The configuration file's document as text and as any file: commands shared
// through the clipboard, exported to a file or imported from another vorn.dat.
// The layout is exactly that of vorn.dat (v_daneXml.h).
#pragma once

#include <string>
#include <string_view>

#include "common/v_def.h"

class TrvXML;

// The document of vorn.dat for dane, built into an empty xml (v_daneXml.cpp).
void ZapiszDokumentDanych(const TWszystkieDane& dane, TrvXML& xml);
// dane from a parsed document, as CzytajPlikDanych takes it: missing fields
// take their defaults (v_daneXml.cpp).
void CzytajDokumentDanych(const TrvXML& xml, TWszystkieDane& dane);
// Loads the bytes of a configuration file into xml and reads dane from them as
// CzytajDokumentDanych reads the whole document; the commands are read as each
// one ends and dropped from xml, so that it never holds more than one of them.
// Answers what the load answered (v_daneXml.cpp).
bool WczytajDokumentDanych(TrvXML& xml, std::string_view bajty, TWszystkieDane& dane);

// vorn.dat's document as UTF-16 text (no byte-order mark, no declaration).
std::u16string DaneDoTekstu(const TWszystkieDane& dane);

// Reads text written by DaneDoTekstu or a vorn.dat's content turned into text.
// Only a complete document counts: text that does not parse, has no
// "Polecenia", or ends before that element's end tag gives false and leaves
// dane as it was.
bool DaneZTekstu(std::u16string_view tekst, TWszystkieDane& dane);

// Writes the document to a file of any name in vorn.dat's 8-bit encoding.
// Errors throw (std::system_error).
void ZapiszDaneDoPliku(const TWszystkieDane& dane, const std::u16string& sciezka);

// Reads a file of any name under the rule of DaneZTekstu: false for a missing
// file or one that is not such a document, dane unchanged. Errors of the file
// system other than a missing file throw (std::system_error).
bool CzytajDaneZPliku(const std::u16string& sciezka, TWszystkieDane& dane);
