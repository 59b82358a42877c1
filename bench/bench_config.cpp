/*
 * Builds deterministic benchmark input: the same count always gives the same commands, since each
 * varying field comes from the loop index by modulo. A second, independent function rewrites
 * serialized text in one pass, so that a conforming XML parser can read it.
 */
#include "bench/bench_config.h"

#include <cctype>

namespace vorn::bench {

TWszystkieDane GenerateConfiguration(int commands) {
  TWszystkieDane d;
  d.konf.ok_Pokazuj = true;
  d.konf.ok_Ust.pozH = uhRight;
  d.konf.ok_Ust.pozV = uvBottom;
  d.konf.ok_Ust.margines = {10, 20};
  d.konf.ok_Ust.CzasWysw = 2;
  // The count must not be negative: the cast would turn it into a huge size. Zero gives settings
  // with no commands.
  d.Pol.reserve(static_cast<std::size_t>(commands));
  for (int i = 0; i < commands; ++i) {
    TPolecenie p;
    p.expanded = (i % 3) == 0;
    p.kl.typ = tkKey;
    // The two cycles differ in length, so a pair repeats only after 520 commands; index 30 gives
    // 0x45 and 0x3C.
    p.kl.k_Key = {static_cast<std::uint32_t>(0x41 + i % 26), static_cast<std::uint32_t>(0x1E + i % 40)};
    p.kl.DzialajGdyKompBl = (i % 7) == 0;

    TWarunek w1;
    w1.typ = twIfVar;
    w1.iv_Nazwa = u"Zmienna_" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"_żółć";
    w1.iv_Por = tpWiekRow;
    w1.iv_Wart = i;
    TWarunek w2;
    w2.typ = twSysKeyDown;
    w2.skd_KeyDown = kdLCtrl;
    w2.skd_StanOn = true;
    p.war = {w1, w2};

    TRozkaz r1;
    r1.typ = trMapKey;
    r1.k_vkCode = 0x43;
    r1.k_OperMapKey = tmkPress;
    TRozkaz r2;
    r2.typ = trRun;
    r2.r_Path = u"C:\\Program Files\\Edytor tekstów\\notatnik.exe \"C:\\Dokumenty\\Źródła\\plik_" +
                std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u".txt\"";
    TRozkaz r3;
    r3.typ = trWriteOnScreen;
    // The characters <&> make a writer of markup escape this text.
    r3.wos_Tekst = u"Polecenie wykonane: gęślą jaźń <&> nr " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    r3.wos_KolorTla = 0x00FFFFFF;
    r3.wos_KolorLiter = 0x000000FF;
    r3.wos_Ust.pozH = uhCenter;
    r3.wos_Ust.pozV = uvTop;
    r3.wos_Ust.margines = {0, 40};
    r3.wos_Ust.Transparent = true;
    r3.wos_Ust.CzasWysw = 3;
    p.rozk = {r1, r2, r3};
    d.Pol.push_back(std::move(p));
  }
  return d;
}

std::string WellFormedVariant(const std::string& vornDat) {
  std::string out;
  out.reserve(vornDat.size() + vornDat.size() / 8);
  // The root opens right before this element, so the input must contain it to balance the closing
  // tag.
  const std::size_t firstElement = vornDat.find("<ver>");
  for (std::size_t i = 0; i < vornDat.size(); ++i) {
    if (i == firstElement) out += "<vorn>\r\n";
    const char c = vornDat[i];
    out += c;
    if (c == '<') {
      std::size_t j = i + 1;
      if (j < vornDat.size() && vornDat[j] == '/') {
        out += '/';
        // Leaves i on the slash already copied, so the loop resumes at the name: </5> becomes
        // </n5>.
        i = j++;
      }
      if (j < vornDat.size() && std::isdigit(static_cast<unsigned char>(vornDat[j]))) out += 'n';
    }
  }
  out += "</vorn>\r\n";
  return out;
}

}  // namespace vorn::bench
