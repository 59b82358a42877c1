// Replacing a file whole: the retries while another program holds it, and
// what is left when a write fails.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/pf_Pliki.h"

namespace {

// A file system in memory that can be told to fail.
class TPlikiWPamieci final : public IPliki {
 public:
  // Tests compare this whole map, so a forgotten temporary file fails them as surely as wrong
  // contents.
  std::map<std::u16string, std::string> pliki;
  int zajetyPrzez = 0;         // attempts of Zamien that find the target held
  bool zapisZawodzi = false;   // ZapiszNaDysk writes a part and fails
  // Waits are recorded and not slept, which lets the tests check the retry pauses without taking
  // any time.
  std::vector<unsigned> czekania;
  // Counts calls of Zamien, failed ones included.
  int zamiany = 0;

  std::optional<std::string> Czytaj(const std::u16string& s) override {
    auto it = pliki.find(s);
    if (it == pliki.end()) return std::nullopt;
    return it->second;
  }
  std::int64_t CzasZapisu(const std::u16string&) override { return 0; }
  bool JestFolder(const std::u16string&) override { return false; }
  void ZapiszNaDysk(const std::u16string& s, std::string_view b, bool tylkoNowy) override {
    // Refuses before touching the map, so the existing file keeps its contents.
    if (tylkoNowy && pliki.count(s)) throw TBladPliku(u"exists", 80);
    if (zapisZawodzi) {
      // Leaves half of the bytes behind, as a full disk would: "nowy i dlugi" has 12, so 6 are
      // stored. Removing that remainder is up to the caller.
      pliki[s] = std::string(b.substr(0, b.size() / 2));
      throw TBladPliku(u"disk full", 112);
    }
    pliki[s] = std::string(b);
  }
  // While the target is held, an attempt returns false to ask for another try, but the last one
  // throws with code 32. On success the new file takes the target's name and its own name
  // disappears.
  bool Zamien(const std::u16string& nowy, const std::u16string& cel, bool ostatnia) override {
    ++zamiany;
    if (zajetyPrzez > 0) {
      --zajetyPrzez;
      if (ostatnia) throw TBladPliku(u"sharing violation", 32);
      return false;
    }
    // at() throws if the new file was not written first.
    pliki[cel] = pliki.at(nowy);
    pliki.erase(nowy);
    return true;
  }
  void Usun(const std::u16string& s) noexcept override { pliki.erase(s); }
  void Czekaj(unsigned ms) override { czekania.push_back(ms); }
};

TEST(ZapiszBezpiecznie, ATargetHeldForAMomentIsTriedAgainAndThenReplaced) {
  TPlikiWPamieci p;
  p.pliki[u"a.xml"] = "stary";
  p.zajetyPrzez = 3;
  ZapiszBezpiecznie(p, u"a.xml", "nowy");
  EXPECT_EQ(p.pliki, (std::map<std::u16string, std::string>{{u"a.xml", "nowy"}}));
  // Three failed attempts mean three pauses; the fourth attempt succeeds and needs none after it.
  EXPECT_EQ(p.czekania, (std::vector<unsigned>(3, PrzerwaZamianyMs)));
}

TEST(ZapiszBezpiecznie, ATargetHeldLongerThanTheRetriesFailsAndKeepsTheOldFile) {
  TPlikiWPamieci p;
  p.pliki[u"a.xml"] = "stary";
  // Far more than ProbyZamiany, so the target is still held at the last attempt.
  p.zajetyPrzez = 1000;
  try {
    ZapiszBezpiecznie(p, u"a.xml", "nowy");
    FAIL() << "no error";
  } catch (const TBladPliku& e) {
    // The error of the last attempt reaches the caller with its system code intact.
    EXPECT_EQ(e.Kod(), 32u);
  }
  EXPECT_EQ(p.zamiany, ProbyZamiany);
  // About a second in all, then the user hears of it.
  EXPECT_EQ(p.czekania.size(), static_cast<std::size_t>(ProbyZamiany - 1));
  EXPECT_EQ(p.pliki, (std::map<std::u16string, std::string>{{u"a.xml", "stary"}}));
}

TEST(ZapiszBezpiecznie, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TPlikiWPamieci p;
  p.pliki[u"a.xml"] = "stary";
  p.zapisZawodzi = true;
  EXPECT_THROW(ZapiszBezpiecznie(p, u"a.xml", "nowy i dlugi"), TBladPliku);
  // The half-written temporary is gone and the old contents were never touched.
  EXPECT_EQ(p.pliki, (std::map<std::u16string, std::string>{{u"a.xml", "stary"}}));
}

TEST(WolnaNazwa, AnExistingCopyIsNeverTaken) {
  TPlikiWPamieci p;
  EXPECT_EQ(WolnaNazwa(p, u"d\\vorn.dat", u".uszkodzony"), u"d\\vorn.dat.uszkodzony");
  p.pliki[u"d\\vorn.dat.uszkodzony"] = "1";
  p.pliki[u"d\\vorn.dat.uszkodzony.2"] = "2";
  // The bare suffix and number 2 are taken, so the count goes on to 3; there is no number 1.
  EXPECT_EQ(WolnaNazwa(p, u"d\\vorn.dat", u".uszkodzony"), u"d\\vorn.dat.uszkodzony.3");
}

}  // namespace
