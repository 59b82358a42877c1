#include "common/v_daneXml.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "common/v_daneXml_tekst.h"
#include "common/v_sciezka.h"
#include "xml/rvXML_text.h"
#include "xml/rvXML.h"

namespace {

constexpr std::u16string_view NazwaPliku = u"vorn.dat";

// "Zmian należy dokonywać tylko poprzez program VornKonf. W innym wypadku coś może nie działać."
constexpr std::u16string_view KomentarzPliku =
    u"Zmian nale\u017Cy dokonywa\u0107 tylko poprzez program VornKonf. "
    u"W innym wypadku co\u015B mo\u017Ce nie dzia\u0142a\u0107.";

// Comment node names are never written; any name would do.
constexpr std::u16string_view NazwaKomentarza = u"a";

// Notes for people reading the file, by kind ordinal.
constexpr std::u16string_view OpisKlawisza[] = {
    u"Key", u"VornMsg", u"Procedure", u"Comment", u"Mouse", u"Event", u"UserIdle", u"Interval",
};
constexpr std::u16string_view OpisWarunku[] = {
    u"SysKeyDown", u"IfProgram", u"IfVar", u"IfCompBlocked", u"KeyDown", u"Maska IP", u"IfScreenSaverRunning",
};
constexpr std::u16string_view OpisRozkazu[] = {
    u"MapKey",        u"MapSysKey",        u"Run",          u"Winamp2",           u"CallProc",
    u"CD",            u"Mouse",            u"ShowWindowBMP", u"HideWindowBMP",    u"SetVar",
    u"CompBlock",     u"UnblockKey",       u"SetClipboardText", u"WriteOnScreen", u"Delay",
    u"WindowToMonitor", u"MonitorBrightness", u"Spotify",
};
static_assert(std::size(OpisKlawisza) == LiczbaWartosci<TTypKlawisza>);
static_assert(std::size(OpisWarunku) == LiczbaWartosci<TTypWarunku>);
static_assert(std::size(OpisRozkazu) == LiczbaWartosci<TTypRozkazu>);

constexpr TColor DomyslnyKolorTla = 16777215;  // white

bool JestSeparatorem(char16_t c) {
#ifdef _WIN32
  if (c == u':') return true;  // "C:vorn.exe"
#endif
  return c == u'\\' || c == u'/';
}

std::u16string NazwaIndeksu(std::size_t i) {
  const std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

// ---------------------------------------------------------------- writing

// Every element is created, even an empty one: the writer leaves out what has
// nothing to show, and a parent of only empty elements still gets its tags.

void ZapiszTekst(TrvXMLNode& n, std::u16string_view nazwa, std::u16string_view tekst) {
  n.Append(nazwa, tekst);
}

template <class E>
void ZapiszEnum(TrvXMLNode& n, std::u16string_view nazwa, E v) {
  n.Append(nazwa, static_cast<int>(v));
}

void ZapiszKomentarz(TrvXMLNode& n, std::u16string_view tekst) { n.Append(NazwaKomentarza, tekst, nComment); }

void ZapiszUst(TrvXMLNode& n, const TUstOkienka& u) {
  ZapiszEnum(n, u"pozH", u.pozH);
  ZapiszEnum(n, u"pozV", u.pozV);
  n.Append(u"margines.X", u.margines.X);
  n.Append(u"margines.Y", u.margines.Y);
  n.Append(u"Transparent", u.Transparent);
  n.Append(u"CzasWysw", u.CzasWysw);
}

void ZapiszKlucz(TrvXMLNode& n, const TKey& k) {
  n.Append(u"vkCode", k.vkCode);
  n.Append(u"ScanCode", k.ScanCode);
}

void ZapiszKlawisz(TrvXMLNode& n, const TKlawisz& k) {
  n.Attr.Append(u"typ", static_cast<int>(k.typ));
  if (WZakresie(k.typ)) ZapiszKomentarz(n, OpisKlawisza[k.typ]);
  n.Append(u"DzialajGdyKompBl", k.DzialajGdyKompBl);
  switch (k.typ) {
    case tkKey: ZapiszKlucz(n, k.k_Key); break;
    case tkVornMsg: n.Append(u"dm_Msg", k.dm_Msg); break;
    case tkProc: ZapiszTekst(n, u"p_Nazwa", k.p_Nazwa); break;
    case tkKoment: ZapiszTekst(n, u"kom_Tekst", k.kom_Tekst); break;
    case tkMouse: ZapiszEnum(n, u"m_Mouse", k.m_Mouse); break;
    case tkEvent: ZapiszEnum(n, u"e_TypEventu", k.e_TypEventu); break;
    case tkUserIdle: n.Append(u"i_CzasS", k.i_CzasS); break;
    case tkInterval: n.Append(u"int_CzasS", k.int_CzasS); break;
    default: break;  // unknown kind: kept by its number, no fields
  }
}

void ZapiszWarunek(TrvXMLNode& n, const TWarunek& w) {
  n.Attr.Append(u"typ", static_cast<int>(w.typ));
  if (WZakresie(w.typ)) ZapiszKomentarz(n, OpisWarunku[w.typ]);
  switch (w.typ) {
    case twSysKeyDown:
      ZapiszEnum(n, u"skd_KeyDown", w.skd_KeyDown);
      n.Append(u"skd_StanOn", w.skd_StanOn);
      break;
    case twIfProgram: ZapiszTekst(n, u"ip_Path", w.ip_Path); break;
    case twIfVar:
      ZapiszTekst(n, u"iv_Nazwa", w.iv_Nazwa);
      ZapiszEnum(n, u"iv_Por", w.iv_Por);
      n.Append(u"iv_Wart", w.iv_Wart);
      break;
    case twIfCompBlocked: n.Append(u"icb_Blocked", w.icb_Blocked); break;
    case twIfKeyDown:
      ZapiszKlucz(n, w.ikd_Key);
      n.Append(u"ikd_StanOn", w.ikd_StanOn);
      break;
    case twIPMask:
      ZapiszTekst(n, u"ipm_Maska", w.ipm_Maska);
      ZapiszTekst(n, u"ipm_Wart", w.ipm_Wart);
      n.Append(u"ipm_Neg", w.ipm_Neg);
      break;
    case twScreenSaverRunning: n.Append(u"ssr_Running", w.ssr_Running); break;
    default: break;
  }
}

void ZapiszRozkaz(TrvXMLNode& n, const TRozkaz& r) {
  n.Attr.Append(u"typ", static_cast<int>(r.typ));
  if (WZakresie(r.typ)) ZapiszKomentarz(n, OpisRozkazu[r.typ]);
  switch (r.typ) {
    case trMapKey:
      n.Append(u"k_vkCode", r.k_vkCode);
      ZapiszEnum(n, u"k_OperMapKey", r.k_OperMapKey);
      break;
    case trMapSysKey:
      ZapiszEnum(n, u"sk_TypKeySpec", r.sk_TypKeySpec);
      ZapiszEnum(n, u"sk_OperMapKey", r.sk_OperMapKey);
      break;
    case trRun: ZapiszTekst(n, u"r_Path", r.r_Path); break;
    case trWinamp2:
      ZapiszEnum(n, u"w2_Rozk", r.w2_Rozk);
      ZapiszTekst(n, u"w2_Path", r.w2_Path);
      break;
    case trProc: ZapiszTekst(n, u"p_Nazwa", r.p_Nazwa); break;
    case trCD:
      // A drive of code 0 (never chosen) is left empty rather than written as a
      // control character; it reads back as "A" either way.
      ZapiszTekst(n, u"cd_Dysk", r.cd_Dysk == 0 ? std::u16string_view() : std::u16string_view(&r.cd_Dysk, 1));
      ZapiszEnum(n, u"cd_Cmd", r.cd_Cmd);
      break;
    case trMouse:
      ZapiszEnum(n, u"m_Mouse", r.m_Mouse);
      ZapiszEnum(n, u"m_OperMapKey", r.m_OperMapKey);
      n.Append(u"m_pt.x", r.m_pt.X);
      n.Append(u"m_pt.y", r.m_pt.Y);
      n.Append(u"m_wheel", r.m_wheel);
      break;
    case trShowWindow:
      ZapiszTekst(n, u"sw_Path", r.sw_Path);
      ZapiszUst(*n.Append(u"sw_Ust"), r.sw_Ust);
      break;
    case trSetVar:
      ZapiszTekst(n, u"sv_Nazwa", r.sv_Nazwa);
      n.Append(u"sv_Wart", r.sv_Wart);
      break;
    case trSetClprText: ZapiszTekst(n, u"sct_Tekst", r.sct_Tekst); break;
    case trWriteOnScreen:
      ZapiszTekst(n, u"wos_Tekst", r.wos_Tekst);
      n.Append(u"wos_KolorTla", r.wos_KolorTla);
      n.Append(u"wos_KolorLiter", r.wos_KolorLiter);
      ZapiszUst(*n.Append(u"wos_Ust"), r.wos_Ust);
      break;
    case trCzekaj: n.Append(u"cz_CzasMS", r.cz_CzasMS); break;
    case trWindowToMonitor: ZapiszEnum(n, u"wtm_Mode", r.wtm_Mode); break;
    case trScreenBrightness:
      n.Append(u"sbr_Value", static_cast<int>(r.sbr_Value));
      n.Append(u"sbr_ValueAbs", r.sbr_ValueAbs);
      break;
    case trSpotify: ZapiszEnum(n, u"spf_Ster", r.spf_Ster); break;
    case trHideWindow:
    case trCompBlock:
    case trUnblockKey:
    default: break;
  }
}

void ZapiszPolecenie(TrvXMLNode& n, const TPolecenie& p) {
  n.Append(u"expanded", p.expanded);
  ZapiszKlawisz(*n.Append(u"Klawisz"), p.kl);
  if (!p.war.empty()) {
    TrvXMLNode& lista = *n.Append(u"Warunki");
    for (std::size_t i = 0; i < p.war.size(); ++i) ZapiszWarunek(*lista.Append(NazwaIndeksu(i)), p.war[i]);
  }
  if (!p.rozk.empty()) {
    TrvXMLNode& lista = *n.Append(u"Rozkazy");
    for (std::size_t i = 0; i < p.rozk.size(); ++i) ZapiszRozkaz(*lista.Append(NazwaIndeksu(i)), p.rozk[i]);
  }
}

// ---------------------------------------------------------------- reading
//
// Every element is looked up once, by name without regard to case, in its
// parent; a missing one reads as an empty one and gives the field's default.

const TrvXMLNode& PustyWezel() {
  static const TrvXMLNode pusty;
  return pusty;
}

// The fields of one element, looked up as NodeByName would (the first child of
// that name, any case), but cheaply when they come in the order they are asked
// for, as the writer puts them. The children before the cursor are all nameless
// (comments) or were found for earlier names; as the names asked of one element
// differ from each other, none of those children can be the first of a later
// name, so a match at the cursor is the first one. Anything else is searched
// from the start.
class Pola {
 public:
  explicit Pola(const TrvXMLNode& wezel) : wezel_(wezel), dzieci_(wezel.Children()) {}

  const TrvXMLNode* operator()(std::u16string_view nazwa) {
    while (kursor_ < dzieci_.size() && dzieci_[kursor_]->Name.empty()) ++kursor_;
    if (kursor_ < dzieci_.size()) {
      const TrvXMLNode* n = dzieci_[kursor_];
      const std::u16string_view jego = n->Name;
      if (jego == nazwa || rvxml::SameTextFull(jego, nazwa)) {
        ++kursor_;
        return n;
      }
    }
    return wezel_.NodeByName(nazwa);
  }

 private:
  const TrvXMLNode& wezel_;
  std::span<TrvXMLNode* const> dzieci_;
  std::size_t kursor_ = 0;
};

const TrvXMLNode& Wezel(Pola& pola, std::u16string_view nazwa) {
  const TrvXMLNode* n = pola(nazwa);
  return n ? *n : PustyWezel();
}

std::int32_t CzytajInt(Pola& pola, std::u16string_view nazwa, std::int32_t df = 0) {
  const TrvXMLNode* n = pola(nazwa);
  return n ? static_cast<std::int32_t>(n->GetValueIntDf(df)) : df;
}

// Cardinal fields keep the 32-bit pattern of the signed number. The writer puts
// them as unsigned numbers, so those above 2147483647 are taken too: otherwise
// a value read from "-1" would come back from the next save as 0.
std::uint32_t CzytajCardinal(Pola& pola, std::u16string_view nazwa) {
  const TrvXMLNode* n = pola(nazwa);
  if (n == nullptr) return 0;
  std::u16string_view t = n->ValueRAW;
  if (t.starts_with(u'+')) t.remove_prefix(1);
  std::uint64_t v = 0;
  bool cyfry = !t.empty();
  for (const char16_t c : t) {
    if (c < u'0' || c > u'9' || v > 0xFFFFFFFFu) {
      cyfry = false;
      break;
    }
    v = v * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (cyfry && v <= 0xFFFFFFFFu) return static_cast<std::uint32_t>(v);
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(n->GetValueIntDf(0)));
}

// Ordinals take the low 8 bits, in range or not (v_def.h).
template <class E>
E DoEnum(std::int64_t v) {
  return static_cast<E>(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v)));
}

