#include "configurator/vk_UstOkienkaForm.h"

#include <limits>

#include "common/v_proc.h"

std::optional<std::int32_t> TekstNaInt(std::u16string_view t) {
  auto bialy = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!t.empty() && bialy(t.front())) t.remove_prefix(1);
  while (!t.empty() && bialy(t.back())) t.remove_suffix(1);
  bool minus = false;
  if (!t.empty() && (t.front() == u'-' || t.front() == u'+')) {
    minus = t.front() == u'-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') return std::nullopt;
    v = v * 10 + (c - u'0');
    if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (minus) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

void TUstOkienkaForm::Ustaw(const TUstOkienka& ust) {
  FUst = ust;
  const int n = static_cast<int>(ust.pozH) * 3 + static_cast<int>(ust.pozV);
  FRb = WZakresie(ust.pozH) && WZakresie(ust.pozV) ? n : -1;
  eX = FormatujLiczbe(ust.margines.X);
  eY = FormatujLiczbe(ust.margines.Y);
  eCzasWysw = FormatujLiczbe(ust.CzasWysw);
  cbTransparent = ust.Transparent;
}

void TUstOkienkaForm::KliknijRb(int n) {
  if (n >= 0 && n <= 8) FRb = n;
}

bool TUstOkienkaForm::XWlaczone() const {
  const int h = FRb >= 0 ? FRb / 3 : static_cast<int>(FUst.pozH);
  return h != uhCenter;
}

bool TUstOkienkaForm::YWlaczone() const {
  const int v = FRb >= 0 ? FRb % 3 : static_cast<int>(FUst.pozV);
  return v != uvCenter;
}

TUstOkienka TUstOkienkaForm::Podaj() const {
  TUstOkienka u = FUst;
  if (FRb >= 0) {
    u.pozH = static_cast<TUstOkienkaH>(FRb / 3);
    u.pozV = static_cast<TUstOkienkaV>(FRb % 3);
  }
  if (auto v = TekstNaInt(eX)) u.margines.X = *v;
  if (auto v = TekstNaInt(eY)) u.margines.Y = *v;
  u.Transparent = cbTransparent;
  if (auto v = TekstNaInt(eCzasWysw)) u.CzasWysw = *v;
  return u;
}
