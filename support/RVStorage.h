// Form-state storage: a form's position, size, window state, the global scale of
// all forms, chosen component properties and free values, kept between runs.
//
// TRVStorage holds the logic and reaches its form only through IRVForma, so it
// runs the same against a real window (RVStorage_win.h) and a test double. Where
// the sections live is a document source (IRVDokument) the storage is given;
// TRVStorageXml (RVStorageXml.h) gives it an XML file. A form carries one storage and
// calls two moments of it:
//   PrzyPokazaniu()  before the form is shown (reads once, or at every show when
//                    TylkoPierwszeShow is false);
//   PrzyZamykaniu()  once the form has decided to close (writes).
// Neither throws: a storage never stops a form from showing or closing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/RVStorageWlasciwosci.h"

class TrvXML;
class TrvXMLNode;

// "FormPos/State" ordinals.
enum TRVStanOkna : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TRVProstokat {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TRVProstokat&, const TRVProstokat&) = default;
};

// The form as a storage sees it. Coordinates are screen pixels of the outer frame.
class IRVForma {
 public:
  virtual ~IRVForma() = default;
  // The form's component name: the section of a storage with AutoSekcja.
  virtual std::u16string Nazwa() const = 0;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetLeft(int v) = 0;
  virtual void SetTop(int v) = 0;
  virtual void SetWidth(int v) = 0;
  virtual void SetHeight(int v) = 0;
  virtual int StanOkna() const = 0;  // TRVStanOkna
  // May throw or refuse; a failure here is ignored by the storage.
  virtual void UstawStanOkna(int stan) = 0;
  // The normal-state rectangle of the placement: where a maximised or minimised
  // form returns to.
  virtual TRVProstokat ProstokatNormalny() const = 0;
  virtual void UstawProstokatNormalny(const TRVProstokat& r) = 0;
  // A border the user can drag (ordinary or tool-window).
  virtual bool RamkaSkalowalna() const = 0;
  // Bounding box of all monitors.
  virtual TRVProstokat Pulpit() const = 0;
  // Multiply the form's layout by mnoznik / dzielnik.
  virtual void Skaluj(int mnoznik, int dzielnik) = 0;
};

// A storage's document source. A read or a write opens it once, works in the
// section it gives and closes it again, also when the work throws.
class IRVDokument {
 public:
  virtual ~IRVDokument() = default;
  // Works out automatic names again; called before every open.
  virtual void UstalNazwy() {}
  // The section element (created when missing) of the document in use, or
  // nullptr when there is nowhere to keep anything. May throw.
  virtual TrvXMLNode* Otworz(std::u16string_view sekcja) = 0;
  // Ends the use. poZapisie: the use was a write; zapiszPlik: the write asks
  // for the document to reach its file now.
  virtual void Zamknij(std::u16string_view sekcja, bool poZapisie, bool zapiszPlik) = 0;
  // The document in use between Otworz and Zamknij, else nullptr.
  virtual TrvXML* Dokument() const = 0;
};

using TOnDataSaveWszProc = std::function<void(class TRVStorage& sender)>;
using TRVNotifyEvent = std::function<void(class TRVStorage& sender)>;

// TSaveReadItemSet is a bit set of TSaveReadItem.
enum TSaveReadItem : unsigned { sriKomponenty = 1u, sriZmienne = 2u };
using TSaveReadItemSet = unsigned;
constexpr TSaveReadItemSet sriWszystko = sriKomponenty | sriZmienne;

class TRVStorage {
 public:
  // forma may be nullptr: such a storage keeps only properties and free values.
  // The form and the document source must outlive the storage; neither is
  // used before the first read or write.
  TRVStorage(IRVForma* forma, IRVDokument& dokument);
  virtual ~TRVStorage();
  TRVStorage(const TRVStorage&) = delete;
  TRVStorage& operator=(const TRVStorage&) = delete;