template <class E>
E CzytajEnum(Pola& pola, std::u16string_view nazwa) {
  return DoEnum<E>(CzytajInt(pola, nazwa));
}

bool CzytajBool(Pola& pola, std::u16string_view nazwa) {
  const TrvXMLNode* n = pola(nazwa);
  return n && n->GetValueBoolDf(false);
}

std::u16string CzytajTekst(Pola& pola, std::u16string_view nazwa) {
  const TrvXMLNode* n = pola(nazwa);
  return n ? n->Value() : std::u16string();
}

template <class E>
E CzytajTyp(const TrvXMLNode& n) {
  return DoEnum<E>(n.Attr.AttrValueDf(u"typ", 0));
}

void CzytajUst(const TrvXMLNode& wezel, TUstOkienka& u) {
  Pola n(wezel);
  u.pozH = CzytajEnum<TUstOkienkaH>(n, u"pozH");
  u.pozV = CzytajEnum<TUstOkienkaV>(n, u"pozV");
  u.margines.X = CzytajInt(n, u"margines.X");
  u.margines.Y = CzytajInt(n, u"margines.Y");
  u.Transparent = CzytajBool(n, u"Transparent");
  u.CzasWysw = CzytajInt(n, u"CzasWysw");
}

void CzytajKlucz(Pola& n, TKey& k) {
  k.vkCode = CzytajCardinal(n, u"vkCode");
  k.ScanCode = CzytajCardinal(n, u"ScanCode");
}

