// Life cycle, the hook entries, trigger matching, the computer lock and the
// thread messages.
#include "engine/vo_rozk.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/v_daneXml.h"
#include "xml/rvXML_text.h"

namespace {

// Sets the nesting depth for the event being handled and restores the outer
// one afterwards, also when the hook entry is re-entered by the keys its own
// actions synthesize.
class TZagniezdzenie {
 public:
  TZagniezdzenie(int& glebokosc, int nowa) : glebokosc_(glebokosc), dawna_(glebokosc) { glebokosc_ = nowa; }
  ~TZagniezdzenie() { glebokosc_ = dawna_; }
  TZagniezdzenie(const TZagniezdzenie&) = delete;
  TZagniezdzenie& operator=(const TZagniezdzenie&) = delete;

 private:
  int& glebokosc_;
  int dawna_;
};

std::optional<TKeyMouse> RodzajMyszy(std::uint32_t message, std::uint32_t mouseData) {
  switch (message) {
    case WmMouseMove: return kmMove;
    case WmLButtonDown:
    case WmLButtonUp: return kmLBtn;
    case WmRButtonDown:
    case WmRButtonUp: return kmRBtn;
    case WmMButtonDown:
    case WmMButtonUp: return kmMBtn;
    case WmMouseWheel: return static_cast<std::int32_t>(mouseData) > 0 ? kmWheelFw : kmWheelBk;
    default: return std::nullopt;
  }
}

// Paths of one file spelled by two parts of the system: case and the kind of
// separator do not matter.
std::u16string PorownywalnaSciezka(std::u16string_view s) {
  std::u16string out = rvxml::UpperCaseSimple(s);
  std::replace(out.begin(), out.end(), u'/', u'\\');
  return out;
}

}  // namespace

TSilnik::TSilnik(const TPorty& porty) : porty_(porty) {}

// ---------------------------------------------------------------- life cycle

void TSilnik::UstawSciezkeProgramu(std::u16string_view sciezkaExe) {
  const std::size_t p = sciezkaExe.find_last_of(u"\\/");
  FolderProgramu = p == std::u16string_view::npos ? std::u16string() : std::u16string(sciezkaExe.substr(0, p + 1));
  SciezkaIkon = FolderProgramu + u"Ikony\\";
}

void TSilnik::Zaladuj(TWszystkieDane dane) {
  std::vector<std::int32_t> numery;
  numery.reserve(dane.Pol.size());
  for (std::size_t n = 0; n < dane.Pol.size(); ++n)
    if (dane.Pol[n].kl.typ != tkKoment) numery.push_back(static_cast<std::int32_t>(n));
  UsunKomentarze(dane.Pol);
  UstawDane(std::move(dane), std::move(numery));
  OknoPrzechwytu = 0;
}

void TSilnik::UstawDane(TWszystkieDane dane, std::vector<std::int32_t> numeryWPliku) {
  const bool inneHaslo = dane.konf.pwd_Pwd != konf_->dane.konf.pwd_Pwd;
  auto k = std::make_shared<TKonfiguracjaSilnika>();
  k->dane = std::move(dane);
  k->indeks = BudujIndeks(k->dane.Pol);
  k->dlugoscHasla = DlugoscHaslaSilnika(k->dane.konf.pwd_Pwd);
  k->numeryWPliku = std::move(numeryWPliku);
  k->pokolenie = ++pokolenie_;
  konf_ = std::move(k);
  // Keys typed toward another password mean nothing for this one.
  if (inneHaslo) {
    PozycjaHasla = 1;
    wpisane_.clear();
  }
  ZwolnijBlokadeBezHasla();
}

// A lock that no password can open would hold the keyboard until the engine
// ends; with the password gone, nobody is owed a lock.
void TSilnik::ZwolnijBlokadeBezHasla() {
  if (KompBlokowany && konf_->dlugoscHasla <= 0) {
    KompBlokowany = false;
    PozycjaHasla = 1;
    wpisane_.clear();
  }
}

