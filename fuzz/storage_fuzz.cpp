// The editor's form-state file on arbitrary contents.
//
// The input is the whole file. A form that keeps a property of every kind, its
// placement and free values reads it (privately, and through the shared
// document as the main window does), writes it back and reads it again. None of
// this may fail or crash; the global scale stays within its bounds; what one
// form read and wrote reads back the same (floating point aside, whose text is
// rounded), also from a file the document library reads only in part. A file
// read whole that holds only plain elements is written; one left unwritten is
// left as it was. When written, the sections of other forms, damaged ones too,
// come through as the library itself writes them once, and a file read only in
// part is kept beside it, byte for byte (a whole one is not).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "support/RVStorageXml.h"
#include "tests/wspolne/forma_fake.h"
#include "xml/rvXML.h"

namespace fs = std::filesystem;

namespace {

// The main window's form: its frame scales, and a maximised state returns to
// a rectangle of its own.
vorn::test::FakeForma Forma() {
  vorn::test::FakeForma f(u"MainForm");
  f.skalowalna = true;
  f.normalny = {100, 80, 400, 280};
  return f;
}

// Every kind of kept property, with the free values the main window keeps.
struct Stan {
  std::int32_t i = 7;
  std::int64_t i64 = -5;
  char16_t c = u'x';
  int e = 1;
  std::uint32_t zbior = 5;
  long double f = 1.5L;
  std::u16string tekst = u"C:\\Programy", wariant = u"w";
  std::int64_t zakladka = 1;
  std::u16string nazwa;
  int l = 0, t = 0, w = 0, h = 0, stan = 0;