void CzytajKlawisz(const TrvXMLNode& wezel, TKlawisz& k) {
  Pola n(wezel);
  k.typ = CzytajTyp<TTypKlawisza>(wezel);
  k.DzialajGdyKompBl = CzytajBool(n, u"DzialajGdyKompBl");
  switch (k.typ) {
    case tkKey: CzytajKlucz(n, k.k_Key); break;
    case tkVornMsg: k.dm_Msg = CzytajInt(n, u"dm_Msg"); break;
    case tkProc: k.p_Nazwa = CzytajTekst(n, u"p_Nazwa"); break;
    case tkKoment: k.kom_Tekst = CzytajTekst(n, u"kom_Tekst"); break;
    case tkMouse: k.m_Mouse = CzytajEnum<TKeyMouse>(n, u"m_Mouse"); break;
    case tkEvent: k.e_TypEventu = CzytajEnum<TTypEventu>(n, u"e_TypEventu"); break;
    case tkUserIdle: k.i_CzasS = CzytajInt(n, u"i_CzasS"); break;
    case tkInterval: k.int_CzasS = CzytajInt(n, u"int_CzasS"); break;
    default: break;
  }
}

void CzytajWarunek(const TrvXMLNode& wezel, TWarunek& w) {
  Pola n(wezel);
  w.typ = CzytajTyp<TTypWarunku>(wezel);
  switch (w.typ) {
    case twSysKeyDown:
      w.skd_KeyDown = CzytajEnum<TTypKeyDown>(n, u"skd_KeyDown");
      w.skd_StanOn = CzytajBool(n, u"skd_StanOn");
      break;
    case twIfProgram: w.ip_Path = CzytajTekst(n, u"ip_Path"); break;
    case twIfVar:
      w.iv_Nazwa = CzytajTekst(n, u"iv_Nazwa");
      w.iv_Por = CzytajEnum<TTypPorownania>(n, u"iv_Por");
      w.iv_Wart = CzytajInt(n, u"iv_Wart");
      break;
    case twIfCompBlocked: w.icb_Blocked = CzytajBool(n, u"icb_Blocked"); break;
    case twIfKeyDown:
      CzytajKlucz(n, w.ikd_Key);
      w.ikd_StanOn = CzytajBool(n, u"ikd_StanOn");
      break;
    case twIPMask:
      w.ipm_Maska = CzytajTekst(n, u"ipm_Maska");
      w.ipm_Wart = CzytajTekst(n, u"ipm_Wart");
      w.ipm_Neg = CzytajBool(n, u"ipm_Neg");
      break;
    case twScreenSaverRunning: w.ssr_Running = CzytajBool(n, u"ssr_Running"); break;
    default: break;
  }
}

