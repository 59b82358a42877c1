// The arithmetic of the system services: address bytes, the mask test, the
// brightness ramp and the memory of opened CD trays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vo_proc_obliczenia.h"
#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

std::string Bajty(const TAdresIP& a) {
  return std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," + std::to_string(a[3]);
}

TEST(AdresNaBajty, Table) {
  const struct {
    std::u16string tekst;
    std::string bajty;
  } tabela[] = {
      {u"192.168.1.1", "192,168,1,1"},
      {u"256.1.1.1", "0,1,1,1"},        // low 8 bits
      {u"10.0", "10,0,0,0"},            // missing parts stay 0
      {u"a.b.c.d", "0,0,0,0"},          // no integers
      {u"", "0,0,0,0"},
      {u"1.2.3.4.5.6", "1,2,3,4"},      // parts after the fourth are ignored
      {u"..5", "0,0,5,0"},              // empty parts count as parts
      {u"10.", "10,0,0,0"},
      {u"-1.300.+7.1x", "255,44,7,0"},  // a sign is part of a number; "1x" is none
      {u"4294967297.1.1.1", "0,1,1,1"}, // too large for an integer
      {u"-2147483648.1.1.1", "0,1,1,1"},
      {u" 1.2.3.4", "0,2,3,4"},
  };
  for (const auto& t : tabela) {
    EXPECT_EQ(Bajty(AdresNaBajty(t.tekst)), t.bajty) << "text \"" << Waskie(t.tekst) << "\"";
  }
}

TEST(MaskaIP, Table) {
  const struct {
    std::u16string adres, maska, wartosc;
    bool neg;
    bool wynik;
  } tabela[] = {
      {u"192.168.1.77", u"255.255.255.0", u"192.168.1.0", false, true},
      {u"192.168.2.77", u"255.255.255.0", u"192.168.1.0", false, false},
      {u"192.168.1.77", u"255.255.255.0", u"192.168.1.0", true, false},
      {u"192.168.2.77", u"255.255.255.0", u"192.168.1.0", true, true},
      // An empty mask makes every byte 0: only an all-zero value holds.
      {u"192.168.1.77", u"", u"", false, true},
      {u"192.168.1.77", u"", u"0.0.0.1", false, false},
      // A value byte outside the mask can never match.
      {u"10.1.2.3", u"255.0.0.0", u"10.1.0.0", false, false},
      // No network address: the local address counts as 0.0.0.0.
      {u"", u"255.0.0.0", u"0.0.0.0", false, true},
      {u"", u"255.0.0.0", u"10.0.0.0", false, false},
  };
  for (const auto& t : tabela) {
    EXPECT_EQ(MaskaIPPasuje(t.adres, t.maska, t.wartosc, t.neg), t.wynik)
        << Waskie(t.adres) << " & " << Waskie(t.maska) << " == " << Waskie(t.wartosc) << (t.neg ? " negated" : "");
  }
}

TEST(Jasnosc, EveryValueReadsBackAsWritten) {
  for (int v = 0; v <= 100; ++v) {
    TRampaGamma r{};
    RampaJasnosci(v, r);
    EXPECT_EQ(JasnoscRampy(r), v) << "red[1] = " << r[0][1];
    EXPECT_TRUE(r[0] == r[1] && r[1] == r[2]) << "channels differ at " << v;
  }
}

TEST(Jasnosc, RampShapes) {
  TRampaGamma r{};
  RampaJasnosci(100, r);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(r[0][i], i * 256) << "identity ramp at " << i;
  RampaJasnosci(0, r);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(r[0][i], i * 128) << "half ramp at " << i;
  RampaJasnosci(50, r);
  EXPECT_EQ(r[2][255], 192 * 255);
  RampaJasnosci(1, r);  // factor 129.28
  EXPECT_EQ(r[1][1], 129);
  EXPECT_EQ(r[1][255], 32966);  // 32966.4
}

TEST(Jasnosc, ReadingRoundsHalvesToEvenAndLimits) {
  const struct {
    std::uint16_t red1;
    int jasnosc;
  } tabela[] = {
      {128, 0},    {129, 1},     // 0.78
      {144, 12},   // 12.5: the even neighbour, not 13
      {176, 38},   // 37.5
      {200, 56},   // 56.25
      {0, 0},      // below the half ramp
      {256, 100},  {384, 100},  {65535, 100},
  };
  for (const auto& t : tabela) {
    TRampaGamma r{};
    r[0][1] = t.red1;
    EXPECT_EQ(JasnoscRampy(r), t.jasnosc) << "red[1] = " << t.red1;
  }
  const struct {
    double x, wynik;
  } zaokraglenia[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}};
  for (const auto& z : zaokraglenia) EXPECT_EQ(ZaokraglijDoParzystej(z.x), z.wynik) << z.x;
}

// A sequence of SterujCD calls: what each sends, and the memory afterwards.
TEST(OtwarteNapedy, Sequences) {
  struct TKrok {
    std::u16string naped;
    TCDCommand cmd;
    std::string wyslane;  // "open E:", "close E:" or "-" for nothing
    std::u16string litery;
  };
  const struct {
    const char* nazwa;
    std::vector<TKrok> kroki;
  } tabela[] = {
      {"toggle opens, toggles again closes",
       {{u"E:", cdcToggle, "open E:", u"E"}, {u"E:", cdcToggle, "close E:", u""}, {u"E:", cdcToggle, "open E:", u"E"}}},
      // Closed by hand after the engine opened it: the engine still counts it open.
      {"a tray closed by hand",
       {{u"D:", cdcOpen, "open D:", u"D"}, {u"D:", cdcToggle, "close D:", u""}, {u"D:", cdcToggle, "open D:", u"D"}}},
      {"close of a tray never opened is still sent", {{u"F:", cdcClose, "close F:", u""}}},
      {"open twice remembers once", {{u"E:", cdcOpen, "open E:", u"E"}, {u"E:", cdcOpen, "open E:", u"E"}}},
      {"lower and upper case are one drive",
       {{u"e:", cdcOpen, "open E:", u"E"}, {u"E:", cdcToggle, "close E:", u""}}},
      {"drives apart",
       {{u"D:", cdcOpen, "open D:", u"D"},
        {u"E:", cdcToggle, "open E:", u"DE"},
        {u"D:", cdcToggle, "close D:", u"E"},
        {u"e:", cdcToggle, "close E:", u""}}},
      {"drive text not two characters",
       {{u"E:", cdcOpen, "open E:", u"E"}, {u"E", cdcToggle, "-", u"E"}, {u"E:\\", cdcClose, "-", u"E"}, {u"", cdcOpen, "-", u"E"}}},
  };
  for (const auto& t : tabela) {
    TOtwarteNapedy n;
    for (std::size_t i = 0; i < t.kroki.size(); ++i) {
      const TKrok& k = t.kroki[i];
      std::u16string dysk;
      TCDCommand cmd{};
      const std::string wyslane =
          n.Przelicz(k.naped, k.cmd, dysk, cmd) ? std::string(cmd == cdcOpen ? "open " : "close ") + Waskie(dysk) : "-";
      EXPECT_EQ(wyslane, k.wyslane) << t.nazwa << ", step " << i + 1;
      EXPECT_EQ(Waskie(n.Litery()), Waskie(k.litery)) << t.nazwa << ", step " << i + 1;
    }
  }
}

}  // namespace
}  // namespace vorn::test