void TSilnik::Uzbroj() {
  ListaZmiennych.clear();
  porty_.Host->ZalozHooki(konf_->indeks.potrzebnaMysz);
  StrazHakow.Zalozono(porty_.Clock->TickCount());
  WywolajZdarzenie(teInit);
  porty_.Host->ZatrzymajIdle();
  BudujListeIdle();
  BudujListeInterwalow();
  porty_.Host->UruchomIdle();
}

void TSilnik::Przeladuj() {
  porty_.Popup->UkryjOkienko();
  porty_.Host->ZdejmijHooki();
  porty_.Host->ZatrzymajIdle();
  // The loader keeps what it was given when the file cannot be read at all.
  TWszystkieDane dane = konf_->dane;
  porty_.Host->WczytajDane(dane);
  UstawDane(std::move(dane));
  Uzbroj();
}

bool TSilnik::ObsluzKomunikat(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t /*lParam*/) {
  if (msg >= WmVornPrzechwyt && msg <= WmVornInterwal) zagniezdzone_ = 0;  // an outside event
  switch (msg) {
    case WmVornPrzechwyt:
      // Captured keys reveal everything typed, passwords included: only the
      // configurator that came with this engine may ask for them.
      if (wParam == 0) {
        OknoPrzechwytu = 0;
      } else if (KonfiguratorObok(wParam)) {
        OknoPrzechwytu = wParam;
      }
      return true;
    case WmVornHistoria:
      // The history names the keys of the commands and when they were pressed:
      // for the same configurator only, as captured keys are.
      if (wParam != 0 && KonfiguratorObok(wParam))
        porty_.Windows->SendHistoria(
            wParam, SpakujHistorie(Historia.Najnowsze(), porty_.Clock->TickCount(), konf_->pokolenie));
      return true;
    case WmVornPrzeladuj:
      Przeladuj();
      return true;
    case WmVornKomunikat:
      WywolajKomunikat(static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam)));
      return true;
    case WmVornBezczynnosc:
      WywolajBezczynnosc(wParam);
      return true;
    case WmVornWygaszacz:
      WywolajZdarzenie(wParam == 0 ? teScreenSaver_On : teScreenSaver_Off);
      return true;
    case WmVornInterwal:
      WywolajInterwal(wParam);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- hooks

TWerdykt TSilnik::HookKlawiatury(std::uint32_t message, std::uint32_t vkCode, std::uint32_t scanCode,
                                 std::uint32_t flags, std::uintptr_t extraInfo) {
  const bool down = message == WmKeyDown || message == WmSysKeyDown;
  if (!down && message != WmKeyUp && message != WmSysKeyUp) return TWerdykt::Przepusc;
  StrazHakow.Zdarzenie(porty_.Clock->TickCount());
  const int glebokosc = GlebokoscWejscia(extraInfo);
  if (!WLimicieZagniezdzenia(glebokosc)) return TWerdykt::Przepusc;
  TZagniezdzenie z(glebokosc_, glebokosc);

  const bool haslo = KompBlokowany;
  if (KompBlokowany) {
    const int L = konf_->dlugoscHasla;
    if (L <= 0) {
      ZwolnijBlokadeBezHasla();
    } else if (down) {
      WpiszZnakHasla(vkCode);
    } else if (PozycjaHasla > L) {
      KompBlokowany = false;
      wpisane_.clear();
      WywolajZdarzenie(teCompUnblock);
    }
  } else if (CzyPrzechwytywanie()) {
    porty_.Windows->SendCopyData(OknoPrzechwytu, TKeyCopyData{TKey{vkCode, scanCode}, flags, down});
    const TIndeksPolecen& ix = konf_->indeks;
    if (ix.klawisze.count(TIndeksPolecen::Klucz(vkCode, scanCode)) != 0) {
      TRekordHistorii r = NowyRekord(TZrodloHistorii::Klawisz, vkCode);
      r.scan = scanCode;
      r.down = down;
      r.powod = TPowodHistorii::Przechwytywanie;
      r.werdykt = TWerdyktHistorii::Zablokowany;
      Historia.Dodaj(r);
    }
    return TWerdykt::Polknij;
  }
  if (!haslo) return ParujKlawisz(message, vkCode, scanCode) ? TWerdykt::Przepusc : TWerdykt::Polknij;
  // The key was typed at the lock (also the key-up that completed the
  // password): the history never learns it.
  const bool dawne = bezHistorii_;
  bezHistorii_ = true;
  bool przepusc = false;
  try {
    przepusc = ParujKlawisz(message, vkCode, scanCode);
  } catch (...) {
    bezHistorii_ = dawne;
    throw;
  }
  bezHistorii_ = dawne;
  return przepusc ? TWerdykt::Przepusc : TWerdykt::Polknij;
}