void CzytajRozkaz(const TrvXMLNode& wezel, TRozkaz& r) {
  Pola n(wezel);
  r.typ = CzytajTyp<TTypRozkazu>(wezel);
  switch (r.typ) {
    case trMapKey:
      r.k_vkCode = CzytajCardinal(n, u"k_vkCode");
      r.k_OperMapKey = CzytajEnum<TOperMapKey>(n, u"k_OperMapKey");
      break;
    case trMapSysKey:
      r.sk_TypKeySpec = CzytajEnum<TTypKeySpec>(n, u"sk_TypKeySpec");
      r.sk_OperMapKey = CzytajEnum<TOperMapKey>(n, u"sk_OperMapKey");
      break;
    case trRun: r.r_Path = CzytajTekst(n, u"r_Path"); break;
    case trWinamp2:
      r.w2_Rozk = CzytajEnum<TRozk_Winamp2>(n, u"w2_Rozk");
      r.w2_Path = CzytajTekst(n, u"w2_Path");
      break;
    case trProc: r.p_Nazwa = CzytajTekst(n, u"p_Nazwa"); break;
    case trCD: {
      const TrvXMLNode* dysk = n(u"cd_Dysk");
      const std::u16string_view surowy = dysk ? std::u16string_view(dysk->ValueRAW) : std::u16string_view();
      // Only an entity needs decoding; the first character of plain text is
      // taken as it stands.
      if (surowy.empty()) {
        r.cd_Dysk = u'A';
      } else if (surowy[0] != u'&') {
        r.cd_Dysk = surowy[0];
      } else {
        const std::u16string d = dysk->Value();
        r.cd_Dysk = d.empty() ? u'A' : d[0];
      }
      // Older files said only open or close.
      if (const TrvXMLNode* open = n(u"cd_Open")) {
        r.cd_Cmd = open->GetValueBoolDf(false) ? cdcOpen : cdcClose;
      } else {
        r.cd_Cmd = CzytajEnum<TCDCommand>(n, u"cd_Cmd");
      }
      break;
    }
    case trMouse:
      r.m_Mouse = CzytajEnum<TMouseRozk>(n, u"m_Mouse");
      r.m_OperMapKey = CzytajEnum<TOperMapKey>(n, u"m_OperMapKey");
      r.m_pt.X = CzytajInt(n, u"m_pt.x");
      r.m_pt.Y = CzytajInt(n, u"m_pt.y");
      r.m_wheel = CzytajInt(n, u"m_wheel");
      break;
    case trShowWindow:
      r.sw_Path = CzytajTekst(n, u"sw_Path");
      CzytajUst(Wezel(n, u"sw_Ust"), r.sw_Ust);
      break;
    case trSetVar:
      r.sv_Nazwa = CzytajTekst(n, u"sv_Nazwa");
      r.sv_Wart = CzytajInt(n, u"sv_Wart");
      break;
    case trSetClprText: r.sct_Tekst = CzytajTekst(n, u"sct_Tekst"); break;
    case trWriteOnScreen:
      r.wos_Tekst = CzytajTekst(n, u"wos_Tekst");
      r.wos_KolorTla = CzytajInt(n, u"wos_KolorTla", DomyslnyKolorTla);
      r.wos_KolorLiter = CzytajInt(n, u"wos_KolorLiter");
      CzytajUst(Wezel(n, u"wos_Ust"), r.wos_Ust);
      break;
    case trCzekaj: r.cz_CzasMS = static_cast<std::uint16_t>(static_cast<std::uint32_t>(CzytajInt(n, u"cz_CzasMS"))); break;
    case trWindowToMonitor: r.wtm_Mode = CzytajEnum<TWindowToMonitor>(n, u"wtm_Mode"); break;
    case trScreenBrightness:
      r.sbr_Value = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(CzytajInt(n, u"sbr_Value"))));
      r.sbr_ValueAbs = CzytajBool(n, u"sbr_ValueAbs");
      break;
    case trSpotify: r.spf_Ster = CzytajEnum<TSpotifySter>(n, u"spf_Ster"); break;
    default: break;
  }
}