  bool Aktywny = true;  // read on show and write on close only when true
  bool PrzesunOknoJesliZaEkranem = false;  // bring back a form lying wholly off the desktop
  bool TylkoPierwszeShow = true;
  bool ZachowajPozFormy = true;    // position and window state
  bool ZachowajSizeFormy = true;   // width and height (a sizeable form keeps them anyway)
  bool ZachowajSkaleFormy = true;  // keep or apply the global scale
  bool MainDataStorage = false;    // this storage reads the global scale from its section
  bool DoAlwaysOnZmianaSkali = true;
  // "component.property" entries to keep; each must be registered in Komponenty.
  std::vector<std::u16string> Wlasciwosci;
  TRVWlasciwosciKomponentow Komponenty;

  TOnDataSaveWszProc BeforeCzytajWsz, AfterCzytajWsz, BeforeZapiszWsz, AfterZapiszWsz;
  // After the form's scale changed: lay the form out again.
  TRVNotifyEvent AfterZmianaSkali;

  bool AutoSekcja() const { return FAutoSekcja; }
  void SetAutoSekcja(bool v);  // true takes the form's name at once
  // The form's name while AutoSekcja is true.
  std::u16string Sekcja() const;
  void SetSekcja(std::u16string_view v);  // ignored while AutoSekcja is true

  // The global scale in percent; setting it works only on the main data storage.
  int SkalaFormy() const;
  void SetSkalaFormy(int v);

  // The moments of the form (see the top of this file). Errors are swallowed.
  void PrzyPokazaniu();
  void PrzyZamykaniu();

  // May throw what the document side throws (file errors while loading).
  void CzytajWszystko(TSaveReadItemSet aRead);
  virtual void ZapiszWszystko(TSaveReadItemSet aSave);
  void CzytajKomponenty() { CzytajWszystko(sriKomponenty); }
  void ZapiszKomponenty() { ZapiszWszystko(sriKomponenty); }
  void CzytajZmienne() { CzytajWszystko(sriZmienne); }
  void ZapiszZmienne() { ZapiszWszystko(sriZmienne); }

 protected:
  // Which group element an open is for: "UserData", "Comp" or "FormPos".
  enum TTypDanychZap { tzUserData, tzKomponenty, tzFormPoz };

  // The form's own values under "UserData", in the document of the current use.
  virtual void CzytajZmienneZ(TrvXML& /*dokument*/, TrvXMLNode& /*userData*/) {}
  virtual void ZapiszZmienneDo(TrvXML& /*dokument*/, TrvXMLNode& /*userData*/) {}

  // The common write; zapiszPlikNaKoniec asks the document side to write its file.
  void ZapiszWszystkoWspolne(TSaveReadItemSet aSave, bool zapiszPlikNaKoniec);

 private:
  friend class TGlobalnaSkalaFormy;
  void CzytajPozycje(const TrvXMLNode& formPos);
  void ZapiszPozycje(TrvXMLNode& formPos) const;
  void CzytajWlasciwosci(TrvXMLNode& comp);
  void ZapiszWlasciwosci(TrvXMLNode& comp) const;

  IRVForma* FForma;
  IRVDokument& FDokument;
  bool FAutoSekcja = true;
  std::u16string FSekcja;
  bool FPokazana = false;
};

// The scale shared by all forms, in percent (50..400, 100 at start). Forms are
// known through the storages they carry, in the order their first storage was
// created.
class TGlobalnaSkalaFormy {
 public:
  static TGlobalnaSkalaFormy& Instancja();

  int Skala() const { return FSkala; }
  // Clamps to 50..400; then every form, from the last to the first, is scaled by
  // 100/old and by new/100, and each storage on it fires AfterZmianaSkali.
  void SetSkala(int v);
  // Scales one form by the current scale and fires its storages' AfterZmianaSkali.
  void SkalujOkno(IRVForma& forma);
  // Back to 100 % (program start).
  void Init();

 private:
  friend class TRVStorage;
  void Zarejestruj(TRVStorage* s);
  void Wyrejestruj(TRVStorage* s);
  void PowiadomForme(IRVForma& forma);

  int FSkala = 100;
  int FSkalaOld = 100;
  std::vector<TRVStorage*> FMagazyny;
};
