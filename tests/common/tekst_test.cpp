// The records' text type: it must behave as the string it replaced, and its
// copies share characters that no change may reach through another copy.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/v_def.h"
#include "common/v_tekst.h"

namespace {

TEST(Tekst, BehavesAsAString) {
  const TTekst pusty;
  EXPECT_TRUE(pusty.empty());
  EXPECT_EQ(pusty.size(), 0u);
  EXPECT_EQ(pusty.c_str()[0], u'\0');
  EXPECT_EQ(pusty, u"");
  EXPECT_EQ(TTekst(u""), pusty) << "an empty text is empty however it was made";

  const std::u16string s = u"C:\\Źródła\\plik.txt";
  const TTekst t = s;
  EXPECT_EQ(t.size(), s.size());
  EXPECT_EQ(t, s);
  EXPECT_EQ(s, t);
  EXPECT_EQ(t.str(), s);
  EXPECT_EQ(std::u16string(t.c_str()), s) << "c_str ends with a zero character";
  EXPECT_NE(t, u"C:\\Źródła\\plik.tx");
  EXPECT_EQ(u"<" + t + u">", u"<C:\\Źródła\\plik.txt>");

  std::ostringstream o;
  o << TTekst(u"gęś");
  EXPECT_EQ(o.str(), "g\xC4\x99\xC5\x9B");
}

TEST(Tekst, ACopyKeepsItsTextWhateverHappensToTheOriginal) {
  TRozkaz r;
  r.r_Path = u"stara.exe";
  TRozkaz kopia = r;
  r.r_Path = u"nowa.exe";
  EXPECT_EQ(kopia.r_Path, u"stara.exe");
  EXPECT_NE(kopia, r);
  r.r_Path.clear();
  EXPECT_TRUE(r.r_Path.empty());
  EXPECT_EQ(kopia.r_Path, u"stara.exe");

  TTekst przeniesiony = std::move(kopia.r_Path);
  EXPECT_EQ(przeniesiony, u"stara.exe");
  kopia.r_Path = przeniesiony;
  kopia.r_Path = kopia.r_Path;  // onto itself
  EXPECT_EQ(kopia.r_Path, u"stara.exe");
}

// The editor copies the records for undo on a second thread while the first
// copies and drops them too; the address sanitizer and the count at the end
// catch a count that is not kept atomically.
TEST(Tekst, CopiesOnTwoThreadsAtOnce) {
  const TTekst wspolny = u"wspólny tekst, dłuższy niż kilka znaków";
  auto kopiuj = [&] {
    for (int i = 0; i < 20000; ++i) {
      std::vector<TTekst> v(4, wspolny);
      v.pop_back();
    }
  };
  std::thread inny(kopiuj);
  kopiuj();
  inny.join();
  EXPECT_EQ(wspolny, u"wspólny tekst, dłuższy niż kilka znaków");
}

}  // namespace
