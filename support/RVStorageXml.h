// Form-state storage in an XML file: one section element per form under the
// document's main node, with "FormPos", "Comp" and "UserData" under it.
//
// A private storage (WspolnyXML false) loads the file for every read and write and
// writes it back after each write, so the other sections stay as they are.
//
// A shared storage (WspolnyXML true) works on the one shared document
// (TRVStorageXml_WspolnyXML), attached at its first read or write and released
// by its destructor. The shared document reaches the file:
//   - at the end of every write of a shared storage, i.e. when its form closes;
//   - when the main user (the first to attach) or the last user releases it.
// Each time the file is loaded afresh and only the sections written through the
// shared document since it last reached the file replace their old copies;
// sections that private storages (the dialogs) wrote meanwhile are kept.
// Zwolnij at program end frees without writing.
// Every error while writing is swallowed; a file that exists but cannot be read
// is not overwritten. A file the document library reads only in part is kept
// beside it (its name with ".uszkodzony", then ".2", ".3" ... after that) before
// it is first written over, and is not written over when that copy fails. Nor
// is any file written over with one that would not read back whole with every
// element text the document holds (a damaged file may hold items the library
// cannot write back as it read them).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/RVStorage.h"

class TrvXML;
class TrvXMLNode;

// The form's own values under "UserData".
using TOnDataSaveCzytZap = std::function<void(TRVStorage& sender, TrvXML& xml, TrvXMLNode& userData)>;

// The XML file as a storage's document source: a private document loaded for
// each use, or the shared one (see the top of this file).
class TRVDokumentXml final : public IRVDokument {
 public:
  // wspolny: the owner's choice, read at every open.
  explicit TRVDokumentXml(const bool& wspolny);
  ~TRVDokumentXml() override;
  TRVDokumentXml(const TRVDokumentXml&) = delete;
  TRVDokumentXml& operator=(const TRVDokumentXml&) = delete;

  bool AutoNazwaPliku() const { return FAutoNazwaPliku; }
  void SetAutoNazwaPliku(bool v);
  const std::u16string& NazwaPliku() const { return FNazwaPliku; }
  void SetNazwaPliku(std::u16string_view v);

  void UstalNazwy() override;
  TrvXMLNode* Otworz(std::u16string_view sekcja) override;
  void Zamknij(std::u16string_view sekcja, bool poZapisie, bool zapiszPlik) override;
  TrvXML* Dokument() const override { return FXml; }

 private:
  const bool& FWspolny;
  bool FAutoNazwaPliku = true;
  std::u16string FNazwaPliku;
  bool FWspolnyXML_JestemGlowny = false;
  bool FDolaczony = false;            // attached to the shared document
  std::unique_ptr<TrvXML> FPrywatny;  // the document of the current private use
  std::optional<std::string> FUszkodzony;  // its file's bytes when read only in part
  TrvXML* FXml = nullptr;             // the document in use
};

class TRVStorageXml : public TRVStorage {
 public:
  explicit TRVStorageXml(IRVForma* forma);

  // Set before the first read or write.
  bool WspolnyXML = false;
  TOnDataSaveCzytZap OnCzytajZmienne, OnZapiszZmienne;

  // True: the executable's path with ".xml", worked out again before every use.
  bool AutoNazwaPliku() const { return FDokumentXml.AutoNazwaPliku(); }
  void SetAutoNazwaPliku(bool v) { FDokumentXml.SetAutoNazwaPliku(v); }
  const std::u16string& NazwaPliku() const { return FDokumentXml.NazwaPliku(); }
  // Ignored while AutoNazwaPliku is true.
  void SetNazwaPliku(std::u16string_view v) { FDokumentXml.SetNazwaPliku(v); }

  void ZapiszWszystko(TSaveReadItemSet aSave) override;

 protected:
  void CzytajZmienneZ(TrvXML& dokument, TrvXMLNode& userData) override;
  void ZapiszZmienneDo(TrvXML& dokument, TrvXMLNode& userData) override;

 private:
  TRVDokumentXml FDokumentXml{WspolnyXML};
};

// path with its extension (after the last dot of the last name) replaced by ext,
// or ext appended when the name has none.
std::u16string RVZmienRozszerzenie(std::u16string_view path, std::u16string_view ext);
// The executable's path with ".xml".
std::u16string RVAutoNazwaPliku();

// The one shared document.
class TRVStorageXml_WspolnyXML {
 public:
  static TRVStorageXml_WspolnyXML& Instancja();

  std::unique_ptr<TrvXML> FXml;
  int FIleRef = 0;
  std::u16string FNazwaPliku;

  // Clears everything (program start).
  void Init();
  // Attaches one user; true when it is the first (the main user). The document is
  // created, and loaded from the file when czytajZPliku, at the first need.
  bool IncRef(const std::u16string& nazwaPliku, bool czytajZPliku);
  // Detaches one user; the main user or the last one writes and frees the document.
  void DecRef(bool wywolujeGlowny);
  // Writes the sections written through the shared document since the last
  // write into the file (see the top of this file); errors are swallowed.
  void ZapiszDoPliku();
  // Frees the document without writing (program end).
  void Zwolnij();
  // Marks a section as written through the shared document.
  void OznaczSekcje(std::u16string_view sekcja);

 private:
  std::vector<std::u16string> FSekcje;
};
