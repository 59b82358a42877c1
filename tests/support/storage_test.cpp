// Form-state storage against a stand-in form: placement, scale, kept properties,
// free values and the file, private and shared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/RVStorageXml.h"
#include "support/pf_Pliki.h"
#include "tests/wspolne/forma_fake.h"
#include "xml/rvXML.h"
#include "xml/rvXML_text.h"
#include "tests/support/folder_testu.h"

namespace fs = std::filesystem;

namespace {

using vorn::test::FakeForma;

std::string U8(std::u16string_view s) { return rvxml::ToUtf8(s); }
std::u16string U16(const fs::path& p) { return rvxml::FromUtf8(p.string()); }

class Storage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FolderTestu("vorn_storage_");
    plik_ = U16(dir_ / "konf.xml");
    TGlobalnaSkalaFormy::Instancja().Init();
    TRVStorageXml_WspolnyXML::Instancja().Init();
  }
  void TearDown() override {
    TGlobalnaSkalaFormy::Instancja().Init();
    TRVStorageXml_WspolnyXML::Instancja().Init();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::unique_ptr<TRVStorageXml> Magazyn(FakeForma* f, std::u16string_view plik = {}) {
    auto s = std::make_unique<TRVStorageXml>(f);
    s->SetAutoNazwaPliku(false);
    s->SetNazwaPliku(plik.empty() ? std::u16string_view(plik_) : plik);
    return s;
  }
  // The main window's storage on a fresh shared document (as the main window
  // keeps it) or on a private one, shown: it has read the file.
  std::unique_ptr<TRVStorageXml> Pokazany(FakeForma& f, bool wspolny) {
    TRVStorageXml_WspolnyXML::Instancja().Init();
    auto s = Magazyn(&f);
    s->WspolnyXML = wspolny;
    s->MainDataStorage = wspolny;
    s->PrzyPokazaniu();
    return s;
  }
  // The file's document as text (after loading it back).
  std::unique_ptr<TrvXML> Wczytaj() const {
    auto x = std::make_unique<TrvXML>();
    x->LoadFromFile(plik_);
    return x;
  }
  // The file exactly as given, damage and all.
  void ZapiszBajty(std::string_view bajty) const {
    std::ofstream out(dir_ / "konf.xml", std::ios::binary | std::ios::trunc);
    out.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
  }
  std::string Bajty(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void ZapiszPlik(std::u16string_view tresc) const {
    TrvXML x;
    x.LoadFromString(tresc, true);
    x.SaveToFile(plik_);
  }
  // The serialized section, to compare sections across writes.
  std::string Sekcja(const TrvXML& x, std::u16string_view nazwa) const {
    const TrvXMLNode* n = static_cast<const TrvXMLNode*>(x.MainNode())->NodeByName(nazwa);
    if (!n) return "<missing>";
    TrvXML kopia;
    kopia.SetNewLineStr(u"\n");
    auto k = std::make_unique<TrvXMLNode>();
    k->Assign(*n);
    kopia.Add(std::move(k));
    return U8(kopia.SaveToString(true));
  }

  fs::path dir_;
  std::u16string plik_;
};

TEST_F(Storage, PlacementRoundTripsAndIsReadOnlyAtFirstShow) {
  {
    FakeForma f;
    f.l = 40, f.t = 30, f.w = 640, f.h = 480;
    f.stan = wsMaximized;
    f.normalny = {40, 30, 680, 510};
    f.l = -8, f.t = -8, f.w = 1936, f.h = 1096;  // the maximised frame is not what is kept
    auto s = Magazyn(&f);
    s->PrzyZamykaniu();
  }
  auto x = Wczytaj();
  const TrvXMLNode* fp = x->NodeByPath(u"Forma1\\FormPos", false);
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(fp->NodeValueDf(u"Left", -1), 40);
  EXPECT_EQ(fp->NodeValueDf(u"Top", -1), 30);
  EXPECT_EQ(fp->NodeValueDf(u"Width", -1), 640);
  EXPECT_EQ(fp->NodeValueDf(u"Height", -1), 480);
  EXPECT_EQ(fp->NodeValueDf(u"State", -1), 2);
  EXPECT_EQ(fp->NodeValueDf(u"SkalaFormy", -1), 100);

  FakeForma g;
  auto s = Magazyn(&g);
  s->PrzyPokazaniu();
  EXPECT_EQ(g.stan, wsMaximized);
  EXPECT_EQ(g.normalny, (TRVProstokat{40, 30, 680, 510}));

  // A later show reads nothing, unless every show is to read.
  g.stan = wsNormal;
  g.l = 5;
  s->PrzyPokazaniu();
  EXPECT_EQ(g.l, 5);
  EXPECT_EQ(g.stan, wsNormal);
  s->TylkoPierwszeShow = false;
  s->PrzyPokazaniu();
  EXPECT_EQ(g.stan, wsMaximized);
}

TEST_F(Storage, SizeComesBackWhenKeptOrWhenTheBorderIsSizeable) {
  ZapiszPlik(u"<Forma1><FormPos><Width>500</Width><Height>400</Height><Left>10</Left><Top>20</Top></FormPos></Forma1>");
  struct {
    bool zachowajSize, skalowalna;
    int w, h;
  } przypadki[] = {{true, false, 500, 400}, {false, true, 500, 400}, {false, false, 300, 200}};
  for (const auto& p : przypadki) {
    FakeForma f;
    f.skalowalna = p.skalowalna;
    auto s = Magazyn(&f);
    s->ZachowajSizeFormy = p.zachowajSize;
    s->PrzyPokazaniu();
    EXPECT_EQ(f.w, p.w) << p.zachowajSize << p.skalowalna;
    EXPECT_EQ(f.h, p.h) << p.zachowajSize << p.skalowalna;
    EXPECT_EQ(f.l, 10);
    EXPECT_EQ(f.t, 20);
  }
}

TEST_F(Storage, FormWhollyOffTheDesktopComesBack) {
  struct {
    const char* opis;
    int pulpitLeft;
    int left, top;
    bool przesun;
    int oczL, oczT;
  } przypadki[] = {
      {"wholly right", 0, 2000, 100, true, 0, 100},
      {"wholly left", 0, -3000, 100, true, 0, 100},
      {"wholly below", 0, 100, 1080, true, 100, 0},
      {"wholly above", 0, 100, -300, true, 100, 0},
      {"off both ways", 0, 5000, 5000, true, 0, 0},
      {"partly visible stays", 0, 1800, 1000, true, 1800, 1000},
      {"a monitor left of the primary is desktop too", -1600, -1500, 100, true, -1500, 100},
      {"no moving asked", 0, 2000, 100, false, 2000, 100},
  };
  for (const auto& p : przypadki) {
    ZapiszPlik(u"<Forma1><FormPos><Left>" + rvxml::FromUtf8(std::to_string(p.left)) + u"</Left><Top>" +
               rvxml::FromUtf8(std::to_string(p.top)) + u"</Top></FormPos></Forma1>");
    FakeForma f;  // 300 x 200
    f.pulpit = {p.pulpitLeft, 0, 1920, 1080};
    auto s = Magazyn(&f);
    s->PrzesunOknoJesliZaEkranem = p.przesun;
    s->PrzyPokazaniu();
    EXPECT_EQ(f.l, p.oczL) << p.opis;
    EXPECT_EQ(f.t, p.oczT) << p.opis;
    EXPECT_EQ(f.normalny, (TRVProstokat{p.oczL, p.oczT, p.oczL + 300, p.oczT + 200})) << p.opis;
  }
}

TEST_F(Storage, MalformedOrMissingNumbersKeepCurrentValues) {
  ZapiszPlik(
      u"<Forma1><FormPos><Width>12x</Width><Height></Height><Left>99999999999</Left>"
      u"<Top>0x10</Top><State>5</State><SkalaFormy>abc</SkalaFormy></FormPos></Forma1>");
  FakeForma f;
  f.stan = wsNormal;
  auto s = Magazyn(&f);
  s->MainDataStorage = true;
  s->PrzyPokazaniu();
  EXPECT_EQ(f.w, 300);
  EXPECT_EQ(f.h, 200);
  EXPECT_EQ(f.l, 100);
  EXPECT_EQ(f.t, 80);
  EXPECT_EQ(f.stan, wsNormal);
  EXPECT_EQ(TGlobalnaSkalaFormy::Instancja().Skala(), 100);

  // No section at all, and a form whose state cannot be set: nothing breaks.
  FakeForma g(u"Inna");
  g.stanRzuca = true;
  auto s2 = Magazyn(&g);
  EXPECT_NO_THROW(s2->CzytajWszystko(sriWszystko));
  EXPECT_EQ(g.l, 100);
}

TEST_F(Storage, AHugeStoredSizeKeepsTheNormalRectangleWithinRange) {
  ZapiszPlik(u"<Forma1><FormPos><Width>2147483647</Width><Height>2147483647</Height><Left>100</Left>"
             u"<Top>-5</Top><State>2</State></FormPos></Forma1>");
  FakeForma f;
  auto s = Magazyn(&f);
  s->PrzyPokazaniu();
  EXPECT_EQ(f.normalny, (TRVProstokat{100, -5, 2147483647, 2147483642}));
  EXPECT_EQ(f.stan, wsMaximized);
}

TEST_F(Storage, StoredScaleIsClampedAndAppliedToEveryForm) {
  struct {
    const char* zapisana;
    int oczekiwana;
  } przypadki[] = {{"30", 50}, {"1000", 400}, {"150", 150}, {"-5", 50}};
  for (const auto& p : przypadki) {
    TGlobalnaSkalaFormy::Instancja().Init();
    ZapiszPlik(u"<MainForm><FormPos><SkalaFormy>" + rvxml::FromUtf8(p.zapisana) + u"</SkalaFormy></FormPos></MainForm>");
    FakeForma glowna(u"MainForm"), dialog(u"KeyForm");
    std::vector<std::string> zdarzenia;
    auto sd = Magazyn(&dialog);
    auto sg = Magazyn(&glowna);
    sg->MainDataStorage = true;
    sg->AfterZmianaSkali = [&](TRVStorage&) { zdarzenia.push_back("main"); };
    sd->AfterZmianaSkali = [&](TRVStorage&) { zdarzenia.push_back("dialog"); };
    sg->PrzyPokazaniu();
    EXPECT_EQ(TGlobalnaSkalaFormy::Instancja().Skala(), p.oczekiwana) << p.zapisana;
    // Forms from the last to the first: the old scale undone, the new one applied.
    const std::vector<std::pair<int, int>> oczekiwane{{100, 100}, {p.oczekiwana, 100}};
    EXPECT_EQ(glowna.skalowania, oczekiwane);
    EXPECT_EQ(dialog.skalowania, oczekiwane);
    EXPECT_EQ(zdarzenia, (std::vector<std::string>{"main", "dialog"}));
  }

  // A later change undoes the previous scale; a storage that is not the main one
  // cannot set it, and applies it to its own form when it reads.
  FakeForma glowna(u"MainForm"), dialog(u"KeyForm");
  auto sg = Magazyn(&glowna);
  auto sd = Magazyn(&dialog);
  sg->MainDataStorage = true;
  sg->SetSkalaFormy(200);
  sd->SetSkalaFormy(75);
  EXPECT_EQ(sg->SkalaFormy(), 200);
  glowna.skalowania.clear();
  sg->SetSkalaFormy(120);
  EXPECT_EQ(glowna.skalowania, (std::vector<std::pair<int, int>>{{100, 200}, {120, 100}}));
  dialog.skalowania.clear();
  int powiadomienia = 0;
  sd->AfterZmianaSkali = [&](TRVStorage&) { ++powiadomienia; };
  sd->PrzyPokazaniu();
  EXPECT_EQ(dialog.skalowania, (std::vector<std::pair<int, int>>{{120, 100}}));
  EXPECT_EQ(powiadomienia, 1);

  // Not keeping the scale: the relayout event fires after every read all the same.
  FakeForma inna(u"Inna");
  auto si = Magazyn(&inna);
  si->ZachowajSkaleFormy = false;
  int relayout = 0;
  si->AfterZmianaSkali = [&](TRVStorage&) { ++relayout; };
  si->CzytajWszystko(sriWszystko);
  EXPECT_TRUE(inna.skalowania.empty());
  EXPECT_EQ(relayout, 1);
}

TEST_F(Storage, KeptPropertiesGoUnderCompByComponentAndProperty) {
  std::u16string folder = u"D:\\Obrazy & <zdjęcia>";
  int indeks = 3;
  FakeForma f(u"MainForm");
  {
    auto s = Magazyn(&f);
    s->Komponenty.DodajTekst(u"od.InitialDir", [&] { return folder; }, [&](const std::u16string& v) { folder = v; });
    s->Komponenty.DodajInteger(u"pc.Indeks", [&] { return indeks; }, [&](int v) { indeks = v; });
    s->Wlasciwosci = {u"OD.initialdir", u"pc.Indeks", u"bezkropki", u"brak.Wl", u"od.", u".InitialDir"};
    s->PrzyZamykaniu();
  }
  auto x = Wczytaj();
  const TrvXMLNode* n = x->NodeByPath(u"MainForm\\Comp\\od\\InitialDir", false);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(U8(n->Value()), U8(folder));
  const TrvXMLNode* comp = x->NodeByPath(u"MainForm\\Comp", false);
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->Count(), 2);  // od and pc only

  folder = u"";
  indeks = 0;
  auto s = Magazyn(&f);
  s->Komponenty.DodajTekst(u"od.InitialDir", [&] { return folder; }, [&](const std::u16string& v) { folder = v; });
  s->Komponenty.DodajInteger(u"pc.Indeks", [&] { return indeks; }, [&](int v) { indeks = v; });
  s->Wlasciwosci = {u"od.InitialDir"};  // pc.Indeks no longer kept: not read
  s->PrzyPokazaniu();
  EXPECT_EQ(U8(folder), U8(u"D:\\Obrazy & <zdjęcia>"));
  EXPECT_EQ(indeks, 0);
}

