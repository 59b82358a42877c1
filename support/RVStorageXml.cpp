#include "support/RVStorageXml.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "common/v_sciezka.h"
#include "support/pf_Pliki.h"
#include "xml/rvXML.h"
#include "xml/rvXML_file.h"
#include "xml/rvXML_text.h"

namespace {

// Loads the file into doc: a missing or empty file gives an empty document, an
// unreadable one throws. Answers the bytes of a file the library read only in
// part: what it could not read lives only there, so they must be kept before
// anything is written over them.
std::optional<std::string> Wczytaj(TrvXML& doc, const std::u16string& nazwaPliku) {
  std::optional<std::string> bajty = rvxml::ReadFileBytes(nazwaPliku);
  if (!bajty || bajty->empty() || doc.LoadFromBuffer(bajty->data(), bajty->size())) return std::nullopt;
  return bajty;
}

// An element's text as a read gives it: the reader drops the blanks around it.
std::u16string_view TekstElementu(const TrvXMLNode& n) {
  const std::u16string_view t = n.ValueRAW.View();
  constexpr std::u16string_view odstepy = u" \t\r\n";
  const std::size_t od = t.find_first_not_of(odstepy);
  return od == std::u16string_view::npos ? std::u16string_view() : t.substr(od, t.find_last_not_of(odstepy) + 1 - od);
}

// Whether every text of an element in tree a is found in tree b as a read looks
// it up: the first element of each name, level by level, holding the same text.
// Elements behind an earlier one of their name are never read and not compared.
bool WartosciZnalezione(const TrvXMLNode& a, const TrvXMLNode& b) {
  std::vector<std::pair<const TrvXMLNode*, const TrvXMLNode*>> doSprawdzenia{{&a, &b}};
  while (!doSprawdzenia.empty()) {
    const auto [na, nb] = doSprawdzenia.back();
    doSprawdzenia.pop_back();
    for (const TrvXMLNode* c : na->Children()) {
      if (c->NodeType != nNormal || na->NodeByName(c->Name) != c) continue;
      const TrvXMLNode* cb = nb ? nb->NodeByName(c->Name) : nullptr;
      const std::u16string_view tekst = TekstElementu(*c);
      if (!tekst.empty() && (!cb || TekstElementu(*cb) != tekst)) return false;
      if (!c->Children().empty()) doSprawdzenia.emplace_back(c, cb);
    }
  }
  return true;
}

// Writes doc to its file: Unicode, folder created first, every error swallowed.
// The file is replaced whole or not at all, so a failed write (a full disk, a
// power cut) never leaves the user's placements truncated. A file read only in
// part (uszkodzony) is first kept beside it, never over an earlier copy; when
// that fails it is not written over at all. Nor is it when the new file would
// not read back whole with every value of doc: a damaged file may leave items
// in the tree that the library cannot write back as they were read, and what
// follows them, this form's placement too, would be lost. True when the file
// was written.
bool ZapiszCicho(TrvXML& doc, const std::u16string& nazwaPliku, const std::optional<std::string>& uszkodzony) {
  if (nazwaPliku.empty()) return false;
  try {
    doc.SetUnicode(true);
    std::ostringstream bajty;
    doc.SaveToStream(bajty);
    {
      TrvXML proba;
      const std::string_view b = bajty.view();
      if (!proba.LoadFromBuffer(b.data(), b.size()) || !WartosciZnalezione(*doc.MainNode(), *proba.MainNode()) ||
          !WartosciZnalezione(*proba.MainNode(), *doc.MainNode()))
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(nazwaPliku).parent_path(), ec);
    IPliki& pliki = PlikiSystemu();
    if (uszkodzony) pliki.ZapiszNaDysk(WolnaNazwa(pliki, nazwaPliku, PrzyrostekUszkodzonego), *uszkodzony, true);
    ZapiszBezpiecznie(pliki, nazwaPliku, bajty.view());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::u16string RVZmienRozszerzenie(std::u16string_view path, std::u16string_view ext) {
  const std::size_t nazwa = path.find_last_of(u"\\/:");
  const std::size_t start = nazwa == std::u16string_view::npos ? 0 : nazwa + 1;
  const std::size_t kropka = path.rfind(u'.');
  std::u16string out(path.substr(0, kropka != std::u16string_view::npos && kropka >= start ? kropka : path.size()));
  out += ext;
  return out;
}

std::u16string RVAutoNazwaPliku() {
  const std::u16string exe = SciezkaProgramu();
  return exe.empty() ? std::u16string() : RVZmienRozszerzenie(exe, u".xml");
}

// ---------------------------------------------------------------------------
// TRVDokumentXml

TRVDokumentXml::TRVDokumentXml(const bool& wspolny) : FWspolny(wspolny), FNazwaPliku(RVAutoNazwaPliku()) {}

TRVDokumentXml::~TRVDokumentXml() {
  if (FDolaczony) TRVStorageXml_WspolnyXML::Instancja().DecRef(FWspolnyXML_JestemGlowny);
}

void TRVDokumentXml::SetAutoNazwaPliku(bool v) {
  FAutoNazwaPliku = v;
  if (v) FNazwaPliku = RVAutoNazwaPliku();
}

void TRVDokumentXml::SetNazwaPliku(std::u16string_view v) {
  if (!FAutoNazwaPliku) FNazwaPliku = v;
}

void TRVDokumentXml::UstalNazwy() {
  if (FAutoNazwaPliku) FNazwaPliku = RVAutoNazwaPliku();
}

TrvXMLNode* TRVDokumentXml::Otworz(std::u16string_view sekcja) {
  if (sekcja.empty()) return nullptr;  // nowhere to keep anything
  if (FWspolny) {
    TRVStorageXml_WspolnyXML& w = TRVStorageXml_WspolnyXML::Instancja();
    // Attached once for the storage's life; again when a release freed the document.
    if (!FDolaczony || !w.FXml) {
      if (w.IncRef(FNazwaPliku, true)) FWspolnyXML_JestemGlowny = true;
      FDolaczony = true;
    }
    FXml = w.FXml.get();
  } else {
    auto doc = std::make_unique<TrvXML>();
    // An unreadable file throws, so a write never replaces a file it could not read.
    FUszkodzony.reset();
    if (!FNazwaPliku.empty()) FUszkodzony = Wczytaj(*doc, FNazwaPliku);
    FPrywatny = std::move(doc);
    FXml = FPrywatny.get();
  }
  return FXml->NodeByName(sekcja, true);
}

void TRVDokumentXml::Zamknij(std::u16string_view sekcja, bool poZapisie, bool zapiszPlik) {
  if (FPrywatny) {
    if (zapiszPlik) ZapiszCicho(*FPrywatny, FNazwaPliku, FUszkodzony);
    FPrywatny.reset();
    FUszkodzony.reset();
  } else if (FXml && poZapisie) {
    TRVStorageXml_WspolnyXML& w = TRVStorageXml_WspolnyXML::Instancja();
    w.OznaczSekcje(sekcja);
    w.ZapiszDoPliku();
  }
  FXml = nullptr;
}

// ---------------------------------------------------------------------------
// TRVStorageXml

// The base keeps a reference to FDokumentXml, which it first uses at a read or
// write, long after this constructor.
TRVStorageXml::TRVStorageXml(IRVForma* forma) : TRVStorage(forma, FDokumentXml) {}

void TRVStorageXml::ZapiszWszystko(TSaveReadItemSet aSave) { ZapiszWszystkoWspolne(aSave, !WspolnyXML); }

void TRVStorageXml::CzytajZmienneZ(TrvXML& dokument, TrvXMLNode& userData) {
  if (OnCzytajZmienne) OnCzytajZmienne(*this, dokument, userData);
}

void TRVStorageXml::ZapiszZmienneDo(TrvXML& dokument, TrvXMLNode& userData) {
  if (OnZapiszZmienne) OnZapiszZmienne(*this, dokument, userData);
}

// ---------------------------------------------------------------------------
// TRVStorageXml_WspolnyXML

TRVStorageXml_WspolnyXML& TRVStorageXml_WspolnyXML::Instancja() {
  static TRVStorageXml_WspolnyXML s;
  return s;
}

void TRVStorageXml_WspolnyXML::Init() {
  FXml.reset();
  FIleRef = 0;
  FNazwaPliku.clear();
  FSekcje.clear();
}

bool TRVStorageXml_WspolnyXML::IncRef(const std::u16string& nazwaPliku, bool czytajZPliku) {
  const bool glowny = FIleRef == 0;
  if (glowny) FNazwaPliku = nazwaPliku;
  if (!FXml) {
    FXml = std::make_unique<TrvXML>();
    if (czytajZPliku && !FNazwaPliku.empty()) {
      try {
        FXml->LoadFromFile(FNazwaPliku);
      } catch (...) {
        // Unreadable now: start empty. The file is read again before it is written.
        FXml = std::make_unique<TrvXML>();
      }
    }
  }
  ++FIleRef;
  return glowny;
}

void TRVStorageXml_WspolnyXML::DecRef(bool wywolujeGlowny) {
  if (FIleRef > 0) --FIleRef;
  if (FIleRef > 0 && !wywolujeGlowny) return;
  FIleRef = 0;
  if (FXml) {
    ZapiszDoPliku();
    Zwolnij();
  }
}

void TRVStorageXml_WspolnyXML::ZapiszDoPliku() {
  if (!FXml || FNazwaPliku.empty() || FSekcje.empty()) return;
  try {
    // The file as it is now: sections other storages wrote since it was loaded stay.
    TrvXML plik;
    const std::optional<std::string> uszkodzony = Wczytaj(plik, FNazwaPliku);
    TrvXMLNode& glowny = *plik.MainNode();
    const TrvXMLNode& wspolny = *FXml->MainNode();
    for (const std::u16string& sekcja : FSekcje) {
      const TrvXMLNode* zrodlo = wspolny.NodeByName(sekcja);
      if (!zrodlo) continue;
      int miejsce = -1;
      for (int i = glowny.Count() - 1; i >= 0; --i) {
        const TrvXMLNode* n = glowny.NodeByIndex(i);
        if (n->NodeType == nNormal && rvxml::SameTextFull(n->Name, sekcja)) {
          glowny.Delete(i);
          miejsce = i;
        }
      }
      auto kopia = std::make_unique<TrvXMLNode>();
      kopia->Assign(*zrodlo);
      if (miejsce >= 0)
        glowny.Insert(miejsce, std::move(kopia));
      else
        glowny.Add(std::move(kopia));
    }
    // Written: the file holds these sections now. Writing them again (at the
    // release, say) would only put the file once more through a load and a
    // write, which may reshape other forms' damaged sections further.
    if (ZapiszCicho(plik, FNazwaPliku, uszkodzony)) FSekcje.clear();
  } catch (...) {
    // Unreadable file: leave it as it is rather than lose what it holds.
  }
}

void TRVStorageXml_WspolnyXML::Zwolnij() {
  FXml.reset();
  FSekcje.clear();
}

void TRVStorageXml_WspolnyXML::OznaczSekcje(std::u16string_view sekcja) {
  for (const std::u16string& s : FSekcje)
    if (rvxml::SameTextFull(s, sekcja)) return;
  FSekcje.emplace_back(sekcja);
}
