// The password dialog without its window: its two texts and the rule that
// enables "OK".
#pragma once

#include <string>
#include <string_view>

inline constexpr std::u16string_view TytulPwdForm = u"Hasło";

class TPwdForm {
 public:
  std::u16string ePwd;
  std::u16string ePwd2;
  bool OkWlaczone() const { return HasloDozwolone(ePwd, ePwd2); }

  // Both texts equal (case counts), and the first one has no letter outside
  // ASCII that has a case: the engine compares typed keys without Shift, Ctrl or
  // Alt, so such a letter could never be typed. Two empty texts are accepted.
  static bool HasloDozwolone(std::u16string_view haslo, std::u16string_view powtorzone);
};