TWerdykt TSilnik::HookMyszy(std::uint32_t message, std::uint32_t mouseData, std::uintptr_t extraInfo) {
  StrazHakow.Zdarzenie(porty_.Clock->TickCount());
  const int glebokosc = GlebokoscWejscia(extraInfo);
  if (!WLimicieZagniezdzenia(glebokosc)) return TWerdykt::Przepusc;
  TZagniezdzenie z(glebokosc_, glebokosc);
  return DopasujMysz(message, mouseData) ? TWerdykt::Przepusc : TWerdykt::Polknij;
}

bool TSilnik::KonfiguratorObok(TUchwyt okno) {
  if (FolderProgramu.empty()) return false;
  // The two paths come from different calls and may spell one file
  // differently (short names, a substituted drive, a junction): the file's
  // identity decides, the text only when a file cannot be opened.
  const std::u16string okna = porty_.Services->NazwaProcesuOkna(okno);
  const std::u16string nasz = FolderProgramu + u"VornKonfig.exe";
  const std::optional<bool> tenSam = porty_.Services->TenSamPlik(okna, nasz);
  return tenSam ? *tenSam : PorownywalnaSciezka(okna) == PorownywalnaSciezka(nasz);
}

bool TSilnik::WLimicieZagniezdzenia(int glebokosc) {
  if (glebokosc > MaksZagniezdzenie) return false;
  if (glebokosc == 0) {
    zagniezdzone_ = 0;
    return true;
  }
  return ++zagniezdzone_ <= MaksZdarzenZagniezdzonych;
}

// The password is stored as a salted hash, so the typed keys cannot be compared
// one by one: the engine keeps the last L key-downs and asks whether they are
// the password. The hash is computed only once L keys are there.
void TSilnik::WpiszZnakHasla(std::uint32_t vkCode) {
  const int L = konf_->dlugoscHasla;
  if (PozycjaHasla <= 1 || PozycjaHasla > L) wpisane_.clear();
  wpisane_.push_back(static_cast<char16_t>(vkCode & 0xFFFFu));
  const std::size_t dl = static_cast<std::size_t>(L);
  if (wpisane_.size() > dl) wpisane_.erase(0, wpisane_.size() - dl);
  if (wpisane_.size() == dl && SprawdzHaslo(konf_->dane.konf.pwd_Pwd, wpisane_)) {
    PozycjaHasla = L + 1;
  } else {
    PozycjaHasla = static_cast<std::int32_t>(std::min(wpisane_.size(), dl - 1)) + 1;
  }
}

bool TSilnik::PotrzebnaMysz() const { return konf_->indeks.potrzebnaMysz; }

bool TSilnik::CzyPrzechwytywanie() {
  if (OknoPrzechwytu == 0) return false;
  if (!porty_.Windows->IsWindow(OknoPrzechwytu)) {
    OknoPrzechwytu = 0;
    return false;
  }
  return true;
}

