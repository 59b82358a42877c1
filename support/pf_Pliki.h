// The few file operations the editor's own files need, behind one small
// interface: reading a whole file with the system's reason when that fails, and
// replacing a file so that a power cut or another program never leaves it half
// written. Tests replace the system with fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A file operation failed. powod is the system's own text of the reason (in the
// system's language), kod its error number (0 when there is none).
class TBladPliku : public std::runtime_error {
 public:
  TBladPliku(std::u16string powod, unsigned kod)
      : std::runtime_error("file operation failed"), powod_(std::move(powod)), kod_(kod) {}
  const std::u16string& Powod() const { return powod_; }
  unsigned Kod() const { return kod_; }

 private:
  std::u16string powod_;
  unsigned kod_;
};

// The bytes of a whole file, valid while wlasciciel (or a copy of it) lives.
struct TTrescPliku {
  std::string_view bajty;
  std::shared_ptr<const void> wlasciciel;
};

class IPliki {
 public:
  virtual ~IPliki() = default;
  // The whole file; nullopt when nothing of that name exists. Throws TBladPliku
  // when something exists but cannot be read (a folder of that name, a file
  // another program holds without sharing, no permission).
  virtual std::optional<std::string> Czytaj(const std::u16string& sciezka) = 0;
  // The same, to be read once and let go: a system may lend the file's own
  // pages instead of copying them into fresh memory. Keeping the result keeps
  // the file open, so it must not outlive the read.
  virtual std::optional<TTrescPliku> CzytajDoWgladu(const std::u16string& sciezka);
  // Time of the file's last write in the system's units; 0 when unknown.
  virtual std::int64_t CzasZapisu(const std::u16string& sciezka) = 0;
  // Whether the folder exists.
  virtual bool JestFolder(const std::u16string& sciezka) = 0;
  // Creates the file (replacing one of that name unless tylkoNowy, when an
  // existing file is an error), writes bytes, makes the system put them on the
  // disk and closes it. Throws TBladPliku.
  virtual void ZapiszNaDysk(const std::u16string& sciezka, std::string_view bajty, bool tylkoNowy) = 0;
  // Puts nowy in place of cel in one step, so that a reader sees the old file or
  // the new one and never a part. False, changing nothing, when another program
  // holds cel open for a moment and ostatniaProba is false; throws TBladPliku on
  // any other failure and on that one in the last attempt.
  virtual bool Zamien(const std::u16string& nowy, const std::u16string& cel, bool ostatniaProba) = 0;
  // Removes a file; errors are ignored.
  virtual void Usun(const std::u16string& sciezka) noexcept = 0;
  virtual void Czekaj(unsigned ms) = 0;
};

// The file system of the running program (Win32 on Windows, the standard
// library elsewhere). UstawPlikiSystemu puts another in its place (tests; null
// restores the real one).
IPliki& PlikiSystemu();
void UstawPlikiSystemu(IPliki* pliki);

// Attempts at replacing a file that another program holds open for a moment
// (the engine reloading, a virus scanner, a sync client), and the pause between
// them: about a second in all.
inline constexpr int ProbyZamiany = 11;
inline constexpr unsigned PrzerwaZamianyMs = 100;

// Writes bytes to the temporary file cel + ".zapis", puts it on the disk and
// then in place of cel, trying again while another program holds cel. On
// failure cel stays as it was and the temporary file is removed; throws
// TBladPliku.
void ZapiszBezpiecznie(IPliki& pliki, const std::u16string& cel, std::string_view bajty);
inline constexpr std::u16string_view RozszerzenieZapisu = u".zapis";

// A file read only in part is kept beside it under its name with this after it.
inline constexpr std::u16string_view PrzyrostekUszkodzonego = u".uszkodzony";

// A name beside sciezka for a copy that must never replace another: sciezka +
// przyrostek when no such file exists, else with ".2", ".3" ... after it.
std::u16string WolnaNazwa(IPliki& pliki, const std::u16string& sciezka, std::u16string_view przyrostek);

// The standard library's file system: used where there is no Win32 (native
// builds and their tests).
class TPlikiStd final : public IPliki {
 public:
  std::optional<std::string> Czytaj(const std::u16string& sciezka) override;
  std::int64_t CzasZapisu(const std::u16string& sciezka) override;
  bool JestFolder(const std::u16string& sciezka) override;
  void ZapiszNaDysk(const std::u16string& sciezka, std::string_view bajty, bool tylkoNowy) override;
  bool Zamien(const std::u16string& nowy, const std::u16string& cel, bool ostatniaProba) override;
  void Usun(const std::u16string& sciezka) noexcept override;
  void Czekaj(unsigned ms) override;
};