// Lists go by position: every child counts, whatever its name or kind.
void CzytajPolecenie(const TrvXMLNode& wezel, TPolecenie& p) {
  Pola n(wezel);
  p.expanded = CzytajBool(n, u"expanded");
  CzytajKlawisz(Wezel(n, u"Klawisz"), p.kl);
  const auto& warunki = Wezel(n, u"Warunki").Children();
  p.war.resize(warunki.size());
  for (std::size_t i = 0; i < warunki.size(); ++i) CzytajWarunek(*warunki[i], p.war[i]);
  const auto& rozkazy = Wezel(n, u"Rozkazy").Children();
  p.rozk.resize(rozkazy.size());
  for (std::size_t i = 0; i < rozkazy.size(); ++i) CzytajRozkaz(*rozkazy[i], p.rozk[i]);
}

}  // namespace

std::u16string SciezkaDanych(std::u16string_view programPath) {
  std::u16string sciezka = programPath.empty() ? SciezkaProgramu() : std::u16string(programPath);
  std::size_t folder = sciezka.size();
  while (folder > 0 && !JestSeparatorem(sciezka[folder - 1])) --folder;
  sciezka.resize(folder);
  sciezka += NazwaPliku;
  return sciezka;
}

void CzytajPlikDanych(TWszystkieDane& dane, std::u16string_view programPath) {
  TrvXML xml;
  // A failed or partial parse is not an error here: whatever was read counts.
  (void)xml.LoadFromFile(SciezkaDanych(programPath));
  CzytajDokumentDanych(xml, dane);
}

