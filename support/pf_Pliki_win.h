// The Win32 file system behind PlikiSystemu().
#pragma once

#include <windows.h>

#include "support/pf_Pliki.h"

class TPlikiWin : public IPliki {
 public:
  std::optional<std::string> Czytaj(const std::u16string& sciezka) override;
  std::optional<TTrescPliku> CzytajDoWgladu(const std::u16string& sciezka) override;
  std::int64_t CzasZapisu(const std::u16string& sciezka) override;
  bool JestFolder(const std::u16string& sciezka) override;
  void ZapiszNaDysk(const std::u16string& sciezka, std::string_view bajty, bool tylkoNowy) override;
  bool Zamien(const std::u16string& nowy, const std::u16string& cel, bool ostatniaProba) override;
  void Usun(const std::u16string& sciezka) noexcept override;
  void Czekaj(unsigned ms) override;

 protected:
  // FlushFileBuffers on the open file (a HANDLE); tests watch it.
  virtual bool Splucz(void* plik);
};
