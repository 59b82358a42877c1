// The hint at a field: a balloon under an edit saying why the number typed
// there was refused. It stays in sight while the user types and never takes
// the focus; one window of the editor shows it at one field at a time.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vk {

class TPodpowiedzPola {
 public:
  TPodpowiedzPola() = default;
  TPodpowiedzPola(const TPodpowiedzPola&) = delete;
  TPodpowiedzPola& operator=(const TPodpowiedzPola&) = delete;
  ~TPodpowiedzPola();

  // tekst under pole; an empty text hides the hint when it stands at pole.
  void Pokaz(HWND pole, std::u16string_view tekst);
  void Ukryj();
  // The field the hint stands at (nullptr: hidden), its text and its window.
  HWND Pole() const { return pole_; }
  const std::u16string& Tekst() const { return tekst_; }
  HWND Okno() const { return tip_; }

 private:
  HWND tip_ = nullptr;
  HWND wlasciciel_ = nullptr;
  HWND pole_ = nullptr;
  std::u16string tekst_;
};

}  // namespace vk