void CzytajDokumentDanych(const TrvXML& xml, TWszystkieDane& dane) {
  const TrvXMLNode& glowny = *xml.MainNode();

  TWszystkieDane wynik;
  Pola dokument(glowny);
  Pola konf(Wezel(dokument, u"Konfiguracja"));
  Pola okienko(Wezel(konf, u"Okienko"));
  wynik.konf.ok_Pokazuj = CzytajBool(okienko, u"ok_Pokazuj");
  CzytajUst(Wezel(okienko, u"ok_Ust"), wynik.konf.ok_Ust);
  Pola pwd(Wezel(konf, u"Pwd"));
  wynik.konf.pwd_Pwd = CzytajTekst(pwd, u"Pwd");

  const auto& polecenia = Wezel(dokument, u"Polecenia").Children();
  wynik.Pol.resize(polecenia.size());
  for (std::size_t i = 0; i < polecenia.size(); ++i) CzytajPolecenie(*polecenia[i], wynik.Pol[i]);

  dane = std::move(wynik);
}

void ZapiszPlikDanych(const TWszystkieDane& dane, std::u16string_view programPath) {
  const std::u16string sciezka = SciezkaDanych(programPath);
  TrvXML xml;
  ZapiszDokumentDanych(dane, xml);
  xml.SetUnicode(false);
  xml.SaveToFile(sciezka);
}

void ZapiszDokumentDanych(const TWszystkieDane& dane, TrvXML& xml) {
  xml.Append(NazwaKomentarza, KomentarzPliku, nComment);
  xml.Append(u"ver", 0);

  TrvXMLNode& konf = *xml.Append(u"Konfiguracja");
  TrvXMLNode& okienko = *konf.Append(u"Okienko");
  okienko.Append(u"ok_Pokazuj", dane.konf.ok_Pokazuj);
  ZapiszUst(*okienko.Append(u"ok_Ust"), dane.konf.ok_Ust);
  // The outer element stays even without a password, as start and end tag.
  ZapiszTekst(*konf.Append(u"Pwd"), u"Pwd", dane.konf.pwd_Pwd);

  TrvXMLNode& polecenia = *xml.Append(u"Polecenia");
  for (std::size_t i = 0; i < dane.Pol.size(); ++i) ZapiszPolecenie(*polecenia.Append(NazwaIndeksu(i)), dane.Pol[i]);
}