std::int32_t TSilnik::ZnajdzKlawisz(std::uint32_t vkCode, std::uint32_t scanCode, bool down, bool& przepusc,
                                    std::uint64_t& zapis) {
  przepusc = !KompBlokowany;
  zapis = 0;
  const TIndeksPolecen& ix = konf_->indeks;
  if (vkCode < ix.uzyteVk.size() && !ix.uzyteVk.test(vkCode)) return -1;
  const auto& klawisze = ix.klawisze;
  const auto it = klawisze.find(TIndeksPolecen::Klucz(vkCode, scanCode));
  if (it == klawisze.end()) return -1;
  if (KompBlokowany || bezHistorii_) {
    // The lock takes the keys as the password: nothing of them is recorded.
    for (const std::int32_t i : it->second) {
      const TPolecenie& p = konf_->dane.Pol[static_cast<std::size_t>(i)];
      if (KompBlokowany && !p.kl.DzialajGdyKompBl) {
        przepusc = false;
        return -1;
      }
      if (SprawdzWarunki(p.war)) return i;
    }
    return -1;
  }
  TRekordHistorii r = NowyRekord(TZrodloHistorii::Klawisz, vkCode);
  r.scan = scanCode;
  r.down = down;
  r.werdykt = TWerdyktHistorii::Przepuszczony;
  std::int32_t wynik = -1;
  for (const std::int32_t i : it->second) {
    const TPolecenie& p = konf_->dane.Pol[static_cast<std::size_t>(i)];
    const std::int32_t k = PierwszyNiespelniony(p.war);
    if (k < 0) {
      DodajKandydata(r, KandydatHistorii(*konf_, i, -1));
      wynik = i;
      break;
    }
    DodajKandydata(r, KandydatHistorii(*konf_, i, k));
  }
  r.powod = PowodZKandydatow(r);
  zapis = Historia.Dodaj(r);
  return wynik;
}

TRekordHistorii TSilnik::NowyRekord(TZrodloHistorii zrodlo, std::uint32_t wartosc) const {
  TRekordHistorii r;
  r.czas = porty_.Clock->TickCount();
  r.pokolenie = konf_->pokolenie;
  r.zrodlo = zrodlo;
  r.wartosc = wartosc;
  r.glebokosc = static_cast<std::uint8_t>(std::clamp(glebokosc_, 0, 255));
  return r;
}

bool TSilnik::DopasujKlawisz(std::uint32_t message, std::uint32_t vkCode, std::uint32_t scanCode) {
  const bool down = message == WmKeyDown || message == WmSysKeyDown;
  const auto konf = konf_;  // the commands stay alive while they run
  bool przepusc = false;
  std::uint64_t zapis = 0;
  const std::int32_t i = ZnajdzKlawisz(vkCode, scanCode, down, przepusc, zapis);
  if (i >= 0) przepusc = WykonajRozkazy(false, konf->dane.Pol[static_cast<std::size_t>(i)].rozk, down, true);
  Historia.UstawWerdykt(zapis, przepusc);
  return przepusc;
}