TEST_F(Storage, UserDataEventsAndBracketingEvents) {
  std::vector<std::string> log;
  FakeForma f(u"MainForm");
  {
    auto s = Magazyn(&f);
    s->BeforeZapiszWsz = [&](TRVStorage&) { log.push_back("before write"); };
    s->AfterZapiszWsz = [&](TRVStorage&) { log.push_back("after write"); };
    s->OnZapiszZmienne = [&](TRVStorage&, TrvXML&, TrvXMLNode& ud) {
      log.push_back("write " + U8(ud.Name));
      ud.Append(u"pcMain_ActivePageIndex", 2);
    };
    s->PrzyZamykaniu();
  }
  int strona = 1;
  auto s = Magazyn(&f);
  s->BeforeCzytajWsz = [&](TRVStorage&) { log.push_back("before read"); };
  s->AfterCzytajWsz = [&](TRVStorage&) { log.push_back("after read"); };
  s->OnCzytajZmienne = [&](TRVStorage&, TrvXML&, TrvXMLNode& ud) {
    strona = static_cast<int>(ud.NodeValueDf(u"pcMain_ActivePageIndex", strona));
  };
  s->CzytajZmienne();
  EXPECT_EQ(strona, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"before write", "write UserData", "after write", "before read", "after read"}));
}

