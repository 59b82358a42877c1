// The popup's rules: placement, the text picture's layout, which show may
// replace which, and the display timer on a fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/vo_Okno_uklad.h"

struct TObrazOkienka {
  std::string nazwa;
};

namespace vorn::test {
namespace {

TUstOkienka Ust(TUstOkienkaH h, TUstOkienkaV v, TPoint margines = {}, std::int32_t czas = 0, bool transparent = false) {
  TUstOkienka u;
  u.pozH = h;
  u.pozV = v;
  u.margines = margines;
  u.CzasWysw = czas;
  u.Transparent = transparent;
  return u;
}

std::string Punkt(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

TEST(PolozenieOkienka, NineAnchors) {
  const struct {
    TUstOkienkaH h;
    TUstOkienkaV v;
    std::int32_t w, hh;
    std::string wynik;
  } tabela[] = {
      // 1280 x 1024 screen, margin (10, 20); centring ignores the margin.
      {uhLeft, uvTop, 100, 50, "10,20"},         {uhCenter, uvTop, 100, 50, "590,20"},
      {uhRight, uvTop, 100, 50, "1170,20"},      {uhLeft, uvCenter, 100, 50, "10,487"},
      {uhCenter, uvCenter, 100, 50, "590,487"},  {uhRight, uvCenter, 100, 50, "1170,487"},
      {uhLeft, uvBottom, 100, 50, "10,954"},     {uhCenter, uvBottom, 100, 50, "590,954"},
      {uhRight, uvBottom, 100, 50, "1170,954"},
      // Odd leftovers are truncated toward zero, also when negative.
      {uhCenter, uvCenter, 101, 51, "589,486"},
      {uhCenter, uvCenter, 2001, 1501, "-360,-238"},
      {uhRight, uvBottom, 2000, 1500, "-730,-496"},
      {uhLeft, uvTop, 2000, 1500, "10,20"},
  };
  for (const auto& t : tabela) {
    EXPECT_EQ(Punkt(PolozenieOkienka(Ust(t.h, t.v, {10, 20}), 1280, 1024, t.w, t.hh)), t.wynik)
        << "anchor " << int(t.h) << "/" << int(t.v) << ", picture " << t.w << "x" << t.hh;
  }
}

TEST(UkladNapisu, OpaqueAndTransparent) {
  const TUkladNapisu nieprzezroczysty = UkladNapisu(60, 13, false);
  EXPECT_EQ(nieprzezroczysty, (TUkladNapisu{68, 19, TProstokat{0, 0, 68, 19}, true, TPoint{4, 3}}));
  // The right column and the bottom row stay white: the colour key.
  const TUkladNapisu przezroczysty = UkladNapisu(60, 13, true);
  EXPECT_EQ(przezroczysty, (TUkladNapisu{68, 19, TProstokat{0, 0, 67, 18}, false, TPoint{4, 3}}));
}

TEST(LicznikOkienka, CountsAcrossTheWrapAndRestarts) {
  TLicznikOkienka l(1000);
  const std::uint32_t start = 0xFFFFFF00u;
  EXPECT_FALSE(l.Sprawdz(start));
  EXPECT_FALSE(l.Sprawdz(start + 999u));  // past the wrap
  EXPECT_TRUE(l.Zeruj(500));              // counting starts again at the next check
  EXPECT_FALSE(l.Sprawdz(start + 999u));
  EXPECT_FALSE(l.Sprawdz(start + 1498u));
  EXPECT_TRUE(l.Sprawdz(start + 1499u));
  EXPECT_FALSE(l.Sprawdz(start + 5000u)) << "the end is reported once";
  EXPECT_FALSE(l.Zeruj(500)) << "a timer that has run out cannot be restarted";
}

// The system side of the popup with a fake clock: every call goes to a log,
// and each timer is a TLicznikOkienka that its "thread" checks once at its
// start and then every millisecond, so a restart counts from the next check.
class TSystem : public ISystemOkienka {
 public:
  std::vector<std::string> log;
  TOkienko okienko{*this};
  bool okno = false;
  bool utworzenieUdane = true;
  std::uint32_t teraz = 5000;
  // Ends reported by the timers and not yet handled by the main thread.
  std::vector<std::uint32_t> doObslugi;
  bool obslugujOdRazu = true;

  TProstokat Pulpit() override { return {0, 0, 800, 600}; }
  bool OknoIstnieje() override { return okno; }
  bool UmiescOkno(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    if (!okno && !utworzenieUdane) {
      log.push_back("create failed");
      return false;
    }
    log.push_back(std::string(okno ? "move " : "create ") + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(w) + "x" + std::to_string(h));
    okno = true;
    return true;
  }
  void Wyswietl(const TObrazOkienka& obraz, bool przezroczyste) override {
    log.push_back("show " + obraz.nazwa + (przezroczyste ? " transparent" : ""));
  }
  void ZniszczOkno() override {
    log.push_back("destroy");
    okno = false;
  }
  void StartZegara(std::uint32_t ms, std::uint32_t numer) override {
    log.push_back("timer " + std::to_string(ms));
    zegar = std::make_unique<TLicznikOkienka>(ms);
    numerZegara = numer;
    zegar->Sprawdz(teraz);  // the thread's first look takes the starting moment
  }
  bool ZerujZegar(std::uint32_t ms) override {
    const bool ok = zegar && zegar->Zeruj(ms);
    log.push_back("restart " + std::to_string(ms) + (ok ? "" : " refused"));
    return ok;
  }
  void ZatrzymajZegar() override {
    log.push_back("timer stop");
    zegar.reset();
  }

  // The clock moves on by ms, the timer checking every millisecond.
  void Uplyw(std::uint32_t ms) {
    for (std::uint32_t i = 0; i < ms; ++i) {
      ++teraz;
      if (zegar && zegar->Sprawdz(teraz)) {
        log.push_back("time up @" + std::to_string(teraz));
        doObslugi.push_back(numerZegara);
        if (obslugujOdRazu) Obsluz();
      }
    }
  }
  void Obsluz() {
    for (std::uint32_t n : doObslugi) okienko.CzasMinal(n);
    doObslugi.clear();
  }
  std::vector<std::string> Log() {
    std::vector<std::string> l;
    l.swap(log);
    return l;
  }

 private:
  std::unique_ptr<TLicznikOkienka> zegar;
  std::uint32_t numerZegara = 0;
};

using Lista = std::vector<std::string>;

TEST(Okienko, IconsGiveWayToUserPopups) {
  TSystem s;
  const TUstOkienka ust = Ust(uhLeft, uvTop, {5, 6});
  s.okienko.Pokaz({"icon"}, 10, 10, ust, false, false);
  EXPECT_EQ(s.Log(), Lista{}) << "icons switched off";

  s.okienko.Pokaz({"user"}, 10, 10, ust, true, false);
  EXPECT_EQ(s.Log(), (Lista{"create 5,6 10x10", "show user"})) << "user popups ignore the icon switch";

  EXPECT_FALSE(s.okienko.MoznaPokazac(false, true));
  s.okienko.Pokaz({"icon"}, 10, 10, ust, false, true);
  EXPECT_EQ(s.Log(), Lista{}) << "an icon never replaces a user popup";

  s.okienko.Ukryj();
  s.okienko.Pokaz({"icon"}, 20, 20, ust, false, true);
  EXPECT_EQ(s.Log(), (Lista{"destroy", "create 5,6 20x20", "show icon transparent"})) << "icons are always transparent";

  s.okienko.Pokaz({"icon2"}, 20, 20, ust, false, true);
  s.okienko.Pokaz({"user"}, 10, 10, ust, true, true);
  EXPECT_EQ(s.Log(), (Lista{"move 5,6 20x20", "show icon2 transparent", "move 5,6 10x10", "show user"}))
      << "an icon replaces an icon, a user popup replaces an icon";
}

TEST(Okienko, TimerStartsRestartsAndStops) {
  TSystem s;
  s.okienko.Pokaz({"a"}, 10, 10, Ust(uhLeft, uvTop, {}, 3), true, false);
  s.Uplyw(2000);
  s.okienko.Pokaz({"b"}, 10, 10, Ust(uhLeft, uvTop, {}, 5), true, false);
  s.Uplyw(5000);
  EXPECT_EQ(s.Log(), (Lista{"create 0,0 10x10", "show a", "timer 3000", "move 0,0 10x10", "show b", "restart 5000"}));
  s.Uplyw(1);
  EXPECT_EQ(s.Log(), (Lista{"time up @12001", "destroy"})) << "five seconds from the look after the second show";
  EXPECT_FALSE(s.okienko.ZegarDziala());

  // A new show after the end starts a new timer; a time of 0 stops it and the popup stays.
  s.okienko.Pokaz({"c"}, 10, 10, Ust(uhLeft, uvTop, {}, 1), true, false);
  s.okienko.Pokaz({"d"}, 10, 10, Ust(uhLeft, uvTop, {}, 0), true, false);
  s.Uplyw(60000);
  EXPECT_EQ(s.Log(), (Lista{"create 0,0 10x10", "show c", "timer 1000", "move 0,0 10x10", "show d", "timer stop"}));

  s.okienko.Pokaz({"e"}, 10, 10, Ust(uhLeft, uvTop, {}, 2), true, false);
  s.okienko.Ukryj();
  s.Uplyw(5000);
  EXPECT_EQ(s.Log(), (Lista{"move 0,0 10x10", "show e", "timer 2000", "timer stop", "destroy"}));
  s.okienko.Ukryj();
  EXPECT_EQ(s.Log(), Lista{}) << "hiding with no popup does nothing";
}

TEST(Okienko, AnIgnoredIconLeavesTheUserPopupsTimer) {
  TSystem s;
  s.okienko.Pokaz({"user"}, 10, 10, Ust(uhLeft, uvTop, {}, 2), true, true);
  s.Uplyw(1500);
  TUstOkienka ikona = Ust(uhLeft, uvTop, {}, 9);
  s.okienko.Pokaz({"icon"}, 10, 10, ikona, false, true);
  s.Uplyw(500);
  EXPECT_EQ(s.Log(), (Lista{"create 0,0 10x10", "show user", "timer 2000", "time up @7000", "destroy"}));
}

// The end of a timer reaches the main thread only after a new show has come:
// that show cannot restart the finished timer, starts a new one, and the late
// end of the old one hides nothing.
TEST(Okienko, ALateEndOfAReplacedTimerHidesNothing) {
  TSystem s;
  s.obslugujOdRazu = false;
  s.okienko.Pokaz({"a"}, 10, 10, Ust(uhLeft, uvTop, {}, 1), true, false);
  s.Uplyw(1000);
  s.okienko.Pokaz({"b"}, 10, 10, Ust(uhLeft, uvTop, {}, 4), true, false);
  s.Obsluz();
  EXPECT_TRUE(s.okno);
  EXPECT_EQ(s.Log(), (Lista{"create 0,0 10x10", "show a", "timer 1000", "time up @6000", "move 0,0 10x10", "show b",
                            "restart 4000 refused", "timer 4000"}));
  // A stopped timer whose end was already on its way: the same.
  s.Uplyw(4000);
  s.okienko.Pokaz({"c"}, 10, 10, Ust(uhLeft, uvTop, {}, 0), true, false);
  s.Obsluz();
  EXPECT_TRUE(s.okno);
  s.obslugujOdRazu = true;
  s.Uplyw(4000);
  EXPECT_EQ(s.Log(), (Lista{"time up @10000", "move 0,0 10x10", "show c", "timer stop"}));
}

TEST(Okienko, AWindowThatCannotBeCreatedClearsTheState) {
  TSystem s;
  s.okienko.Pokaz({"a"}, 10, 10, Ust(uhLeft, uvTop, {}, 1), true, false);
  s.okienko.Ukryj();
  s.utworzenieUdane = false;
  s.Log();
  s.okienko.Pokaz({"b"}, 10, 10, Ust(uhLeft, uvTop, {}, 1), true, false);
  EXPECT_EQ(s.Log(), Lista{"create failed"});
  EXPECT_FALSE(s.okienko.ZegarDziala());
}

}  // namespace
}  // namespace vorn::test
