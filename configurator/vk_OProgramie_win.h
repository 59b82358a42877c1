// The "O programie" tab: the two programs with their icons and versions, the
// author with the contact addresses, the licence note, and vertical captions.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "configurator/vk_Okno_win.h"

class TRVLabel;

namespace vk {

class TOProgramieWin final : public TOkno {
 public:
  TOProgramieWin();
  ~TOProgramieWin() override;

  // sciezkaSilnika: the engine's executable from the engine record; empty when
  // the engine was not found (its row then shows the editor's own version).
  bool Utworz(HWND rodzic, const std::u16string& sciezkaSilnika);

  // Where the addresses go; the default asks the shell to open them.
  std::function<void(const std::u16string&)> Otworz;

  // Controls by component name: "lVorn_Nazwa", "lVorn_Wersja", "lVornKonf_Nazwa",
  // "lVornKonf_Wersja", "lAutor", "lEmail", "lWww".
  HWND Element(std::u16string_view nazwa) const;
  static std::u16string Email();
  static std::u16string Www();

 protected:
  bool PoUtworzeniu() override;
  LRESULT Obsluz(UINT msg, WPARAM w, LPARAM l) override;
  void PoZmianieDpi() override;

 private:
  void UstawIkony();
  void UlozPodpisy();

  std::u16string sciezkaSilnika_;
  TCzcionka pogrubiona_{true, 100};
  TCzcionka duza_{true, 150};
  HWND ikony_[2]{};
  HICON hIkony_[2]{};
  std::unique_ptr<TRVLabel> podpisy_[3];
  HWND nazwy_[2]{}, wersje_[2]{}, autor_ = nullptr, email_ = nullptr, www_ = nullptr, licencja_ = nullptr;
};

}  // namespace vk