// A key-up matched afresh can miss the command of its key-down when a condition
// changed in between (a modifier released, a variable set) or a save reloaded
// the configuration: the up pass that releases what the down pressed would
// never run, and an up swallowed after a passed down leaves the key held in the
// system. So the key-up follows its key-down: the command that ran it, from the
// configuration it belonged to, or a pass when the key-down was passed.
// Auto-repeated key-downs are matched afresh like any key-down; when one finds
// another command, the previous command's up pass runs first, and the key-up is
// passed when any key-down of the press was.
bool TSilnik::ParujKlawisz(std::uint32_t message, std::uint32_t vkCode, std::uint32_t scanCode) {
  const bool down = message == WmKeyDown || message == WmSysKeyDown;
  const std::uint64_t klucz = TIndeksPolecen::Klucz(vkCode, scanCode);
  const auto konf = konf_;
  std::optional<TWcisniety> byl;
  for (std::size_t n = 0; n < wcisniete_.size(); ++n) {
    if (wcisniete_[n].klucz != klucz) continue;
    byl = std::move(wcisniete_[n]);
    // Taken out now: the actions below may re-enter with this very key.
    wcisniete_[n] = std::move(wcisniete_.back());
    wcisniete_.pop_back();
    break;
  }
  const auto odpusc = [&](const TWcisniety& w) {
    if (w.polecenie >= 0 && w.konf != nullptr)
      WykonajRozkazy(false, w.konf->dane.Pol[static_cast<std::size_t>(w.polecenie)].rozk, false, true);
  };
  if (!down) {
    // Nothing remembered (no key-down seen, the engine started while the key
    // was held): matched afresh.
    if (!byl) return DopasujKlawisz(message, vkCode, scanCode);
    if (byl->wHistorii && !KompBlokowany && !bezHistorii_) {
      TRekordHistorii r = NowyRekord(TZrodloHistorii::Klawisz, vkCode);
      r.scan = scanCode;
      r.werdykt = byl->przepuszczony ? TWerdyktHistorii::Przepuszczony : TWerdyktHistorii::Zablokowany;
      if (byl->polecenie >= 0 && byl->konf != nullptr) {
        r.pokolenie = byl->konf->pokolenie;
        DodajKandydata(r, KandydatHistorii(*byl->konf, byl->polecenie, -1));
        r.powod = TPowodHistorii::Uruchomione;
      } else {
        r.powod = TPowodHistorii::JakWcisniecie;
      }
      Historia.Dodaj(r);
    }
    odpusc(*byl);
    return byl->przepuszczony;
  }
  bool przepusc = false;
  std::uint64_t zapis = 0;
  const std::int32_t i = ZnajdzKlawisz(vkCode, scanCode, true, przepusc, zapis);
  if (byl && (byl->polecenie != i || byl->konf != konf)) odpusc(*byl);
  if (i >= 0) przepusc = WykonajRozkazy(false, konf->dane.Pol[static_cast<std::size_t>(i)].rozk, true, true);
  Historia.UstawWerdykt(zapis, przepusc);
  // Only a few keys are ever held at once; many more means key-ups that never
  // came (a hook the system dropped for a while), and they are forgotten.
  if (wcisniete_.size() >= 256) wcisniete_.clear();
  TWcisniety teraz{klucz, i >= 0 ? konf : nullptr, i, przepusc || (byl && byl->przepuszczony), zapis != 0};
  // A key-down that ran nothing and was swallowed (the lock) leaves its key-up
  // to be matched afresh: an extra key-up harms nobody, and the one after the
  // last password key is the first key of the unlocked desktop.
  if (teraz.polecenie < 0 && !teraz.przepuszczony) return przepusc;
  // A nested event of this key may have put it back meanwhile.
  for (TWcisniety& w : wcisniete_) {
    if (w.klucz == klucz) {
      w = std::move(teraz);
      return przepusc;
    }
  }
  wcisniete_.push_back(std::move(teraz));
  return przepusc;
}

bool TSilnik::DopasujMysz(std::uint32_t message, std::uint32_t mouseData) {
  const auto rodzaj = RodzajMyszy(message, mouseData);
  if (!rodzaj) return !KompBlokowany;
  const bool down = message == WmLButtonDown || message == WmRButtonDown || message == WmMButtonDown;
  const auto& lista = konf_->indeks.mysz[*rodzaj];
  if (lista.empty()) return !KompBlokowany;
  const auto konf = konf_;
  if (KompBlokowany) {
    // Input at the lock is never recorded.
    for (const std::int32_t i : lista) {
      const TPolecenie& p = konf->dane.Pol[static_cast<std::size_t>(i)];
      if (!p.kl.DzialajGdyKompBl) return false;
      if (SprawdzWarunki(p.war)) {
        if (*rodzaj == kmWheelFw || *rodzaj == kmWheelBk)
          return WykonajRozkazy(WykonajRozkazy(false, p.rozk, true, true), p.rozk, false, true);
        return WykonajRozkazy(false, p.rozk, down, true);
      }
    }
    return false;
  }
  TRekordHistorii r = NowyRekord(TZrodloHistorii::Mysz, static_cast<std::uint32_t>(*rodzaj));
  r.down = down;
  r.werdykt = TWerdyktHistorii::Przepuszczony;
  for (const std::int32_t i : lista) {
    const TPolecenie& p = konf->dane.Pol[static_cast<std::size_t>(i)];
    const std::int32_t k = PierwszyNiespelniony(p.war);
    if (k < 0) {
      DodajKandydata(r, KandydatHistorii(*konf, i, -1));
      r.powod = TPowodHistorii::Uruchomione;
      const std::uint64_t zapis = Historia.Dodaj(r);
      bool przepusc = false;
      if (*rodzaj == kmWheelFw || *rodzaj == kmWheelBk)
        przepusc = WykonajRozkazy(WykonajRozkazy(false, p.rozk, true, true), p.rozk, false, true);
      else
        przepusc = WykonajRozkazy(false, p.rozk, down, true);
      Historia.UstawWerdykt(zapis, przepusc);
      return przepusc;
    }
    DodajKandydata(r, KandydatHistorii(*konf, i, k));
  }
  r.powod = PowodZKandydatow(r);
  Historia.Dodaj(r);
  return true;
}

