/*
 * Moves a form's placement, chosen properties and free values between the form and one named
 * section of a document. A read or write fires its Before event, refreshes the names, opens the
 * section, works on the FormPos, Comp and UserData elements, closes the section and fires its
 * After event. The scale belongs to a single shared object, which reaches the forms through the
 * storages; these register in their constructor and leave in their destructor.
 */
#include "support/RVStorage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "xml/rvXML.h"

namespace {

// A decimal element under parent with the current value as the default, so a
// missing or malformed element changes nothing.
int CzytajLiczbe(const TrvXMLNode& parent, std::u16string_view nazwa, int biezaca) {
  return static_cast<int>(parent.NodeValueDf(nazwa, biezaca));
}

// Ends one use of the document also when reading or writing throws.
template <class F>
struct TNaKoniec {
  F f;
  bool aktywny = true;
  ~TNaKoniec() {
    if (aktywny) f();
  }
};
template <class F>
TNaKoniec(F) -> TNaKoniec<F>;

// Splits at the first dot: "Edit1.Font.Size" gives "Edit1" and "Font.Size", while "Edit1", ".Size"
// and "Edit1." are refused. The results are views into wpis and live no longer than its text.
bool RozdzielWpis(std::u16string_view wpis, std::u16string_view& komp, std::u16string_view& wl) {
  const std::size_t kropka = wpis.find(u'.');
  if (kropka == std::u16string_view::npos || kropka == 0 || kropka + 1 == wpis.size()) return false;
  komp = wpis.substr(0, kropka);
  wl = wpis.substr(kropka + 1);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// TRVStorage

TRVStorage::TRVStorage(IRVForma* forma, IRVDokument& dokument) : FForma(forma), FDokument(dokument) {
  TGlobalnaSkalaFormy::Instancja().Zarejestruj(this);
}

TRVStorage::~TRVStorage() { TGlobalnaSkalaFormy::Instancja().Wyrejestruj(this); }

void TRVStorage::SetAutoSekcja(bool v) {
  // Only a change from true to false copies the form's name, so a repeated false does not
  // overwrite a section set by hand.
  if (!v && FAutoSekcja && FForma) FSekcja = FForma->Nazwa();
  FAutoSekcja = v;
}

std::u16string TRVStorage::Sekcja() const {
  if (FAutoSekcja) return FForma ? FForma->Nazwa() : std::u16string();
  return FSekcja;
}

void TRVStorage::SetSekcja(std::u16string_view v) {
  if (!FAutoSekcja) FSekcja = v;
}

int TRVStorage::SkalaFormy() const { return TGlobalnaSkalaFormy::Instancja().Skala(); }

void TRVStorage::SetSkalaFormy(int v) {
  if (MainDataStorage) TGlobalnaSkalaFormy::Instancja().SetSkala(v);
}

void TRVStorage::PrzyPokazaniu() {
  if (!Aktywny || (TylkoPierwszeShow && FPokazana)) return;
  // Set before the read, so with TylkoPierwszeShow a failed read is not tried again at the next
  // show.
  FPokazana = true;
  try {
    CzytajWszystko(sriWszystko);
  } catch (...) {
    // An unreadable file leaves the form as it was designed.
  }
}

void TRVStorage::PrzyZamykaniu() {
  if (!Aktywny) return;
  try {
    // A virtual call, so a derived class that overrides ZapiszWszystko also decides how closing
    // writes.
    ZapiszWszystko(sriWszystko);
  } catch (...) {
    // Closing never fails because of the storage.
  }
}

void TRVStorage::CzytajWszystko(TSaveReadItemSet aRead) {
  if (BeforeCzytajWsz) BeforeCzytajWsz(*this);
  FDokument.UstalNazwy();
  const std::u16string nazwa = Sekcja();
  TrvXMLNode* sekcja = FDokument.Otworz(nazwa);
  {
    // Set up before the null check, so every Otworz that returns is matched by a Zamknij, even
    // when it gave no section.
    TNaKoniec zamknij{[&] { FDokument.Zamknij(nazwa, false, false); }};
    if (sekcja) {
      if (aRead & sriKomponenty) {
        if (FForma && (ZachowajPozFormy || ZachowajSizeFormy || ZachowajSkaleFormy)) {
          // An empty element stands in for a missing FormPos: the numbers fall back to the current
          // ones, but the scale and the off-desktop check still run.
          static const TrvXMLNode brak;
          const TrvXMLNode* formPos = static_cast<const TrvXMLNode*>(sekcja)->NodeByName(u"FormPos");
          CzytajPozycje(formPos ? *formPos : brak);
        }
        // With false a missing group is not created, so reading adds no Comp element; UserData
        // below is created because its reader needs a reference.
        if (TrvXMLNode* comp = sekcja->NodeByName(u"Comp", false)) CzytajWlasciwosci(*comp);
      }
      if (aRead & sriZmienne) CzytajZmienneZ(*FDokument.Dokument(), *sekcja->NodeByName(u"UserData", true));
    }
  }
  // With ZachowajSkaleFormy true, CzytajPozycje already fires this event through the shared scale,
  // so only the other case is served here.
  if (!ZachowajSkaleFormy && DoAlwaysOnZmianaSkali && AfterZmianaSkali) AfterZmianaSkali(*this);
  if (AfterCzytajWsz) AfterCzytajWsz(*this);
}

void TRVStorage::ZapiszWszystko(TSaveReadItemSet aSave) { ZapiszWszystkoWspolne(aSave, true); }

void TRVStorage::ZapiszWszystkoWspolne(TSaveReadItemSet aSave, bool zapiszPlikNaKoniec) {
  if (BeforeZapiszWsz) BeforeZapiszWsz(*this);
  FDokument.UstalNazwy();
  const std::u16string nazwa = Sekcja();
  TrvXMLNode* sekcja = FDokument.Otworz(nazwa);
  {
    // A write that throws still ends as a write: what it changed in a shared
    // document is kept.
    TNaKoniec zamknij{[&] { FDokument.Zamknij(nazwa, true, false); }};
    if (sekcja) {
      if (aSave & sriZmienne) ZapiszZmienneDo(*FDokument.Dokument(), *sekcja->NodeByName(u"UserData", true));
      if (aSave & sriKomponenty) {
        // Any one of the three flags saves the whole FormPos element; the flags are told apart
        // when it is read.
        if (FForma && (ZachowajPozFormy || ZachowajSizeFormy || ZachowajSkaleFormy))
          ZapiszPozycje(*sekcja->NodeByName(u"FormPos", true));
        ZapiszWlasciwosci(*sekcja->NodeByName(u"Comp", true));
      }
    }
    // Switched off first, so that a Zamknij that throws is not called twice and its exception
    // reaches the caller instead of leaving a destructor, which would end the program.
    zamknij.aktywny = false;
    FDokument.Zamknij(nazwa, true, zapiszPlikNaKoniec && sekcja != nullptr);
  }
  if (AfterZapiszWsz) AfterZapiszWsz(*this);
}

void TRVStorage::CzytajPozycje(const TrvXMLNode& formPos) {
  IRVForma& f = *FForma;
  // The scale comes before the size: scaling changes the form's dimensions, so done later it would
  // multiply the width and height just restored.
  if (ZachowajSkaleFormy) {
    if (MainDataStorage)
      SetSkalaFormy(CzytajLiczbe(formPos, u"SkalaFormy", SkalaFormy()));
    else
      TGlobalnaSkalaFormy::Instancja().SkalujOkno(f);
  }
  if (ZachowajSizeFormy || f.RamkaSkalowalna()) {
    f.SetWidth(CzytajLiczbe(formPos, u"Width", f.Width()));
    f.SetHeight(CzytajLiczbe(formPos, u"Height", f.Height()));
  }
  if (!ZachowajPozFormy) return;
  f.SetTop(CzytajLiczbe(formPos, u"Top", f.Top()));
  f.SetLeft(CzytajLiczbe(formPos, u"Left", f.Left()));
  if (PrzesunOknoJesliZaEkranem) {
    // Each axis is checked alone, in 64 bits so the sums cannot overflow. With a desktop from 0 to
    // 1920, a form with Left 2000 moves to 0, while one at 1900 still shows 20 pixels and stays.
    const TRVProstokat d = f.Pulpit();
    const std::int64_t l = f.Left(), t = f.Top();
    const std::int64_t r = l + f.Width(), b = t + f.Height();
    if (b <= d.Top || t >= d.Bottom) f.SetTop(0);
    if (r <= d.Left || l >= d.Right) f.SetLeft(0);
  }
  // A stored size may be anything: the far edges are worked out wide and kept
  // within the coordinates' range.
  const auto krawedz = [](std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };
  // Read again from the form, because the check above may have moved it.
  const std::int64_t l = f.Left(), t = f.Top();
  f.UstawProstokatNormalny({static_cast<std::int32_t>(l), static_cast<std::int32_t>(t), krawedz(l + f.Width()),
                            krawedz(t + f.Height())});
  // The state comes last, so a maximised form already has its normal rectangle to return to.
  const int stan = CzytajLiczbe(formPos, u"State", f.StanOkna());
  if (stan < wsNormal || stan > wsMaximized) return;  // not a window state: keep the current one
  try {
    f.UstawStanOkna(stan);
  } catch (...) {
  }
}

void TRVStorage::ZapiszPozycje(TrvXMLNode& formPos) const {
  const IRVForma& f = *FForma;
  // A maximised form saves the rectangle it returns to, not the one that fills the screen. The
  // differences below are taken in 64 bits because extreme edges would overflow 32.
  const TRVProstokat r = f.ProstokatNormalny();
  formPos.NodeByName(u"Width", true)->SetValueInt(static_cast<std::int64_t>(r.Right) - r.Left);
  formPos.NodeByName(u"Height", true)->SetValueInt(static_cast<std::int64_t>(r.Bottom) - r.Top);
  formPos.NodeByName(u"Top", true)->SetValueInt(r.Top);
  formPos.NodeByName(u"Left", true)->SetValueInt(r.Left);
  formPos.NodeByName(u"State", true)->SetValueInt(f.StanOkna());
  formPos.NodeByName(u"SkalaFormy", true)->SetValueInt(SkalaFormy());
}

// An entry that is malformed, unregistered or not stored is skipped, and the rest are still read.
void TRVStorage::CzytajWlasciwosci(TrvXMLNode& comp) {
  for (const std::u16string& wpis : Wlasciwosci) {
    std::u16string_view k, p;
    if (!RozdzielWpis(wpis, k, p)) continue;
    const TRVWlasciwosc* w = Komponenty.Znajdz(k, p);
    if (!w) continue;
    const TrvXMLNode* nk = static_cast<const TrvXMLNode&>(comp).NodeByName(w->Komponent);
    const TrvXMLNode* nw = nk ? nk->NodeByName(w->Nazwa) : nullptr;
    if (nw) RVWlasciwoscZTekstu(*w, nw->Value());
  }
}

void TRVStorage::ZapiszWlasciwosci(TrvXMLNode& comp) const {
  for (const std::u16string& wpis : Wlasciwosci) {
    std::u16string_view k, p;
    if (!RozdzielWpis(wpis, k, p)) continue;
    const TRVWlasciwosc* w = Komponenty.Znajdz(k, p);
    if (!w) continue;
    const std::optional<std::u16string> tekst = RVWlasciwoscNaTekst(*w);
    // A property that gives no text leaves its stored element untouched.
    if (!tekst) continue;
    comp.NodeByName(w->Komponent, true)->NodeByName(w->Nazwa, true)->SetValue(*tekst);
  }
}

// ---------------------------------------------------------------------------
// TGlobalnaSkalaFormy

TGlobalnaSkalaFormy& TGlobalnaSkalaFormy::Instancja() {
  // Created at the latest by the first storage's constructor, so it outlives even storages with
  // static lifetime.
  static TGlobalnaSkalaFormy s;
  return s;
}

void TGlobalnaSkalaFormy::Init() {
  // Resets only the numbers and scales no form, so it belongs before any form has been scaled.
  FSkala = 100;
  FSkalaOld = 100;
}

void TGlobalnaSkalaFormy::SetSkala(int v) {
  FSkala = std::clamp(v, 50, 400);
  // A form with several storages is listed once, or it would be scaled once for each of them.
  std::vector<IRVForma*> formy;
  for (TRVStorage* s : FMagazyny)
    if (s->FForma && std::find(formy.begin(), formy.end(), s->FForma) == formy.end()) formy.push_back(s->FForma);
  // Each form goes back to 100 % and then to the new scale: from 125 to 150, a width of 500
  // becomes 400 and then 600.
  for (auto it = formy.rbegin(); it != formy.rend(); ++it) {
    (*it)->Skaluj(100, FSkalaOld);
    (*it)->Skaluj(FSkala, 100);
    PowiadomForme(**it);
  }
  // Changed only after the loop, since every form needs the old value to undo its scale.
  FSkalaOld = FSkala;
}

void TGlobalnaSkalaFormy::SkalujOkno(IRVForma& forma) {
  // Takes the form to be at 100 %; at scale 150 a second call would bring it to 225 %.
  forma.Skaluj(FSkala, 100);
  PowiadomForme(forma);
}

void TGlobalnaSkalaFormy::PowiadomForme(IRVForma& forma) {
  // A handler may create or free storages: walk a copy and skip the freed ones.
  const std::vector<TRVStorage*> kopia = FMagazyny;
  // A storage registered by a handler is not in the copy and gets no event from this walk.
  for (TRVStorage* s : kopia) {
    // Compares addresses only, so a freed storage is not dereferenced.
    if (std::find(FMagazyny.begin(), FMagazyny.end(), s) == FMagazyny.end()) continue;
    if (s->FForma == &forma && s->AfterZmianaSkali) s->AfterZmianaSkali(*s);
  }
}

void TGlobalnaSkalaFormy::Zarejestruj(TRVStorage* s) { FMagazyny.push_back(s); }

void TGlobalnaSkalaFormy::Wyrejestruj(TRVStorage* s) { std::erase(FMagazyny, s); }