TEST_F(Storage, PrivateWriteKeepsOtherSectionsAndWritesUnicodeIntoANewFolder) {
  ZapiszPlik(
      u"<MainForm><FormPos><Left>1</Left></FormPos><UserData><a x=\"1\">ż</a></UserData></MainForm>"
      u"<PwdForm><FormPos><Left>2</Left></FormPos></PwdForm>");
  const std::string main = Sekcja(*Wczytaj(), u"MainForm");
  FakeForma f(u"PwdForm");
  f.l = 77;
  auto s = Magazyn(&f);
  s->PrzyZamykaniu();
  auto x = Wczytaj();
  EXPECT_EQ(Sekcja(*x, u"MainForm"), main);
  EXPECT_EQ(x->NodeByPath(u"PwdForm\\FormPos\\Left", false)->ValueInt(), 77);

  std::ifstream in(dir_ / "konf.xml", std::ios::binary);
  char bom[2] = {};
  in.read(bom, 2);
  EXPECT_EQ(static_cast<unsigned char>(bom[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bom[1]), 0xFE);

  const std::u16string gleboki = U16(dir_ / "nowy" / "folder" / "k.xml");
  auto s2 = Magazyn(&f, gleboki);
  s2->PrzyZamykaniu();
  EXPECT_TRUE(fs::exists(dir_ / "nowy" / "folder" / "k.xml"));
}

TEST_F(Storage, WriteErrorsAreSwallowedAndAnUnreadableFileIsNotReplaced) {
  FakeForma f;
  // The file's place is taken by a folder: neither reading nor writing can work.
  fs::create_directories(dir_ / "zajete.xml" / "x");
  auto s = Magazyn(&f, U16(dir_ / "zajete.xml"));
  EXPECT_NO_THROW(s->PrzyZamykaniu());
  EXPECT_NO_THROW(s->PrzyPokazaniu());
  EXPECT_TRUE(fs::is_directory(dir_ / "zajete.xml" / "x"));

  // A storage without a form or a section keeps nothing and fails nothing.
  TRVStorageXml bez(nullptr);
  bez.SetAutoNazwaPliku(false);
  bez.SetNazwaPliku(plik_);
  EXPECT_NO_THROW(bez.PrzyZamykaniu());
  EXPECT_FALSE(fs::exists(dir_ / "konf.xml"));
}

// The disk fills up while the new file is written: the old one stays whole.
class TPlikiPelnyDysk final : public IPliki {
 public:
  TPlikiStd std_;
  std::optional<std::string> Czytaj(const std::u16string& s) override { return std_.Czytaj(s); }
  std::int64_t CzasZapisu(const std::u16string& s) override { return std_.CzasZapisu(s); }
  bool JestFolder(const std::u16string& s) override { return std_.JestFolder(s); }
  void ZapiszNaDysk(const std::u16string& s, std::string_view b, bool n) override {
    std_.ZapiszNaDysk(s, b.substr(0, b.size() / 3), n);
    throw TBladPliku(u"disk full", 112);
  }
  bool Zamien(const std::u16string& a, const std::u16string& b, bool o) override { return std_.Zamien(a, b, o); }
  void Usun(const std::u16string& s) noexcept override { std_.Usun(s); }
  void Czekaj(unsigned) override {}
};

TEST_F(Storage, AFailedWriteLeavesTheFileWholeAndNoTemporary) {
  ZapiszPlik(u"<MainForm><FormPos><Left>1</Left></FormPos></MainForm><PwdForm><FormPos><Left>2</Left></FormPos></PwdForm>");
  std::ifstream przed(dir_ / "konf.xml", std::ios::binary);
  const std::string bajtyPrzed((std::istreambuf_iterator<char>(przed)), std::istreambuf_iterator<char>());
  przed.close();
  TPlikiPelnyDysk pelny;
  UstawPlikiSystemu(&pelny);
  FakeForma f(u"PwdForm");
  f.l = 77;
  auto s = Magazyn(&f);
  EXPECT_NO_THROW(s->PrzyZamykaniu());
  UstawPlikiSystemu(nullptr);
  std::ifstream po(dir_ / "konf.xml", std::ios::binary);
  const std::string bajtyPo((std::istreambuf_iterator<char>(po)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bajtyPo, bajtyPrzed);
  EXPECT_FALSE(fs::exists(dir_ / "konf.xml.zapis"));
}

// Damaged files: another form's section that lacks end tags, or holds only what
// the library leaves out when it writes, comes through a form's write as the
// library writes the file once, private or shared.
TEST_F(Storage, AnotherFormsDamagedSectionComesThroughAWriteAsTheLibraryWritesIt) {
  const std::string glowna = "<MainForm><FormPos><Left>1</Left></FormPos></MainForm>";
  const std::string przypadki[] = {
      glowna + "<PwdForm><FormPos><x>",
      glowna + "<PwdForm><FormPos><Left>5</Left><Top>6",
      glowna + "<PwdForm><FormPos><x></x></FormPos></PwdForm>",
      "<PwdForm><FormPos><Left>5</Left></FormPos>" + glowna,
  };
  for (const std::string& plik : przypadki) {
    for (const bool wspolny : {false, true}) {
      SCOPED_TRACE(plik + (wspolny ? " shared" : " private"));
      ZapiszBajty(plik);
      std::string wzorzec;
      {
        auto x = Wczytaj();
        x->SaveToFile(plik_);
        wzorzec = Sekcja(*Wczytaj(), u"PwdForm");
      }
      ZapiszBajty(plik);
      {
        FakeForma f(u"MainForm");
        auto s = Pokazany(f, wspolny);
        f.l = 9;
        s->PrzyZamykaniu();
      }
      auto x = Wczytaj();
      EXPECT_EQ(Sekcja(*x, u"PwdForm"), wzorzec);
      const TrvXMLNode* l = x->NodeByPath(u"MainForm\\FormPos\\Left", false);
      ASSERT_NE(l, nullptr);
      EXPECT_EQ(l->ValueInt(), 9);
    }
  }
}

// A file the library reads only in part: the form keeps what was read, the
// original is kept beside the file before it is first written over (never over
// an earlier copy), and a copy that cannot be kept leaves the file untouched.
TEST_F(Storage, AFileReadInPartIsKeptBesideItBeforeItIsWrittenOver) {
  struct {
    std::string plik;
    int left, width;  // what the form reads
  } przypadki[] = {
      // Stops after the placement.
      {"<MainForm><FormPos><Width>500</Width><Left>40</Left></FormPos><Comp></Zle></Comp></MainForm>"
       "<PwdForm><FormPos><Left>5</Left></FormPos></PwdForm>",
       40, 500},
      // Stops within it: the rest of it is not read.
      {"<MainForm><FormPos><Width>500</Width></Zle><Left>40</Left></FormPos></MainForm>", 100, 500},
      // Stops before the form's section.
      {"<PwdForm></Zle><MainForm><FormPos><Width>500</Width><Left>40</Left></FormPos></MainForm>", 100, 300},
      // Cut off within a tag.
      {"<MainForm><FormPos><Width>500</Width><Left>40</Left></FormPos></MainForm><PwdForm><", 40, 500},
  };
  const fs::path kopia = dir_ / "konf.xml.uszkodzony", druga = dir_ / "konf.xml.uszkodzony.2";
  for (const auto& p : przypadki) {
    for (const bool wspolny : {false, true}) {
      SCOPED_TRACE(p.plik + (wspolny ? " shared" : " private"));
      ZapiszBajty(p.plik);
      {
        FakeForma f(u"MainForm");
        auto s = Pokazany(f, wspolny);
        EXPECT_EQ(f.l, p.left);
        EXPECT_EQ(f.w, p.width);
        s->PrzyZamykaniu();
        // Written whole now: a later write keeps no more copies.
        s->PrzyZamykaniu();
      }
      EXPECT_EQ(Bajty(kopia), p.plik);
      EXPECT_FALSE(fs::exists(druga));
      {
        TrvXML x;
        EXPECT_TRUE(x.LoadFromFile(plik_));
        const TrvXMLNode* fp = x.NodeByPath(u"MainForm\\FormPos", false);
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(fp->NodeValueDf(u"Left", -1), p.left);
        EXPECT_EQ(fp->NodeValueDf(u"Width", -1), p.width);
      }
      // Damaged again: the first copy stays, the next one goes beside it.
      ZapiszBajty("</Zle>" + p.plik);
      {
        FakeForma f(u"MainForm");
        auto s = Magazyn(&f);
        s->WspolnyXML = wspolny;
        s->PrzyZamykaniu();
      }
      TRVStorageXml_WspolnyXML::Instancja().Init();
      EXPECT_EQ(Bajty(kopia), p.plik);
      EXPECT_EQ(Bajty(druga), "</Zle>" + p.plik);
      fs::remove(kopia);
      fs::remove(druga);
    }
  }

  // No room for the copy: the damaged file stays as it was.
  const std::string plik = przypadki[0].plik;
  for (const bool wspolny : {false, true}) {
    SCOPED_TRACE(wspolny ? "shared" : "private");
    ZapiszBajty(plik);
    TRVStorageXml_WspolnyXML::Instancja().Init();
    TPlikiPelnyDysk pelny;
    UstawPlikiSystemu(&pelny);
    {
      FakeForma f(u"MainForm");
      auto s = Magazyn(&f);
      s->WspolnyXML = wspolny;
      f.l = 9;
      EXPECT_NO_THROW(s->PrzyZamykaniu());
    }
    UstawPlikiSystemu(nullptr);
    EXPECT_EQ(Bajty(dir_ / "konf.xml"), plik);
  }
}

// An item the library cannot write back as it was read ("<!" with a text gets
// an end tag the reader does not expect) would cut the new file short before
// the form's placement: the file, read whole or in part, is left as it was.
TEST_F(Storage, AFileThatWouldNotReadBackWholeIsLeftAsItWas) {
  for (const char* plik : {"<MainForm><![a>b<FormPos><Left>1</Left></FormPos></MainForm>",
                           "<MainForm><![a>b<FormPos><Left>1</Left></FormPos></Zle></MainForm>"}) {
    for (const bool wspolny : {false, true}) {
      SCOPED_TRACE(std::string(plik) + (wspolny ? " shared" : " private"));
      ZapiszBajty(plik);
      TRVStorageXml_WspolnyXML::Instancja().Init();
      {
        FakeForma f(u"MainForm");
        auto s = Magazyn(&f);
        s->WspolnyXML = wspolny;
        s->PrzyPokazaniu();
        EXPECT_EQ(f.l, 1);
        f.l = 9;
        s->PrzyZamykaniu();
      }
      TRVStorageXml_WspolnyXML::Instancja().Init();
      EXPECT_EQ(Bajty(dir_ / "konf.xml"), plik);
      EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    }
  }
}

// A file read whole is written over without a copy.
TEST_F(Storage, AWholeFileIsWrittenOverWithoutACopy) {
  for (const char* plik : {"", "<MainForm><FormPos><Left>1</Left></FormPos></MainForm><PwdForm><x>"}) {
    ZapiszBajty(plik);
    FakeForma f(u"MainForm");
    Magazyn(&f)->PrzyZamykaniu();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
}

TEST_F(Storage, SharedDocumentKeepsSectionsWrittenByPrivateStoragesMeanwhile) {
  ZapiszPlik(u"<MainForm><FormPos><Left>1</Left></FormPos></MainForm><Obcy><v>1</v></Obcy>");
  FakeForma glowna(u"MainForm"), dialog(u"KeyForm");
  auto sg = Magazyn(&glowna);
  sg->WspolnyXML = true;
  sg->MainDataStorage = true;
  sg->PrzyPokazaniu();  // the shared document now holds the file as it was
  EXPECT_EQ(glowna.l, 1);
  EXPECT_EQ(TRVStorageXml_WspolnyXML::Instancja().FIleRef, 1);

  dialog.l = 333;
  {
    auto sd = Magazyn(&dialog);  // a dialog: private, writes at once
    sd->PrzyPokazaniu();
    sd->PrzyZamykaniu();
  }
  {
    // Another copy of the program changed a section of its own meanwhile.
    auto x = Wczytaj();
    x->NodeByPath(u"Obcy\\v", false)->SetValueInt(2);
    x->SaveToFile(plik_);
  }

  glowna.l = 444;
  sg->PrzyZamykaniu();  // the main form closes: the shared document reaches the file
  auto x = Wczytaj();
  EXPECT_EQ(x->NodeByPath(u"MainForm\\FormPos\\Left", false)->ValueInt(), 444);
  EXPECT_EQ(x->NodeByPath(u"KeyForm\\FormPos\\Left", false)->ValueInt(), 333);
  EXPECT_EQ(x->NodeByPath(u"Obcy\\v", false)->ValueInt(), 2);
  // Sections keep their order and appear once.
  std::string kolejnosc;
  for (int i = 0; i < x->Count(); ++i)
    if (x->NodeByIndex(i)->NodeType == nNormal) kolejnosc += U8(x->NodeByIndex(i)->Name) + " ";
  EXPECT_EQ(kolejnosc, "MainForm Obcy KeyForm ");
}

TEST_F(Storage, SharedDocumentLifecycle) {
  auto& w = TRVStorageXml_WspolnyXML::Instancja();
  FakeForma a(u"A"), b(u"B");
  auto sa = Magazyn(&a);
  auto sb = Magazyn(&b);
  sa->WspolnyXML = sb->WspolnyXML = true;
  sa->PrzyPokazaniu();
  sb->PrzyPokazaniu();
  sa->CzytajWszystko(sriWszystko);  // attached once per storage, not per read
  EXPECT_EQ(w.FIleRef, 2);

  // Writing only through the shared document, the main user releasing: written and freed.
  a.l = 11;
  b.l = 22;
  sb->ZapiszWszystko(sriWszystko);
  EXPECT_EQ(Wczytaj()->NodeByPath(u"B\\FormPos\\Left", false)->ValueInt(), 22);
  EXPECT_EQ(Wczytaj()->NodeByPath(u"A", false), nullptr);  // A wrote nothing yet
  sa->ZapiszKomponenty();
  a.l = 12;
  sa->ZapiszKomponenty();
  EXPECT_EQ(Wczytaj()->NodeByPath(u"A\\FormPos\\Left", false)->ValueInt(), 12);
  sa.reset();
  EXPECT_EQ(w.FXml, nullptr);
  EXPECT_EQ(w.FIleRef, 0);

  // The remaining user attaches again when it next needs the document.
  b.l = 23;
  sb->ZapiszKomponenty();
  EXPECT_EQ(Wczytaj()->NodeByPath(u"B\\FormPos\\Left", false)->ValueInt(), 23);
  EXPECT_EQ(Wczytaj()->NodeByPath(u"A\\FormPos\\Left", false)->ValueInt(), 12);
  EXPECT_EQ(w.FIleRef, 1);

  // Freeing at program end does not write.
  auto* doc = w.FXml.get();
  ASSERT_NE(doc, nullptr);
  doc->NodeByPath(u"B\\FormPos\\Left", true)->SetValueInt(99);
  w.Zwolnij();
  EXPECT_EQ(Wczytaj()->NodeByPath(u"B\\FormPos\\Left", false)->ValueInt(), 23);
}

TEST(StorageNazwy, FileAndSectionNames) {
  struct {
    std::u16string sciezka, oczekiwana;
  } przypadki[] = {
      {u"C:\\Prog\\VornKonfig.exe", u"C:\\Prog\\VornKonfig.xml"},
      {u"C:\\Prog.d\\VornKonfig", u"C:\\Prog.d\\VornKonfig.xml"},
      {u"/opt/a.b/prog.tar.gz", u"/opt/a.b/prog.tar.xml"},
      {u"prog", u"prog.xml"},
  };
  for (const auto& p : przypadki) EXPECT_EQ(U8(RVZmienRozszerzenie(p.sciezka, u".xml")), U8(p.oczekiwana));

  const std::u16string auto_ = RVAutoNazwaPliku();
  ASSERT_GE(auto_.size(), 4u);
  EXPECT_EQ(auto_.substr(auto_.size() - 4), u".xml");

  FakeForma f(u"KeyForm");
  TRVStorageXml s(&f);
  EXPECT_EQ(U8(s.NazwaPliku()), U8(auto_));
  s.SetNazwaPliku(u"ignored.xml");
  EXPECT_EQ(U8(s.NazwaPliku()), U8(auto_));
  EXPECT_EQ(U8(s.Sekcja()), "KeyForm");
  s.SetSekcja(u"Ignored");
  EXPECT_EQ(U8(s.Sekcja()), "KeyForm");
  s.SetAutoSekcja(false);
  s.SetSekcja(u"Inna");
  EXPECT_EQ(U8(s.Sekcja()), "Inna");
  s.SetAutoSekcja(true);
  EXPECT_EQ(U8(s.Sekcja()), "KeyForm");
  s.SetAutoNazwaPliku(false);
  s.SetNazwaPliku(u"moj.xml");
  EXPECT_EQ(U8(s.NazwaPliku()), "moj.xml");
}

}  // namespace