// ---------------------------------------------------------------- helpers

int DlugoscHaslaSilnika(std::u16string_view zapisane) {
  if (zapisane.starts_with(ZnacznikHasla)) {
    std::u16string_view iteracje = zapisane.substr(ZnacznikHasla.size());
    iteracje = iteracje.substr(0, iteracje.find(u'$'));
    std::uint64_t n = 0;
    if (iteracje.empty() || iteracje.size() > 10) return 0;
    for (const char16_t c : iteracje) {
      if (c < u'0' || c > u'9') return 0;
      n = n * 10 + static_cast<std::uint64_t>(c - u'0');
    }
    if (n > MaksIteracjeHaslaSilnika) return 0;
  }
  return DlugoscHasla(zapisane);
}

TKandydatHistorii KandydatHistorii(const TKonfiguracjaSilnika& konf, std::int32_t i, std::int32_t niespelniony) {
  TKandydatHistorii k{konf.NumerWPliku(i), 0, 0, TWynikKandydata::Uruchomiony};
  if (niespelniony >= 0) {
    const TWarunki& war = konf.dane.Pol[static_cast<std::size_t>(i)].war;
    k.wynik = TWynikKandydata::Warunek;
    k.warunek = static_cast<std::uint16_t>(std::min(niespelniony, 0xFFFF));
    k.typWarunku = static_cast<std::uint8_t>(war[static_cast<std::size_t>(niespelniony)].typ);
  }
  return k;
}

void UsunKomentarze(TPolecenia& pol) {
  std::erase_if(pol, [](const TPolecenie& p) { return p.kl.typ == tkKoment; });
}

bool PotrzebnaMysz(const TPolecenia& pol) {
  for (const TPolecenie& p : pol) {
    if (p.kl.typ == tkMouse) return true;
    for (const TRozkaz& r : p.rozk)
      if (r.typ == trCompBlock) return true;
  }
  return false;
}

std::u16string DuzeAscii(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

TIndeksPolecen BudujIndeks(const TPolecenia& pol) {
  TIndeksPolecen ix;
  for (std::size_t n = 0; n < pol.size(); ++n) {
    const auto i = static_cast<std::int32_t>(n);
    const TKlawisz& kl = pol[n].kl;
    switch (kl.typ) {
      case tkKey:
        ix.klawisze[TIndeksPolecen::Klucz(kl.k_Key.vkCode, kl.k_Key.ScanCode)].push_back(i);
        if (kl.k_Key.vkCode < ix.uzyteVk.size()) ix.uzyteVk.set(kl.k_Key.vkCode);
        break;
      case tkMouse:
        if (WZakresie(kl.m_Mouse)) ix.mysz[kl.m_Mouse].push_back(i);
        break;
      case tkVornMsg: ix.komunikaty[kl.dm_Msg].push_back(i); break;
      case tkEvent:
        if (WZakresie(kl.e_TypEventu)) ix.zdarzenia[kl.e_TypEventu].push_back(i);
        break;
      case tkProc: ix.procedury[DuzeAscii(kl.p_Nazwa)].push_back(i); break;
      default: break;
    }
  }
  ix.potrzebnaMysz = PotrzebnaMysz(pol);
  return ix;
}
