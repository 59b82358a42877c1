// The configuration reader on arbitrary file contents, and what the writer
// makes of the result.
//
// The input is the whole of vorn.dat. Reading it must neither fail nor crash;
// writing what was read and reading it again must give the same configuration,
// save for the characters the system code page lacks (written as '?'). The
// stored password is also taken apart the way the engine does it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "common/v_daneXml.h"
#include "common/v_def.h"
#include "common/v_opis.h"
#include "fuzz/fuzz_support.h"
#include "xml/rvXML_text.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process plays the engine's folder.
class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorn_fuzz_XXXXXX";
    if (!mkdtemp(pattern.data())) fuzz::Fail("mkdtemp");
    path_ = pattern;
    program_ = (path_ / "Vorn.exe").u16string();
    file_ = (path_ / "vorn.dat").string();
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::u16string& Program() const { return program_; }
  std::u16string Program(const char* sub) const { return (path_ / sub / "Vorn.exe").u16string(); }
  std::string Read(const char* sub) const {
    std::ifstream f(path_ / sub / "vorn.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void Write(const std::uint8_t* data, std::size_t size) const {
    std::FILE* f = std::fopen(file_.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    if (size > 0) FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
  }

 private:
  fs::path path_;
  std::u16string program_;
  std::string file_;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// The first line in which the files of a and b differ.
std::string FileDifference(const TWszystkieDane& a, const TWszystkieDane& b) {
  ZapiszPlikDanych(a, TheFolder().Program("a"));
  ZapiszPlikDanych(b, TheFolder().Program("b"));
  std::istringstream x(TheFolder().Read("a"));
  std::istringstream y(TheFolder().Read("b"));
  std::string l, m;
  while (std::getline(x, l) && std::getline(y, m))
    if (l != m) return "expected: " + l + "\nread:     " + m;
  return "the files are alike";
}

std::u16string ThroughCodePage(const std::u16string& s) { return rvxml::DecodeAnsi(rvxml::EncodeAnsi(s)); }

// What the file keeps of a record: texts and characters in the code page.
template <class R>
void Normalize(R& r) {
  DlaPolRodzaju(r, [&](const TPole<R>& p) {
    if (p.typ == TTypPola::Tekst) p.Tekst(r) = ThroughCodePage(p.Tekst(r).str());
    if (p.typ == TTypPola::Znak)
      p.UstawLiczbe(r, ThroughCodePage(std::u16string(1, static_cast<char16_t>(p.Liczba(r))))[0]);
  });
}

void Normalize(TPolecenie& p) {
  Normalize(p.kl);
  for (TWarunek& w : p.war) Normalize(w);
  for (TRozkaz& r : p.rozk) Normalize(r);
}

// Hashed passwords name their own iteration count; only cheap ones are checked in full.
bool CheapToCheck(std::u16string_view pwd) {
  if (!pwd.starts_with(ZnacznikHasla)) return true;
  const std::u16string_view rest = pwd.substr(ZnacznikHasla.size());
  const std::size_t end = rest.find(u'$');
  return end != std::u16string_view::npos && end <= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rvxml::SetSystemAnsiCodePage(1250);
  const Folder& folder = TheFolder();
  folder.Write(data, size);

  TWszystkieDane read;
  read.Pol.resize(1);  // everything is replaced
  CzytajPlikDanych(read, folder.Program());

  const int length = DlugoscHasla(read.konf.pwd_Pwd);
  FUZZ_CHECK(length >= 0 && length <= 1024, std::to_string(length));
  if (CheapToCheck(read.konf.pwd_Pwd)) {
    (void)SprawdzHaslo(read.konf.pwd_Pwd, u"ABC123");
    (void)SprawdzHaslo(read.konf.pwd_Pwd, DekodujHaslo(read.konf.pwd_Pwd));
  }

  ZapiszPlikDanych(read, folder.Program());
  TWszystkieDane again;
  CzytajPlikDanych(again, folder.Program());

  TWszystkieDane expected = read;
  expected.konf.pwd_Pwd = ThroughCodePage(expected.konf.pwd_Pwd);
  for (TPolecenie& p : expected.Pol) Normalize(p);
  if (!(again == expected)) {
    std::string where = "commands " + std::to_string(expected.Pol.size()) + " / " + std::to_string(again.Pol.size());
    if (!(again.konf == expected.konf)) where += ", settings differ";
    for (std::size_t i = 0; i < expected.Pol.size() && i < again.Pol.size(); ++i) {
      if (!(again.Pol[i] == expected.Pol[i])) {
        where += ", command " + std::to_string(i) + " differs";
        break;
      }
    }
    fuzz::Fail("written and read again, the configuration changed", where + "\n" + FileDifference(expected, again));
  }
  return 0;
}
