// A form as the form-state storage sees it: its placement, state, desktop and
// scale kept in plain members, so a test or fuzz target sets and reads them.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/RVStorage.h"

namespace vorn::test {

class FakeForma final : public IRVForma {
 public:
  explicit FakeForma(std::u16string nazwa = u"Forma1") : nazwa_(std::move(nazwa)) {}

  int l = 100, t = 80, w = 300, h = 200;
  int stan = wsNormal;
  TRVProstokat normalny{};  // where a maximised form returns to
  bool skalowalna = false;
  TRVProstokat pulpit{0, 0, 1920, 1080};
  std::vector<std::pair<int, int>> skalowania;
  bool stanRzuca = false;

  std::u16string Nazwa() const override { return nazwa_; }
  int Left() const override { return l; }
  int Top() const override { return t; }
  int Width() const override { return w; }
  int Height() const override { return h; }
  void SetLeft(int v) override { l = v; }
  void SetTop(int v) override { t = v; }
  void SetWidth(int v) override { w = v; }
  void SetHeight(int v) override { h = v; }
  int StanOkna() const override { return stan; }
  void UstawStanOkna(int s) override {
    if (stanRzuca) throw std::runtime_error("state");
    if (s != wsNormal && stan == wsNormal) normalny = {l, t, l + w, t + h};
    stan = s;
  }
  TRVProstokat ProstokatNormalny() const override { return stan == wsNormal ? TRVProstokat{l, t, l + w, t + h} : normalny; }
  void UstawProstokatNormalny(const TRVProstokat& r) override {
    normalny = r;
    if (stan == wsNormal) l = r.Left, t = r.Top, w = r.Right - r.Left, h = r.Bottom - r.Top;
  }
  bool RamkaSkalowalna() const override { return skalowalna; }
  TRVProstokat Pulpit() const override { return pulpit; }
  void Skaluj(int m, int d) override { skalowania.emplace_back(m, d); }

 private:
  std::u16string nazwa_;
};

}  // namespace vorn::test