  std::string Opis() const {
    return "int " + std::to_string(i) + " i64 " + std::to_string(i64) + " char " + std::to_string(int(c)) + " enum " +
           std::to_string(e) + " set " + std::to_string(zbior) + " text '" + fuzz::Show(tekst) + "' variant '" +
           fuzz::Show(wariant) + "' page " + std::to_string(zakladka) + " name '" + fuzz::Show(nazwa) + "' at " +
           std::to_string(l) + "," + std::to_string(t) + " " + std::to_string(w) + "x" + std::to_string(h) +
           " state " + std::to_string(stan);
  }
  bool RowneBezFloat(const Stan& o) const {
    // A character of 0 is not written, nor is an empty text (the library leaves
    // out an empty element), so the next read keeps what the form had.
    return i == o.i && i64 == o.i64 && (c == o.c || o.c == 0) && e == o.e && zbior == o.zbior &&
           (tekst == o.tekst || o.tekst.empty()) && (wariant == o.wariant || o.wariant.empty()) &&
           zakladka == o.zakladka && nazwa == o.nazwa && l == o.l && t == o.t && w == o.w && h == o.h &&
           stan == o.stan;
  }
};

void Rejestruj(TRVStorageXml& s, Stan& v) {
  auto& k = s.Komponenty;
  k.DodajInteger(u"a.Int", [&v] { return v.i; }, [&v](std::int32_t x) { v.i = x; });
  k.DodajInt64(u"a.I64", [&v] { return v.i64; }, [&v](std::int64_t x) { v.i64 = x; });
  k.DodajChar(u"a.Znak", [&v] { return v.c; }, [&v](char16_t x) { v.c = x; });
  k.DodajEnumeracje(u"b.Enum", {u"alNone", u"alTop", u"alClient"}, [&v] { return v.e; }, [&v](int x) { v.e = x; });
  k.DodajZbior(u"b.Zbior", {u"fsBold", u"fsItalic", u"fsUnderline"}, [&v] { return v.zbior; },
               [&v](std::uint32_t x) { v.zbior = x; });
  k.DodajFloat(u"b.Float", cfExtended, [&v] { return v.f; }, [&v](long double x) { v.f = x; });
  k.DodajTekst(u"od.InitialDir", [&v] { return v.tekst; }, [&v](const std::u16string& x) { v.tekst = x; });
  k.DodajWariant(u"od.Var", [&v] { return v.wariant; }, [&v](const std::u16string& x) { v.wariant = x; });
  s.Wlasciwosci = {u"a.Int", u"a.I64", u"a.Znak", u"b.Enum", u"b.Zbior", u"b.Float", u"od.InitialDir", u"od.Var",
                   u"bez_kropki", u".x", u"nieznany.X"};
  s.OnCzytajZmienne = [&v](TRVStorage&, TrvXML&, TrvXMLNode& ud) {
    const TrvXMLNode& u = ud;
    if (const TrvXMLNode* n = u.NodeByName(u"pcMain_ActivePageIndex")) v.zakladka = n->GetValueIntDf(1);
    if (const TrvXMLNode* n = u.NodeByName(u"Nazwa")) v.nazwa = n->Value();
  };
  s.OnZapiszZmienne = [&v](TRVStorage&, TrvXML&, TrvXMLNode& ud) {
    ud.NodeByName(u"pcMain_ActivePageIndex", true)->SetValueInt(static_cast<int>(v.zakladka));
    if (!v.nazwa.empty()) ud.NodeByName(u"Nazwa", true)->SetValue(v.nazwa);
  };
}

// One form's storage on the file: reads at its show, writes when it closes.
Stan Obieg(const std::u16string& plik, bool wspolny, bool zapisz) {
  Stan v;
  vorn::test::FakeForma f = Forma();
  {
    TRVStorageXml s(&f);
    s.SetAutoNazwaPliku(false);
    s.SetNazwaPliku(plik);
    s.WspolnyXML = wspolny;
    s.MainDataStorage = wspolny;
    s.PrzesunOknoJesliZaEkranem = true;
    Rejestruj(s, v);
    s.PrzyPokazaniu();
    const int skala = TGlobalnaSkalaFormy::Instancja().Skala();
    FUZZ_CHECK(skala >= 50 && skala <= 400, std::to_string(skala));
    if (zapisz) s.PrzyZamykaniu();
  }
  TRVStorageXml_WspolnyXML::Instancja().Init();
  v.l = f.l, v.t = f.t, v.w = f.w, v.h = f.h, v.stan = f.stan;
  return v;
}

// Elements only (and the declaration), without attributes or CDATA: nothing
// the library cannot write back as it read it.
bool TylkoZwykleElementy(const TrvXMLNode& korzen) {
  std::vector<const TrvXMLNode*> doSprawdzenia{&korzen};
  while (!doSprawdzenia.empty()) {
    const TrvXMLNode* n = doSprawdzenia.back();
    doSprawdzenia.pop_back();
    for (const TrvXMLNode* c : n->Children()) {
      if (n == &korzen && c->NodeType == nSpec) continue;
      if (c->NodeType != nNormal || c->Attr.Count() > 0 || !c->CData.empty()) return false;
      doSprawdzenia.push_back(c);
    }
  }
  return true;
}

ino_t Inode(const std::u16string& plik) {
  struct stat st {};
  return stat(fs::path(plik).c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Bajty(const fs::path& plik) {
  std::ifstream f(plik, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string Sekcja(const std::u16string& plik, std::u16string_view nazwa) {
  TrvXML x;
  x.LoadFromFile(plik);
  const TrvXMLNode* n = static_cast<const TrvXMLNode*>(x.MainNode())->NodeByName(nazwa);
  if (!n) return "<none>";
  TrvXML kopia;
  auto k = std::make_unique<TrvXMLNode>();
  k->Assign(*n);
  kopia.Add(std::move(k));
  return rvxml::ToUtf8(kopia.SaveToString(true));
}

struct Folder {
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string wzor = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorn_storage_fuzz_XXXXXX";
    if (!mkdtemp(wzor.data())) fuzz::Fail("mkdtemp");
    sciezka = wzor;
    plik = (sciezka / "VornKonfig.xml").u16string();
    kopia = sciezka / "VornKonfig.xml.uszkodzony";
    wzorzec = (sciezka / "wzorzec.xml").u16string();
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(sciezka, ec);
  }
  // The input as the file, alone in the folder.
  void Zapisz(const std::uint8_t* d, std::size_t n) const {
    for (const auto& e : fs::directory_iterator(sciezka)) fs::remove_all(e.path());
    std::ofstream f(fs::path(plik), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(d), static_cast<std::streamsize>(n));
    FUZZ_CHECK(f.good());
  }
  fs::path sciezka, kopia;
  std::u16string plik, wzorzec;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  TGlobalnaSkalaFormy::Instancja().Init();
  TRVStorageXml_WspolnyXML::Instancja().Init();
  for (const bool wspolny : {false, true}) {
    folder.Zapisz(data, size);
    const std::string wejscie(reinterpret_cast<const char*>(data), size);
    // The file as the library itself writes it back once: the storage may change
    // other forms' sections no further than that. A file read whole that holds
    // only plain elements is always written.
    bool caly = false, zwykly = false;
    {
      TrvXML x;
      caly = size == 0 || x.LoadFromFile(folder.plik);
      zwykly = caly && TylkoZwykleElementy(*x.MainNode());
      x.SetUnicode(true);
      x.SaveToFile(folder.wzorzec);
    }
    const std::string obca = Sekcja(folder.wzorzec, u"PwdForm");
    const ino_t przed = Inode(folder.plik);
    const Stan przeczytany = Obieg(folder.plik, wspolny, true);
    // A write replaces the file whole, so a new file means it was written.
    const bool zapisany = Inode(folder.plik) != przed;
    FUZZ_CHECK(zapisany || !zwykly, "a plain file was not written");
    FUZZ_CHECK(zapisany || Bajty(folder.plik) == wejscie, "a file not written over was changed");
    if (zapisany) {
      // Another form's section is not touched by this form's write.
      const std::string obcaPo = Sekcja(folder.plik, u"PwdForm");
      FUZZ_CHECK(obca == "<none>" || obcaPo == obca, obca + "\n---\n" + obcaPo);
      // What the library could not read survives beside the file.
      FUZZ_CHECK(caly ? !fs::exists(folder.kopia) : Bajty(folder.kopia) == wejscie,
                 caly ? "a copy of a whole file" : "the damaged file was not kept");
    }
    const Stan ponownie = Obieg(folder.plik, wspolny, false);
    FUZZ_CHECK(ponownie.RowneBezFloat(przeczytany), std::string(wspolny ? "shared" : "private") +
                                                        "\nread:    " + przeczytany.Opis() +
                                                        "\nwritten: " + ponownie.Opis());
  }
  TGlobalnaSkalaFormy::Instancja().Init();
  return 0;
}
