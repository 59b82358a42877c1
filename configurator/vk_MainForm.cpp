/*
 * Holds the editor's data and the item current in its tree, and carries out the user's edits on
 * them. An edit asks Zmieniane() for the data, which tells the history first. A structural edit
 * then runs OdswiezTV, WybierzNode and UstawZmod in that order, while a field edit ends in
 * PoZmianiePola. Tree items are plain indexes into FElementy, which is refilled by each rebuild,
 * so an index taken before one means nothing after it. The view, the questions, the dialogs and
 * the engine are reached through porty_.
 */
#include "configurator/vk_MainForm.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <system_error>
#include <utility>

#include "common/v_WM.h"
#include "common/v_daneXml.h"
#include "common/v_proc.h"
#include "configurator/vk_Akcje.h"
#include "configurator/vk_KeyForm.h"
#include "configurator/vk_PwdForm.h"
#include "configurator/vk_Schowek.h"
#include "configurator/vk_TypSelForm.h"
#include "configurator/vk_UstOkienkaForm.h"
#include "support/pf_Pliki.h"
#include "xml/rvXML_text.h"

namespace {

// Indexes here are signed and -1 can stand for nothing, so the sign is tested before the cast to
// an unsigned type.
template <class V>
bool WZasiegu(const V& v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

// Names and descriptions of every kind of one enumeration, in ordinal order.
template <class E>
void TekstyTypow(std::vector<std::u16string>& nazwy, std::vector<std::u16string>& opisy) {
  // List row i is the kind with ordinal i, which lets WybierzTyp cast the chosen row straight back
  // to a kind.
  for (int i = 0; i < LiczbaWartosci<E>; ++i) {
    nazwy.emplace_back(NazwaTypu(static_cast<E>(i)));
    opisy.emplace_back(OpisTypu(static_cast<E>(i)));
  }
}

// A value outside the three kinds gets the command colour, the same as tnPol.
TColor KolorNaPoziomie(TTypNode t) {
  switch (t) {
    case tnWar: return KolorPoziomu(TPoziom::Warunek);
    case tnRozk: return KolorPoziomu(TPoziom::Rozkaz);
    case tnPol: break;
  }
  return KolorPoziomu(TPoziom::Polecenie);
}

// From here up, a rebuild of the tree works the warnings out on a thread of
// their own; below, starting the thread costs more than it saves.
constexpr std::size_t PolecenDlaOstrzezenWTle = 1000;

// Virtual-key codes of the modifiers a macro records as MapSysKey actions, in
// TTypKeySpec order.
constexpr std::uint8_t KodyKlawiszySpecjalnych[] = {0xA2, 0xA3, 0xA4, 0xA5, 0xA0, 0xA1};

// A file error brings its own reason; any other exception has only the bytes of what(), read here
// as ANSI text.
std::u16string TekstWyjatku(const std::exception& e) {
  if (const auto* b = dynamic_cast<const TBladPliku*>(&e)) return b->Powod();
  return rvxml::DecodeAnsi(e.what());
}

}  // namespace

// Sets FOdswiezamTV for its lifetime and restores the previous value even when
// an exception leaves the rebuild or the drop.
struct TMainForm::TOdswiezanie {
  // The old value is read before the body raises the flag. Guards may nest, as when Upusc holds
  // one while OdswiezTV makes another: the inner one restores true, and the flag falls only with
  // the outer one.
  explicit TOdswiezanie(TMainForm& f) : f_(f), poprzednio_(f.FOdswiezamTV) { f_.FOdswiezamTV = true; }
  ~TOdswiezanie() { f_.FOdswiezamTV = poprzednio_; }
  TOdswiezanie(const TOdswiezanie&) = delete;
  TOdswiezanie& operator=(const TOdswiezanie&) = delete;
  TMainForm& f_;
  bool poprzednio_;
};

// FPlik is built from the parameter rather than from porty_, so it does not depend on the order of
// the members. Without a system port it works on PlikiSystemu().
TMainForm::TMainForm(const TPorty& porty) : porty_(porty), FPlik(porty.system ? *porty.system : PlikiSystemu()) {}

TMainForm::~TMainForm() = default;

// Starts reading the data ahead of Utworz, which collects the result. A load still running is
// waited for first, because two of them would use FPlik at the same time. The thread gets its own
// copy of the path, as the view passed in may end with the call.
void TMainForm::ZacznijWczytywanie(std::u16string_view sciezkaProgramu) {
  if (FWczytywanie.valid()) FWczytywanie.wait();
  FSciezkaWczytywania = std::u16string(sciezkaProgramu);
  FWczytywanie = std::async(std::launch::async, [this, sciezka = FSciezkaWczytywania] {
    TWszystkieDane dane;
    FPlik.Wczytaj(sciezka, dane);
    return dane;
  });
}

void TMainForm::Utworz(std::u16string_view sciezkaProgramu) {
  TWszystkieDane dane;
  if (FWczytywanie.valid()) {
    // get() passes on an exception thrown by the loading thread and leaves the future invalid, so
    // a later Utworz reads the file itself.
    dane = FWczytywanie.get();
    // What was loaded ahead counts only for the same path; for another one the file is read again.
    if (FSciezkaWczytywania != sciezkaProgramu) FPlik.Wczytaj(sciezkaProgramu, dane);
  } else {
    FPlik.Wczytaj(sciezkaProgramu, dane);
  }
  UtworzZDanych(std::move(dane), sciezkaProgramu);
}

void TMainForm::UtworzZDanych(TWszystkieDane dane, std::u16string_view sciezkaProgramu) {
  FOdswiezamTV = false;
  FKeyForm = nullptr;
  FSciezka = std::u16string(sciezkaProgramu);
  // First, so that no copy for the old history reads the data being replaced.
  FHistoria.ZacznijBezKopii(dane.konf);
  FDaneZmienne = {};
  FElementy.clear();
  FElementPolecenia.clear();
  // The tree is already empty here, so the view is told that nothing is current before the new
  // data come in.
  UstawBiezacy(BrakElementu);
  FZmod = false;
  FDaneZmienne = std::move(dane);
  OdswiezTV();
  // Opening is no edit: the place OdswiezTV has just noted must not pass for the start of the
  // first one.
  FMiejscePrzed.reset();
  UstawAkcje();
}

void TMainForm::PoPokazaniu() { FHistoria.KopiujWTle(FDane); }

// ---------------------------------------------------------------- lookups

const TPolecenie* TMainForm::pKl() const {
  // A condition or an action row counts too, since pol then names the command it belongs to. Null
  // means that nothing is current or that the index no longer fits the data.
  if (FBiezNode.node == BrakElementu || !WZasiegu(FDane.Pol, FBiezNode.pol)) return nullptr;
  return &FDane.Pol[FBiezNode.pol];
}

// The war index means something only on a condition row, so typ is tested before it; pRozk() does
// the same for actions.
const TWarunek* TMainForm::pWar() const {
  const TPolecenie* p = pKl();
  if (!p || FBiezNode.typ != tnWar || !WZasiegu(p->war, FBiezNode.war)) return nullptr;
  return &p->war[FBiezNode.war];
}

const TRozkaz* TMainForm::pRozk() const {
  const TPolecenie* p = pKl();
  if (!p || FBiezNode.typ != tnRozk || !WZasiegu(p->rozk, FBiezNode.rozk)) return nullptr;
  return &p->rozk[FBiezNode.rozk];
}

// The non-const lookups ask for write access: each goes through Zmieniane(), so the history hears
// of a change even if the caller only looks. The const version decides first, so a lookup that
// returns null reports nothing. To look only, call through a const reference as UstawAkcje does.
TPolecenie* TMainForm::pKl() {
  if (!std::as_const(*this).pKl()) return nullptr;
  return &Zmieniane().Pol[FBiezNode.pol];
}

TWarunek* TMainForm::pWar() {
  if (!std::as_const(*this).pWar()) return nullptr;
  return &Zmieniane().Pol[FBiezNode.pol].war[FBiezNode.war];
}

TRozkaz* TMainForm::pRozk() {
  if (!std::as_const(*this).pRozk()) return nullptr;
  return &Zmieniane().Pol[FBiezNode.pol].rozk[FBiezNode.rozk];
}

// The history is told while the data are still as they were. Writing to FDaneZmienne without this
// call would give it no such moment, so fetch the reference here before the first write of an
// edit.
TWszystkieDane& TMainForm::Zmieniane() {
  FHistoria.PrzedZmiana(FDane);
  return FDaneZmienne;
}

// An index out of range gives BrakElementu. PoEdycjiPolecenia relies on this when it is passed -1
// after the last command is deleted.
TElement TMainForm::ElementPolecenia(int pol) const {
  return WZasiegu(FElementPolecenia, pol) ? FElementPolecenia[pol] : BrakElementu;
}

// Rows lie flat: a command, then its conditions, then its actions. With the command at element 5,
// its condition 1 is 5 + 1 + 1 = 7. This holds only while FElementy matches the data, so look up
// after the rebuild, not before.
TElement TMainForm::ElementWarunku(int pol, int war) const {
  const TElement e = ElementPolecenia(pol);
  if (e == BrakElementu || !WZasiegu(FDane.Pol[pol].war, war)) return BrakElementu;
  return e + 1 + war;
}

// Actions come after all the conditions: with the command at element 5 and two conditions, action
// 0 is 5 + 1 + 2 + 0 = 8.
TElement TMainForm::ElementRozkazu(int pol, int rozk) const {
  const TElement e = ElementPolecenia(pol);
  if (e == BrakElementu || !WZasiegu(FDane.Pol[pol].rozk, rozk)) return BrakElementu;
  return e + 1 + static_cast<TElement>(FDane.Pol[pol].war.size()) + rozk;
}

// ---------------------------------------------------------------- tree and current item

void TMainForm::OdswiezTV() {
  TOdswiezanie odswiezanie(*this);
  // Every structural edit rebuilds the tree before it selects its result; the
  // item current until now is where its undo returns. A second rebuild within
  // the same edit finds nothing current and keeps it.
  if (FBiezNode.node != BrakElementu || !FMiejscePrzed) FMiejscePrzed = MiejsceZ(FBiezNode);
  // Handles of the old tree die with it.
  FBiezNode = {};
  // The warnings need the data alone and the tree the rows alone, so with many
  // commands the warnings are worked out on the other core while the rows are
  // made and the tree filled. The tree fills as the form's own change (see
  // TOdswiezanie): nothing it asks of the form meanwhile changes the data or
  // reads the warnings.
  std::future<TOstrzezenia> ostrzezenia;
  if (FDane.Pol.size() >= PolecenDlaOstrzezenWTle) {
    // A future made by std::async waits in its destructor, so even if filling the tree throws, the
    // thread has finished with FDane and FSciezka before this method is left.
    ostrzezenia = std::async(std::launch::async, [this] {
      TOstrzezenia o;
      o.Oblicz(FDane, FSciezka, PlikiOstrzezen());
      return o;
    });
  }
  FElementy.clear();
  FElementPolecenia.clear();
  std::size_t n = 0;
  for (const TPolecenie& p : FDane.Pol) n += 1 + p.war.size() + p.rozk.size();
  FElementy.reserve(n);
  FElementPolecenia.reserve(FDane.Pol.size());
  for (std::size_t i = 0; i < FDane.Pol.size(); ++i) {
    const TPolecenie& p = FDane.Pol[i];
    const auto pol = static_cast<std::int32_t>(i);
    // The index the command's row is about to get, taken before the push; its conditions and
    // actions name it as their parent.
    const auto rodzic = static_cast<TElement>(FElementy.size());
    FElementPolecenia.push_back(rodzic);
    FElementy.push_back({{0, pol, 0, 0}, BrakElementu, 0, NazwaTypu(p.kl.typ), p.expanded});
    for (std::size_t w = 0; w < p.war.size(); ++w) {
      // The numbers are level, command, action, condition: a condition's index goes last, while in
      // an action row the index stands third.
      FElementy.push_back({{1, pol, 0, static_cast<std::int32_t>(w)}, rodzic, 1,
                           NazwaTypu(p.war[w].typ), false});
    }
    for (std::size_t r = 0; r < p.rozk.size(); ++r) {
      FElementy.push_back({{2, pol, static_cast<std::int32_t>(r), 0}, rodzic, 2,
                           NazwaTypu(p.rozk[r].typ), false});
    }
  }
  if (!ostrzezenia.valid()) ObliczOstrzezenia();
  porty_.widok->Odbuduj(FElementy);
  // Waits for the thread and passes on its exception. Callers select an item only after this
  // method, so UstawBiezacy reads the new warnings.
  if (ostrzezenia.valid()) FOstrzezenia = ostrzezenia.get();
}

// Called from the background thread of OdswiezTV as well, so an object given as porty_.pliki must
// bear use outside the main thread.
IIstnieniePlikow* TMainForm::PlikiOstrzezen() { return porty_.pliki ? porty_.pliki : &FPlikiStd; }

void TMainForm::ObliczOstrzezenia() { FOstrzezenia.Oblicz(FDane, FSciezka, PlikiOstrzezen()); }

// Makes row e current and describes it to the view. The node is put together in b and taken over
// only if the row still fits the data; otherwise nothing is current and the description stays
// empty. The page and the actions are brought up to date either way. Filling the page's fields is
// left to PokazBiezacy.
void TMainForm::UstawBiezacy(TElement e) {
  FBiezNode = {};
  TOpisBiezacego opis;
  if (WZasiegu(FElementy, e)) {
    const TDaneNode& d = FElementy[e].dane;
    if (WZasiegu(FDane.Pol, d.pol)) {
      const TPolecenie& p = FDane.Pol[d.pol];
      const int liczbaPol = static_cast<int>(FDane.Pol.size());
      TBiezNode b;
      // The cast relies on tnPol, tnWar and tnRozk being numbered like the levels 0, 1 and 2.
      b.typ = static_cast<TTypNode>(d.level);
      b.pol = d.pol;
      b.polFirst = d.pol == 0;
      b.polLast = d.pol + 1 == liczbaPol;
      bool dobry = true;
      if (d.level == 0) {
        opis.tytul = NazwaTypu(p.kl.typ);
        opis.info = OpisTypu(p.kl.typ);
      } else if (d.level == 1 && WZasiegu(p.war, d.war)) {
        b.war = d.war;
        opis.tytul = NazwaTypu(p.war[d.war].typ);
        opis.info = OpisTypu(p.war[d.war].typ);
      } else if (d.level == 2 && WZasiegu(p.rozk, d.rozk)) {
        b.rozk = d.rozk;
        b.rozkFirst = d.rozk == 0;
        b.rozkLast = d.rozk + 1 == static_cast<int>(p.rozk.size());
        opis.tytul = NazwaTypu(p.rozk[d.rozk].typ);
        opis.info = OpisTypu(p.rozk[d.rozk].typ);
      } else {
        dobry = false;
      }
      if (dobry) {
        b.node = e;
        FBiezNode = b;
        opis.kolorTytulu = KolorNaPoziomie(b.typ);
        opis.ostrzezenie = FOstrzezenia.TekstElementu(d);
      } else {
        opis = {};
      }
    }
  }
  opis.strona = StronaBiezacego();
  porty_.widok->PokazStrone(FBiezNode, opis);
  UstawAkcje();
}

// Gives the command named by the first of the current item's warnings that points to an existing
// one, or -1. A negative number in a warning means that it points to none.
std::int32_t TMainForm::WczesniejszeBiezacego() const {
  if (FBiezNode.node == BrakElementu || !WZasiegu(FElementy, FBiezNode.node)) return -1;
  for (const TOstrzezenie& o : FOstrzezenia.Elementu(FElementy[FBiezNode.node].dane)) {
    if (o.wczesniejsze >= 0 && WZasiegu(FDane.Pol, o.wczesniejsze)) return o.wczesniejsze;
  }
  return -1;
}

void TMainForm::PrzejdzDoWczesniejszego() {
  const std::int32_t pol = WczesniejszeBiezacego();
  if (pol >= 0) WybierzNode(ElementPolecenia(pol));
}

// ReadOnly is up while the view fills the page and tells it that the values come from the data,
// not from the user. TKoniec takes the old value before the flag is raised and puts it back even
// when the filling throws.
void TMainForm::PokazBiezacy() {
  if (FBiezNode.node == BrakElementu) return;
  struct TKoniec {
    TBiezNode& b;
    bool bylo;
    ~TKoniec() { b.ReadOnly = bylo; }
  } koniec{FBiezNode, FBiezNode.ReadOnly};
  FBiezNode.ReadOnly = true;
  porty_.widok->WypelnijStrone(FBiezNode);
}

void TMainForm::WybierzNode(TElement e) {
  // A row outside the tree becomes no selection, so callers can pass on a lookup that found
  // nothing.
  if (!WZasiegu(FElementy, e)) e = BrakElementu;
  {
    // The view reports its own selection change; this call makes it current once.
    TOdswiezanie cisza(*this);
    porty_.widok->Zaznacz(e);
  }
  // This has to come before PokazBiezacy, which fills the page for whatever FBiezNode names.
  UstawBiezacy(e);
  PokazBiezacy();
  porty_.widok->Odswiez();
}

// Only the user's own selection gets through. While the flag is up the form is changing the tree
// itself: FElementy may be half filled, and WybierzNode makes the row current on its own.
void TMainForm::PoZmianieZaznaczenia(TElement e) {
  if (FOdswiezamTV) return;
  UstawBiezacy(e);
  PokazBiezacy();
}

void TMainForm::UstawAkcje() {
  TStanAkcji s;
  s[TAkcja::aDodajPol] = true;
  // Through the const reference the lookups only look; the non-const ones would report a change to
  // the history at every refresh of the actions.
  const TMainForm& m = *this;
  const TPolecenie* p = m.pKl();
  // The item must still exist at its own level: a command found for a condition or action row is
  // not enough.
  const bool jest = p && (FBiezNode.typ != tnRozk || m.pRozk()) && (FBiezNode.typ != tnWar || m.pWar());
  if (jest) {
    const bool pol = FBiezNode.typ == tnPol;
    const bool war = FBiezNode.typ == tnWar;
    const bool rozk = FBiezNode.typ == tnRozk;
    s[TAkcja::aUsunPol] = s[TAkcja::aPolZmTyp] = pol;
    s[TAkcja::aPolWGore] = pol && !FBiezNode.polFirst;
    s[TAkcja::aPolWDol] = pol && !FBiezNode.polLast;
    s[TAkcja::aUsunWar] = s[TAkcja::aWarZmTyp] = war;
    s[TAkcja::aUsunRozk] = s[TAkcja::aRozkZmTyp] = rozk;
    s[TAkcja::aRozkWGore] = rozk && !FBiezNode.rozkFirst;
    s[TAkcja::aRozkWDol] = rozk && !FBiezNode.rozkLast;
    // A comment command takes no new conditions, actions or macro, but those it already has can
    // still be deleted.
    const bool komentarz = pol && p->kl.typ == tkKoment;
    s[TAkcja::aDodajWar] = s[TAkcja::aDodajRozk] = s[TAkcja::aMakroKey] = !komentarz;
    s[TAkcja::aUsunAllWar] = s[TAkcja::aUsunAllRozk] = true;
  }
  s[TAkcja::aZapisz] = FZmod;
  // Clears everything set above, adding and saving included. Undo and redo are set after it and
  // follow the history alone.
  if (TylkoDoOdczytu()) s = {};
  s.cofnij = FHistoria.MoznaCofnac();
  s.ponow = FHistoria.MoznaPonowic();
  FAkcje = s;
  porty_.widok->PokazAkcje(s);
}

// The last step of a structural edit. The result must already be selected, because ZapiszKrok
// records the current item as the place after the edit.
void TMainForm::UstawZmod() {
  FZmod = true;
  ZapiszKrok({});
  UstawAkcje();
}

void TMainForm::ZapiszKrok(std::u16string_view pole) {
  const TMiejsce po = MiejsceZ(FBiezNode);
  // With no place noted by a rebuild, the edit began where it ended, so po serves as both.
  FHistoria.Zapamietaj(FDane, FMiejscePrzed.value_or(po), po, pole);
  FMiejscePrzed.reset();
}

// For edits of a value on the page, which leave the rows as they are. A place left by a rebuild is
// dropped, so that undo stays on the edited item. UstawAkcje comes last, since it shows both FZmod
// and the state of the history.
void TMainForm::PoZmianiePola(std::u16string_view pole) {
  FZmod = true;
  FMiejscePrzed.reset();
  ZapiszKrok(pole);
  ObliczOstrzezenia();
  porty_.widok->PokazOstrzezenia(FBiezNode.node == BrakElementu || !WZasiegu(FElementy, FBiezNode.node)
                                     ? std::u16string()
                                     : FOstrzezenia.TekstElementu(FElementy[FBiezNode.node].dane));
  UstawAkcje();
}

// ---------------------------------------------------------------- undo and redo

TElement TMainForm::ElementMiejsca(const TMiejsce& m) const {
  // A place holds indexes into the data, not an element, so it can outlive a rebuild; it is turned
  // into an element only once the new rows exist.
  switch (m.typ) {
    case tnWar: return ElementWarunku(m.pol, m.war);
    case tnRozk: return ElementRozkazu(m.pol, m.rozk);
    case tnPol: break;
  }
  return ElementPolecenia(m.pol);
}

void TMainForm::PoPrzywroceniu(const TMiejsce& miejsce) {
  OdswiezTV();
  // OdswiezTV has noted the place being left, but undo and redo are no edits and must not hand it
  // to the next one.
  FMiejscePrzed.reset();
  WybierzNode(ElementMiejsca(miejsce));
  // The history says whether the restored state differs from the saved one, so undo can also clear
  // FZmod. UstawAkcje runs again because the call inside WybierzNode still saw the old value.
  FZmod = FHistoria.Zmodyfikowane();
  UstawAkcje();
  porty_.widok->PoZmianieDanych();
}

void TMainForm::Cofnij() {
  // The history writes straight into FDaneZmienne, past Zmieniane(), because a restored state is
  // not a new change. No place returned means there was nothing to undo, and the form stays as it
  // is. Ponow works the same way.
  if (const auto m = FHistoria.Cofnij(FDaneZmienne)) PoPrzywroceniu(*m);
}

void TMainForm::Ponow() {
  if (const auto m = FHistoria.Ponow(FDaneZmienne)) PoPrzywroceniu(*m);
}

// ---------------------------------------------------------------- sharing commands

bool TMainForm::JestBiezacePolecenie() const {
  // The same test as the const pKl(), for methods that need the answer without asking for write
  // access.
  return FBiezNode.node != BrakElementu && WZasiegu(FDane.Pol, FBiezNode.pol);
}

std::u16string TMainForm::KopiujBiezacePolecenie() const {
  return JestBiezacePolecenie() ? KopiujPolecenie(FDane, FBiezNode.pol) : std::u16string();
}

// Shared end of pasting and importing. A refusal is only reported, with no rebuild and no undo
// step; a success selects the command at pierwszy.
bool TMainForm::PoWstawieniu(const TWynikWstawienia& w) {
  if (!w.ok) {
    porty_.komunikaty->PokazBlad(w.blad);
    return false;
  }
  PoEdycjiPolecenia(w.pierwszy);
  return true;
}

bool TMainForm::Wklej(std::u16string_view tekst) {
  return PoWstawieniu(WklejPolecenia(Zmieniane(), JestBiezacePolecenie() ? FBiezNode.pol : -1, tekst));
}

bool TMainForm::Importuj(const std::u16string& sciezka) {
  return PoWstawieniu(ImportujPolecenia(Zmieniane(), sciezka));
}

bool TMainForm::Eksportuj(const std::u16string& sciezka) {
  if (!JestBiezacePolecenie()) return false;
  const std::u16string blad = EksportujPolecenie(FDane, FBiezNode.pol, sciezka);
  if (blad.empty()) return true;
  porty_.komunikaty->PokazBlad(blad);
  return false;
}

// After a structural edit: rebuild, select the affected item, mark modified.
void TMainForm::PoEdycji(TElement (TMainForm::*szukaj)(int, int) const, int pol, int ind) {
  // The lookup comes as a method pointer because it can run only after the rebuild, on the new
  // rows. Null leaves nothing selected, as when UsunWar has removed the last condition.
  OdswiezTV();
  WybierzNode(szukaj ? (this->*szukaj)(pol, ind) : BrakElementu);
  UstawZmod();
}

void TMainForm::PoEdycjiPolecenia(int pol) {
  OdswiezTV();
  WybierzNode(ElementPolecenia(pol));
  UstawZmod();
}

// ---------------------------------------------------------------- saving and closing

bool TMainForm::ZapiszDane() {
  IKomunikaty& k = *porty_.komunikaty;
  // The check can ask and report through the two callbacks. If it refuses, the save ends before
  // Zapisz is called, and FZmod stays set.
  if (!FPlik.PrzedZapisem([&k](std::u16string_view t) { return k.PytajTakNie(t); },
                          [&k](std::u16string_view t) { k.PokazBlad(t); })) {
    UstawAkcje();
    return false;
  }
  try {
    porty_.zapis->Zapisz(FDane, FSciezka);
  } catch (const std::exception& e) {
    // Nothing was written over vorn.dat: the changes are still only here.
    std::u16string tekst(TekstBladZapisu);
    const std::u16string powod = TekstWyjatku(e);
    if (!powod.empty()) tekst += u"\n" + powod;
    porty_.komunikaty->PokazBlad(tekst);
    UstawAkcje();
    return false;
  }
  // Reached only when Zapisz has not thrown. From here on the history measures changes against
  // this state.
  FZmod = false;
  FHistoria.Zapisano();
  UstawAkcje();
  // Sent after the write, so that an engine reading the file on this message finds the new data.
  porty_.silnik->Wyslij(WmVornPrzeladuj, 0);
  const std::u16string nota = FPlik.PoZapisie();
  if (!nota.empty()) k.PokazInfo(nota);
  return true;
}

// Without changes the window closes with no question. An answer other than Tak or Nie keeps it
// open.
bool TMainForm::MoznaZamknac() {
  if (!FZmod) return true;
  switch (porty_.komunikaty->PytajZapiszZmiany(TekstZapiszZmiany)) {
    case TOdpowiedz::Tak: return ZapiszDane();  // a failed save keeps the window and the data
    case TOdpowiedz::Nie: return true;
    case TOdpowiedz::Anuluj: break;
  }
  return false;
}

void TMainForm::PrzyZniszczeniu() {
  // FKeyForm is non-null only while a picker is open, so otherwise there is no keyboard to give
  // back. It is cleared before the release, which tells TZwolnij in UruchomKeyForm not to release
  // a second time.
  if (FKeyForm == nullptr) return;
  FKeyForm = nullptr;
  Vorn_GetKey(0);
}

// ---------------------------------------------------------------- engine link

void TMainForm::Vorn_GetKey(std::uintptr_t h) { porty_.silnik->Wyslij(WmVornPrzechwyt, h); }

void TMainForm::OdbierzCopyData(const void* dane, std::size_t rozmiar) {
  // Data arriving when no picker is open are dropped. A block may be longer than one record, but
  // only its first RozmiarKeyCopyData bytes are read.
  if (FKeyForm == nullptr || dane == nullptr || rozmiar < RozmiarKeyCopyData) return;
  TKeyCopyData kcd;
  if (!RozpakujKeyCopyData(static_cast<const std::uint8_t*>(dane), RozmiarKeyCopyData, kcd)) return;
  FKeyForm->DodajKlawisz(kcd);
}

bool TMainForm::UruchomKeyForm(TKeyForm& f) {
  // Every way out of the picker, an exception included, gives the keyboard back.
  struct TZwolnij {
    TMainForm& m;
    ~TZwolnij() {
      const bool zarejestrowany = m.FKeyForm != nullptr;
      m.FKeyForm = nullptr;
      if (!zarejestrowany) return;  // the destroyed main window already released it
      // An exception leaving a destructor would end the program, so a release that fails is let
      // go.
      try {
        m.Vorn_GetKey(0);
      } catch (...) {
      }
    }
  };
  // Set before capture is asked for, so the first key reported already finds its picker. The guard
  // stands before the request too, so that an exception from it still clears the pointer.
  FKeyForm = &f;
  TZwolnij zwolnij{*this};
  // The search field of the picker takes typed keys: capture pauses meanwhile.
  f.Przechwytywanie = [this](bool przechwytuj) { Vorn_GetKey(przechwytuj ? FUchwyt : 0); };
  Vorn_GetKey(FUchwyt);
  return porty_.dialogi->PokazKeyForm(f);
}

// ---------------------------------------------------------------- dialogs

bool TMainForm::WybierzKlawisz(TKey& k) {
  TKeyForm f;
  f.UstawTyp(true);
  return UruchomKeyForm(f) && f.Podaj(&k);
}

// True means that the caller is to store k. False covers a cancelled dialog and also a chosen
// shortcut, which is written here as a complete edit with its own undo step; the caller then has
// nothing left to do.
bool TMainForm::WybierzKlawiszPolecenia(TKey& k) {
  if (!pKl()) return false;
  // The current item can change while a dialog is open. The index is therefore kept from before it
  // and checked against the data afterwards, as in the edits below.
  const int pol = FBiezNode.pol;
  TKeyForm f;
  f.UstawTyp(true);
  f.UstawSkrotDozwolony(true);
  if (!UruchomKeyForm(f)) return false;
  if (!f.SkrotWybrany() || !f.Skrot()) return f.Podaj(&k);
  if (!WZasiegu(FDane.Pol, pol)) return false;
  TPolecenie& p = Zmieniane().Pol[static_cast<std::size_t>(pol)];
  p.kl.k_Key = f.Skrot()->klawisz;
  // The shortcut's conditions are added after those the command already has, and the command is
  // unfolded to show them.
  p.war.insert(p.war.end(), f.Skrot()->warunki.begin(), f.Skrot()->warunki.end());
  p.expanded = true;
  PoEdycjiPolecenia(pol);
  return false;
}

// Offers the kinds of one list with wybr preselected. On false wybr is untouched; on true it is a
// valid ordinal, so callers cast it without a check.
bool TMainForm::WybierzTyp(std::uint8_t& wybr, TListaTypow lista) {
  std::vector<std::u16string> nazwy;
  std::vector<std::u16string> opisy;
  switch (lista) {
    case TListaTypow::Polecenia: TekstyTypow<TTypKlawisza>(nazwy, opisy); break;
    case TListaTypow::Warunki: TekstyTypow<TTypWarunku>(nazwy, opisy); break;
    case TListaTypow::Rozkazy: TekstyTypow<TTypRozkazu>(nazwy, opisy); break;
  }
  TTypSelForm f;
  f.Ustaw(nazwy, opisy, wybr);
  if (!porty_.dialogi->PokazTypSelForm(f)) return false;
  const int p = f.Podaj();
  // OK with nothing selected (a kind from a damaged file, never changed) keeps it.
  if (!WZasiegu(nazwy, p)) return false;
  wybr = static_cast<std::uint8_t>(p);
  return true;
}

// The caller's settings are overwritten only when the dialog is accepted.
bool TMainForm::EdytujUstOkienka(TUstOkienka& ust, bool przezroczystosc) {
  TUstOkienkaForm f;
  f.Ustaw(ust);
  f.cbTransparentWlaczony = przezroczystosc;
  if (!porty_.dialogi->PokazUstOkienkaForm(f)) return false;
  ust = f.Podaj();
  return true;
}

bool TMainForm::PodajHaslo(std::u16string& haslo) {
  // Emptied at the start and again after an error, so a false result comes with an empty haslo.
  haslo.clear();
  TPwdForm f;
  if (!porty_.dialogi->PokazPwdForm(f) || !f.OkWlaczone()) return false;
  try {
    // The text goes to ANSI and back first, so KodujHaslo works on it as ANSI can carry it. An
    // exception from any of these steps ends in a message.
    haslo = KodujHaslo(rvxml::DecodeAnsi(rvxml::EncodeAnsi(f.ePwd)));
  } catch (const std::exception& e) {
    porty_.komunikaty->PokazBlad(TekstWyjatku(e));
    haslo.clear();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- edits

void TMainForm::Wykonaj(TAkcja a) {
  // There is no default branch, so a compiler that warns about switches points out an action added
  // without a case.
  switch (a) {
    case TAkcja::aDodajPol: DodajPol(); break;
    case TAkcja::aUsunPol: UsunPol(); break;
    case TAkcja::aPolWGore: PolWGore(); break;
    case TAkcja::aPolWDol: PolWDol(); break;
    case TAkcja::aPolZmTyp: PolZmTyp(); break;
    case TAkcja::aDodajWar: DodajWar(); break;
    case TAkcja::aUsunWar: UsunWar(); break;
    case TAkcja::aUsunAllWar: UsunAllWar(); break;
    case TAkcja::aWarZmTyp: WarZmTyp(); break;
    case TAkcja::aDodajRozk: DodajRozk(); break;
    case TAkcja::aUsunRozk: UsunRozk(); break;
    case TAkcja::aUsunAllRozk: UsunAllRozk(); break;
    case TAkcja::aRozkWGore: RozkWGore(); break;
    case TAkcja::aRozkWDol: RozkWDol(); break;
    case TAkcja::aRozkZmTyp: RozkZmTyp(); break;
    case TAkcja::aMakroKey: NagrajMakro(); break;
    case TAkcja::aZapisz: ZapiszDane(); break;
  }
}

void TMainForm::DodajPol() {
  std::uint8_t typ = tkKey;
  if (!WybierzTyp(typ, TListaTypow::Polecenia)) return;
  TPolecenie p;
  p.kl.typ = static_cast<TTypKlawisza>(typ);
  p.expanded = true;
  // A key or button is swallowed unless its command lets it through; a new one
  // starts out letting it through.
  if (p.kl.typ == tkKey || p.kl.typ == tkMouse) {
    TRozkaz r;
    r.typ = trUnblockKey;
    p.rozk.push_back(r);
  }
  Zmieniane().Pol.push_back(std::move(p));
  // The new command goes to the end of the list, so its index is the new size less one.
  PoEdycjiPolecenia(static_cast<int>(FDane.Pol.size()) - 1);
}

void TMainForm::UsunPol() {
  if (FBiezNode.typ != tnPol || !pKl()) return;
  const int pol = FBiezNode.pol;
  // The question names the command: after a search or a jump the user may not
  // have the selected row in sight.
  std::u16string pytanie(TekstUsunPol.substr(0, TekstUsunPol.size() - 1));
  pytanie += u' ';
  pytanie += NazwaPolecenia(FDane.Pol[static_cast<std::size_t>(pol)], pol + 1);
  pytanie += u'?';
  if (!porty_.komunikaty->PytajTakNie(pytanie)) return;
  if (!WZasiegu(FDane.Pol, pol)) return;
  TPolecenia& lista = Zmieniane().Pol;
  lista.erase(lista.begin() + pol);
  const int n = static_cast<int>(FDane.Pol.size());
  // The command that moved into the gap is selected, or the new last one. Of three commands,
  // deleting index 2 leaves n = 2 and gives min(2, 1) = 1; deleting index 0 gives 0.
  PoEdycjiPolecenia(n == 0 ? -1 : std::min(pol, n - 1));
}

// Swaps two commands, which equals a move only for neighbours: o is -1 or 1. At either end of the
// list cel is out of range and nothing happens.
void TMainForm::PrzesunPolecenie(int pol, int o) {
  const int cel = pol + o;
  if (!WZasiegu(FDane.Pol, pol) || !WZasiegu(FDane.Pol, cel)) return;
  TPolecenia& lista = Zmieniane().Pol;
  std::swap(lista[pol], lista[cel]);
  PoEdycjiPolecenia(cel);
}

void TMainForm::PolWGore() {
  if (FBiezNode.typ == tnPol && pKl()) PrzesunPolecenie(FBiezNode.pol, -1);
}

void TMainForm::PolWDol() {
  if (FBiezNode.typ == tnPol && pKl()) PrzesunPolecenie(FBiezNode.pol, 1);
}

void TMainForm::PolZmTyp() {
  if (FBiezNode.typ != tnPol || !pKl()) return;
  const int pol = FBiezNode.pol;
  std::uint8_t typ = FDane.Pol[pol].kl.typ;
  if (!WybierzTyp(typ, TListaTypow::Polecenia) || !WZasiegu(FDane.Pol, pol)) return;
  // The whole kl is replaced by a new one, so no field of the former kind stays behind. The
  // command's conditions and actions are kept.
  TKlawisz kl;
  kl.typ = static_cast<TTypKlawisza>(typ);
  Zmieniane().Pol[pol].kl = std::move(kl);
  PoEdycjiPolecenia(pol);
}

// Refuses a trProc action for a tkProc command and says so. It is asked after the kind is chosen
// but before the list is changed. It does not check pol, so the caller must.
bool TMainForm::RegulaProcedury(int pol, TTypRozkazu typ) {
  if (typ != trProc || FDane.Pol[pol].kl.typ != tkProc) return true;
  porty_.komunikaty->PokazBlad(TekstProcWProc);
  return false;
}

void TMainForm::DodajWar() {
  if (!pKl()) return;
  const int pol = FBiezNode.pol;
  std::uint8_t typ = twSysKeyDown;
  if (!WybierzTyp(typ, TListaTypow::Warunki) || !WZasiegu(FDane.Pol, pol)) return;
  TWarunek w;
  w.typ = static_cast<TTypWarunku>(typ);
  Zmieniane().Pol[pol].war.push_back(std::move(w));
  // The size is read after the push, so size less one is the new condition.
  PoEdycji(&TMainForm::ElementWarunku, pol, static_cast<int>(FDane.Pol[pol].war.size()) - 1);
}

void TMainForm::DodajRozk() {
  if (!pKl()) return;
  const int pol = FBiezNode.pol;
  std::uint8_t typ = trMapKey;
  if (!WybierzTyp(typ, TListaTypow::Rozkazy) || !WZasiegu(FDane.Pol, pol)) return;
  if (!RegulaProcedury(pol, static_cast<TTypRozkazu>(typ))) return;
  Zmieniane().Pol[pol].rozk.push_back(NowyRozkaz(static_cast<TTypRozkazu>(typ)));
  PoEdycji(&TMainForm::ElementRozkazu, pol, static_cast<int>(FDane.Pol[pol].rozk.size()) - 1);
}

void TMainForm::UsunWar() {
  if (!pWar()) return;
  const int pol = FBiezNode.pol;
  const int war = FBiezNode.war;
  if (!porty_.komunikaty->PytajTakNie(TekstUsunWar)) return;
  if (!WZasiegu(FDane.Pol, pol) || !WZasiegu(FDane.Pol[pol].war, war)) return;
  TWarunki& lista = Zmieniane().Pol[pol].war;
  lista.erase(lista.begin() + war);
  const int n = static_cast<int>(lista.size());
  // When no condition is left nothing is selected. Otherwise the index stays and is cut to the
  // last: of three conditions, deleting index 2 gives min(2, 1) = 1.
  PoEdycji(n == 0 ? nullptr : &TMainForm::ElementWarunku, pol, std::min(war, n - 1));
}

void TMainForm::UsunRozk() {
  if (!pRozk()) return;
  const int pol = FBiezNode.pol;
  const int rozk = FBiezNode.rozk;
  if (!porty_.komunikaty->PytajTakNie(TekstUsunRozk)) return;
  if (!WZasiegu(FDane.Pol, pol) || !WZasiegu(FDane.Pol[pol].rozk, rozk)) return;
  TRozkazy& lista = Zmieniane().Pol[pol].rozk;
  lista.erase(lista.begin() + rozk);
  const int n = static_cast<int>(lista.size());
  PoEdycji(n == 0 ? nullptr : &TMainForm::ElementRozkazu, pol, std::min(rozk, n - 1));
}

// Works from any row of the command, because pKl() finds it from its conditions and actions too.
// The command's own row is selected afterwards, since the current row may be one of those deleted.
void TMainForm::UsunAllWar() {
  if (!pKl()) return;
  const int pol = FBiezNode.pol;
  if (!porty_.komunikaty->PytajTakNie(TekstUsunAllWar) || !WZasiegu(FDane.Pol, pol)) return;
  Zmieniane().Pol[pol].war.clear();
  PoEdycjiPolecenia(pol);
}

void TMainForm::UsunAllRozk() {
  if (!pKl()) return;
  const int pol = FBiezNode.pol;
  if (!porty_.komunikaty->PytajTakNie(TekstUsunAllRozk) || !WZasiegu(FDane.Pol, pol)) return;
  Zmieniane().Pol[pol].rozk.clear();
  PoEdycjiPolecenia(pol);
}

// An action moves only within its own command: past the first or last place cel is out of range
// and the order stays.
void TMainForm::PrzesunRozkaz(int pol, int rozk, int o) {
  if (!WZasiegu(FDane.Pol, pol)) return;
  TRozkazy& lista = Zmieniane().Pol[pol].rozk;
  const int cel = rozk + o;
  if (!WZasiegu(lista, rozk) || !WZasiegu(lista, cel)) return;
  std::swap(lista[rozk], lista[cel]);
  PoEdycji(&TMainForm::ElementRozkazu, pol, cel);
}

void TMainForm::RozkWGore() {
  if (pRozk()) PrzesunRozkaz(FBiezNode.pol, FBiezNode.rozk, -1);
}

void TMainForm::RozkWDol() {
  if (pRozk()) PrzesunRozkaz(FBiezNode.pol, FBiezNode.rozk, 1);
}

void TMainForm::WarZmTyp() {
  // The pointer is used only to read the present kind. After the dialog the record is reached
  // again through checked indexes, because a change of the lists meanwhile would leave w dangling.
  TWarunek* w = pWar();
  if (!w) return;
  const int pol = FBiezNode.pol;
  const int war = FBiezNode.war;
  std::uint8_t typ = w->typ;
  if (!WybierzTyp(typ, TListaTypow::Warunki)) return;
  if (!WZasiegu(FDane.Pol, pol) || !WZasiegu(FDane.Pol[pol].war, war)) return;
  // Only the kind changes and the record's other fields stay, unlike in PolZmTyp.
  Zmieniane().Pol[pol].war[war].typ = static_cast<TTypWarunku>(typ);
  PoEdycji(&TMainForm::ElementWarunku, pol, war);
}

void TMainForm::RozkZmTyp() {
  TRozkaz* r = pRozk();
  if (!r) return;
  const int pol = FBiezNode.pol;
  const int rozk = FBiezNode.rozk;
  std::uint8_t typ = r->typ;
  if (!WybierzTyp(typ, TListaTypow::Rozkazy)) return;
  if (!WZasiegu(FDane.Pol, pol) || !WZasiegu(FDane.Pol[pol].rozk, rozk)) return;
  if (!RegulaProcedury(pol, static_cast<TTypRozkazu>(typ))) return;
  TRozkaz& zmieniany = Zmieniane().Pol[pol].rozk[rozk];
  // Becoming WriteOnScreen with colours that cannot be read (black on black,
  // what any other kind leaves there) gives it the colours of a new one.
  if (typ == trWriteOnScreen && zmieniany.typ != trWriteOnScreen && zmieniany.wos_KolorTla == zmieniany.wos_KolorLiter)
    UstawDomyslneNapisu(zmieniany);
  // Set last, because the test above needs the former kind to tell a change to WriteOnScreen from
  // choosing it again.
  zmieniany.typ = static_cast<TTypRozkazu>(typ);
  PoEdycji(&TMainForm::ElementRozkazu, pol, rozk);
}

void TMainForm::NagrajMakro() {
  if (!pKl()) return;
  const int pol = FBiezNode.pol;
  TKeyForm f;
  f.UstawTyp(false);
  if (!UruchomKeyForm(f) || !WZasiegu(FDane.Pol, pol)) return;
  TRozkazy& lista = Zmieniane().Pol[pol].rozk;
  // Each recorded press or release becomes one action, in the order recorded, after the actions
  // the command already has.
  for (const TKeyCopyData& kcd : f.Fkcd) {
    const TOperMapKey oper = kcd.down ? tmkDown : tmkUp;
    // Only the low byte is looked up among the modifiers. 0xA3 stands at index 1 there and becomes
    // the TTypKeySpec with value 1; a key not in the table keeps its whole vkCode.
    const auto kod = static_cast<std::uint8_t>(kcd.Key.vkCode & 0xFF);
    const auto* specjalny = std::find(std::begin(KodyKlawiszySpecjalnych), std::end(KodyKlawiszySpecjalnych), kod);
    TRozkaz r;
    if (specjalny != std::end(KodyKlawiszySpecjalnych)) {
      r.typ = trMapSysKey;
      r.sk_TypKeySpec = static_cast<TTypKeySpec>(specjalny - std::begin(KodyKlawiszySpecjalnych));
      r.sk_OperMapKey = oper;
    } else {
      r.typ = trMapKey;
      r.k_vkCode = kcd.Key.vkCode;
      r.k_OperMapKey = oper;
    }
    lista.push_back(std::move(r));
  }
  PoEdycjiPolecenia(pol);
}

// ---------------------------------------------------------------- tree events

void TMainForm::KlawiszDrzewa(TKlawiszDrzewa k) {
  if (FOdswiezamTV) return;
  if (const std::optional<TAkcja> a = vk::AkcjaKlawiszaDrzewa(k, FBiezNode)) Wykonaj(*a);
}

// Asks only for a row under the pointer and a current item; the rules about levels are applied in
// Upusc.
bool TMainForm::MoznaUpuscic(TElement cel) const {
  return WZasiegu(FElementy, cel) && FBiezNode.node != BrakElementu;
}

// Moves or copies a row. A command lands before the target command. A condition or an action lands
// before a target of its own kind, and otherwise at the end of its list in the target's command.
void TMainForm::Upusc(TElement zrodlo, TElement cel, bool kopiuj) {
  if (FOdswiezamTV || zrodlo == cel || !WZasiegu(FElementy, zrodlo) || !WZasiegu(FElementy, cel)) return;
  // Copies, not references: OdswiezTV empties FElementy before these indexes have served their
  // purpose.
  const TDaneNode z = FElementy[zrodlo].dane;
  const TDaneNode c = FElementy[cel].dane;
  if (!WZasiegu(FDane.Pol, z.pol) || !WZasiegu(FDane.Pol, c.pol)) return;
  // A command goes only before another command.
  if (z.level == 0 && c.level != 0) return;

  TElement (TMainForm::*szukaj)(int, int) const = nullptr;
  int polWyniku = c.pol;
  int indWyniku = 0;
  {
    // Held over both the change and the rebuild, since between them the rows do not match the data
    // and a reported selection must be ignored. It ends before WybierzNode, which raises its own.
    TOdswiezanie odswiezanie(*this);
    TPolecenia& lista = Zmieniane().Pol;
    if (z.level == 0) {
      TPolecenie kopia = lista[z.pol];
      int poz = c.pol;
      if (!kopiuj) {
        lista.erase(lista.begin() + z.pol);
        // Erasing an earlier command moves the target down by one. Command 1 dropped on 4 is
        // inserted at 3, just before the old target; command 4 dropped on 1 goes in at 1.
        if (z.pol < c.pol) --poz;
      }
      lista.insert(lista.begin() + poz, std::move(kopia));
      polWyniku = poz;
    } else if (z.level == 1) {
      TWarunki& zrodlowa = lista[z.pol].war;
      if (!WZasiegu(zrodlowa, z.war)) return;
      // Taken by value, because the erase below destroys the original and the target list may be
      // this same one.
      TWarunek rekord = zrodlowa[z.war];
      // -1 means the end of the list, for a target that is not a condition.
      int poz = c.level == 1 ? c.war : -1;
      if (!kopiuj) {
        zrodlowa.erase(zrodlowa.begin() + z.war);
        // Only a removal from the same list shifts the target. As c.war is then at least 1, poz
        // stays at 0 or more and cannot turn into the -1 that means the end.
        if (c.level == 1 && c.pol == z.pol && c.war > z.war) --poz;
      }
      TWarunki& docelowa = lista[c.pol].war;
      if (poz < 0) {
        docelowa.push_back(std::move(rekord));
        poz = static_cast<int>(docelowa.size()) - 1;
      } else {
        docelowa.insert(docelowa.begin() + poz, std::move(rekord));
      }
      szukaj = &TMainForm::ElementWarunku;
      indWyniku = poz;
    } else {
      TRozkazy& zrodlowa = lista[z.pol].rozk;
      if (!WZasiegu(zrodlowa, z.rozk)) return;
      TRozkaz rekord = zrodlowa[z.rozk];
      int poz = c.level == 2 ? c.rozk : -1;
      if (!kopiuj) {
        zrodlowa.erase(zrodlowa.begin() + z.rozk);
        // The same shift as for conditions: action 0 dropped on action 2 of its own command is
        // inserted at 1.
        if (c.level == 2 && c.pol == z.pol && c.rozk > z.rozk) --poz;
      }
      TRozkazy& docelowa = lista[c.pol].rozk;
      if (poz < 0) {
        docelowa.push_back(std::move(rekord));
        poz = static_cast<int>(docelowa.size()) - 1;
      } else {
        docelowa.insert(docelowa.begin() + poz, std::move(rekord));
      }
      szukaj = &TMainForm::ElementRozkazu;
      indWyniku = poz;
    }
    // FBiezNode still names the item current before the drop, and the rebuild notes it as the
    // place for undo. The lookup below needs the new rows.
    OdswiezTV();
  }
  WybierzNode(szukaj ? (this->*szukaj)(polWyniku, indWyniku) : ElementPolecenia(polWyniku));
  UstawZmod();
}

void TMainForm::PoRozwinieciu(TElement e, bool rozwiniety) {
  if (FOdswiezamTV || !WZasiegu(FElementy, e)) return;
  TElementDrzewa& el = FElementy[e];
  if (el.dane.level != 0 || !WZasiegu(FDane.Pol, el.dane.pol)) return;
  // Folding causes no rebuild, so the row and the command's record are both updated here to stay
  // in step.
  el.rozwiniety = rozwiniety;
  Zmieniane().Pol[el.dane.pol].expanded = rozwiniety;
  // Folding is kept in the file but is no edit to undo.
  FZmod = true;
  UstawAkcje();
}

// ---------------------------------------------------------------- writing vorn.dat

void TZapisPrzezPlikTymczasowy::Zapisz(const TWszystkieDane& dane, std::u16string_view sciezkaProgramu) {
  // The path and all the bytes are ready before the write begins, so an exception while making
  // them leaves the file as it was. Errors pass on to ZapiszDane, which reports them.
  ZapiszBezpiecznie(pliki_, SciezkaDanych(sciezkaProgramu), BajtyDanych(dane));
}
