// Configurations that once went wrong, found by fuzz/engine_fuzz: each kept as a
// case that shows the engine stays responsive and defined.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/vo_Okno_uklad.h"
#include "tests/engine/silnik_fakes.h"

namespace vorn::test {
namespace {

constexpr std::uint32_t A = 'A', B = 'B';

long Wcisniecia(const std::vector<std::string>& log, const std::string& klawisz) {
  return static_cast<long>(std::count(log.begin(), log.end(), klawisz));
}

// A command that presses its own key four times multiplied at every level: 4^9
// synthesized key-downs (about 350000) for one real key, and the desktop's
// input waited for all of them.
TEST(SilnikRegresja, ACommandThatMultipliesItsTriggerIsBoundedPerOutsideEvent) {
  TStanowisko st;
  const TRozkaz wcisnij = MapKey(A, tmkPress);
  st.Start({KlawiszP(A, 0, {wcisnij, wcisnij, wcisnij, wcisnij}), KomunikatP(1, {wcisnij})});

  for (int raz = 0; raz < 2; ++raz) {
    st.log.clear();
    EXPECT_EQ(TWerdykt::Polknij, st.Klawisz(true, A));
    // Only matched key-downs send more, four each.
    const long n = Wcisniecia(st.log, "+65");
    EXPECT_LE(n, 4L * (MaksZdarzenZagniezdzonych + 1)) << "press " << raz;
    EXPECT_GT(n, 1000) << "nesting still works up to the limit, press " << raz;
    EXPECT_EQ(n, Wcisniecia(st.log, "-65")) << "every synthesized key is released";
  }

  // A message is an outside event too: it starts with the full allowance.
  st.log.clear();
  st.silnik.ObsluzKomunikat(WmVornKomunikat, 1, 0);
  EXPECT_GT(Wcisniecia(st.log, "+65"), 1000);
  EXPECT_LE(Wcisniecia(st.log, "+65"), 4L * (MaksZdarzenZagniezdzonych + 1));
}

// The allowance limits only what is matched: a long macro still types every key.
TEST(SilnikRegresja, LongMacrosAreSentInFull) {
  TStanowisko st;
  const int dlugosc = MaksZdarzenZagniezdzonych;  // 2 × as many synthesized events
  st.Start({KlawiszP(A, 0, TRozkazy(static_cast<std::size_t>(dlugosc), MapKey(B, tmkPress)))});
  st.Klawisz(true, A);
  EXPECT_EQ(dlugosc, Wcisniecia(st.log, "+66"));
  EXPECT_EQ(dlugosc, Wcisniecia(st.log, "-66"));
}

// The centre of a window as wide as the 32-bit range overflowed.
TEST(SilnikRegresja, WindowToMonitorTakesAnyRectangle) {
  const std::vector<TProstokat> monitory = {{0, 0, 100, 100}, {-100, -100, 0, 0}};
  TUmiejscowienie p;
  p.normal = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};  // centre (-1, -1)
  ASSERT_TRUE(ObliczOknoNaMonitor(wtmResizeCurrent, monitory, p));
  EXPECT_EQ(p.normal, monitory[1]);

  p.normal = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};  // centre (0, 0)
  ASSERT_TRUE(ObliczOknoNaMonitor(wtmResizeCurrent, monitory, p));
  EXPECT_EQ(p.normal, monitory[0]);
}

// A margin from the file near the ends of the 32-bit range overflowed while the
// popup's corner was worked out; it now stops at the end of the range.
TEST(SilnikRegresja, PopupPositionTakesAnyMargin) {
  const struct {
    TUstOkienkaH h;
    TUstOkienkaV v;
    TPoint margines;
    TPoint oczekiwany;
  } tabela[] = {
      {uhRight, uvBottom, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {uhRight, uvBottom, {INT_MAX, INT_MAX}, {1900 - 100 - INT_MAX, 1000 - 50 - INT_MAX}},
      {uhRight, uvBottom, {10, 20}, {1790, 930}},
      {uhLeft, uvTop, {INT_MIN, INT_MAX}, {INT_MIN, INT_MAX}},
      {uhCenter, uvCenter, {INT_MIN, INT_MIN}, {900, 475}},
  };
  for (const auto& t : tabela) {
    TUstOkienka ust;
    ust.pozH = t.h;
    ust.pozV = t.v;
    ust.margines = t.margines;
    const TPoint p = PolozenieOkienka(ust, 1900, 1000, 100, 50);
    EXPECT_EQ(p.X, t.oczekiwany.X) << t.margines.X;
    EXPECT_EQ(p.Y, t.oczekiwany.Y) << t.margines.Y;
  }
}

}  // namespace
}  // namespace vorn::test
