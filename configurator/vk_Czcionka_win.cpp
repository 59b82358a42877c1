#include "configurator/vk_Czcionka_win.h"

#include <cmath>

#include "configurator/vk_Dpi_win.h"

namespace vk {

namespace {
using TSystemParametersInfoForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
const TSystemParametersInfoForDpi pSpiForDpi = FunkcjaUser32<TSystemParametersInfoForDpi>("SystemParametersInfoForDpi");

// The smoothing the system is set to, named in the font itself. A font of the
// default quality is drawn the same way, but the system may look the setting
// up again each time the font is selected into a device context (Wine does),
// and a tree selects its font for every item it measures: tens of thousands of
// times when a large configuration opens.
BYTE JakoscWygladzania() {
  BOOL wygladzanie = TRUE;
  if (::SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &wygladzanie, 0) && !wygladzanie) return NONANTIALIASED_QUALITY;
  UINT typ = FE_FONTSMOOTHINGCLEARTYPE;
  ::SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &typ, 0);
  return typ == FE_FONTSMOOTHINGCLEARTYPE ? CLEARTYPE_QUALITY : ANTIALIASED_QUALITY;
}

}  // namespace

HFONT UtworzCzcionkeDialogu(UINT dpi, bool pogrubiona, int skalaProcent) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  LOGFONTW lf{};
  bool mam = false;
  if (pSpiForDpi != nullptr && pSpiForDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, dpi)) {
    lf = ncm.lfMessageFont;
    mam = true;
  } else if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
    lf = ncm.lfMessageFont;
    lf.lfHeight = ::MulDiv(lf.lfHeight, static_cast<int>(dpi), static_cast<int>(DpiSystemu()));
    mam = true;
  }
  if (!mam) {
    lf.lfHeight = -::MulDiv(8, static_cast<int>(dpi), 72);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
  }
  // With a test override the system's answer is still at its own DPI.
  if (DpiTestowe() != 0 && mam && pSpiForDpi == nullptr) {
    lf.lfHeight = ::MulDiv(lf.lfHeight, static_cast<int>(dpi), static_cast<int>(DpiTestowe()));
  }
  lf.lfHeight = static_cast<LONG>(std::lround(lf.lfHeight * SkalaFormy() * skalaProcent / 100.0));
  if (lf.lfHeight == 0) lf.lfHeight = -1;
  if (pogrubiona) lf.lfWeight = FW_BOLD;
  lf.lfQuality = JakoscWygladzania();
  return ::CreateFontIndirectW(&lf);
}

TCzcionka::~TCzcionka() {
  if (h_ != nullptr) ::DeleteObject(h_);
}

HFONT TCzcionka::Dla(UINT dpi) {
  if (h_ == nullptr || dpi != dpi_ || skalaFormy_ != SkalaFormy()) {
    HFONT nowa = UtworzCzcionkeDialogu(dpi, pogrubiona_, skala_);
    // The old font is freed after the caller has handed out the new one.
    if (h_ != nullptr) stara_.push_back(h_);
    h_ = nowa;
    dpi_ = dpi;
    skalaFormy_ = SkalaFormy();
  }
  return h_;
}

void TCzcionka::ZwolnijStare() {
  for (HFONT f : stara_) ::DeleteObject(f);
  stara_.clear();
}

}  // namespace vk
