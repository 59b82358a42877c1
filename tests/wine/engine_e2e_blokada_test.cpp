// The computer lock on the real desktop: while locked, keys and the mouse are
// swallowed; typing the password unlocks at the release of its last key.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/v_WM.h"
#include "tests/wine/engine_e2e.h"

namespace vorn::e2e {
namespace {

using Lista = std::vector<std::string>;

constexpr std::pair<std::uint8_t, std::uint16_t> KA{'A', 0x1E}, KB{'B', 0x30}, K1{'1', 0x02}, K2{'2', 0x03},
    KX{'X', 0x2D};

TEST(EngineLock, TypingThePasswordUnlocksAndNothingElseGetsThrough) {
  ASSERT_TRUE(BrakSilnika());
  TPolecenia pol;
  pol.push_back(PKomunikat(40, {Blokuj()}));
  pol.push_back(ZdarzenieP(teCompBlock, {MapKey(VkBlokada, tmkPress)}));
  pol.push_back(ZdarzenieP(teCompUnblock, {MapKey(VkOdblokowanie, tmkPress)}));
  // Stored upper-cased: typed keys are virtual-key codes.
  TSilnikTestowy silnik(Konfiguracja(std::move(pol), u"ab12"));
  ASSERT_TRUE(silnik.Start());

  silnik.Wyslij(WmVornKomunikat, 40);
  EXPECT_EQ(Opisy(TPodglad::Instancja().CzekajNaWcisniecie(VkBlokada)), Wcisniecie(VkBlokada, 1));

  struct Krok {
    const char* nazwa;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> klawisze;
    bool mysz;
    Lista oczekiwane;
    bool dowolnaKolejnosc;
  } kroki[] = {
      {"while locked a key and a mouse move are swallowed", {KX}, true, {}, false},
      {"a wrong key starts the password again", {KA, K1, KB, K2}, false, {}, false},
      // The last key-up is matched after the unlock, so it passes; the unlock
      // event's key comes from inside that same hook call.
      {"the password unlocks at the release of its last key",
       {KA, KB, K1, K2},
       false,
       {Klaw(true, VkOdblokowanie, 1), Klaw(false, VkOdblokowanie, 1), Klaw(false, '2')},
       true},
      {"unlocked, keys and the mouse pass again", {KX}, true, Wcisniecie('X') + Lista{"mouse 200"}, false},
  };
  for (const Krok& k : kroki) {
    SCOPED_TRACE(k.nazwa);
    Wpisz(k.klawisze);
    if (k.mysz) RuchMyszy(3, 4);
    Lista widziane = Opisy(TPodglad::Instancja().DoZnacznika());
    Lista oczekiwane = k.oczekiwane;
    if (k.dowolnaKolejnosc) {
      std::sort(widziane.begin(), widziane.end());
      std::sort(oczekiwane.begin(), oczekiwane.end());
    }
    EXPECT_EQ(widziane, oczekiwane);
  }
}

}  // namespace
}  // namespace vorn::e2e
