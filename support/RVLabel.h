#pragma once
// TRVLabel: the caption control of the editor's panels and pages. A child
// window of its own class that paints its caption over a solid or gradient
// background, in solid or gradient letters, optionally see-through, turned by
// 0, 90, 180 or 270 degrees. Properties may be set before the window exists;
// once it does, every setter repaints (Obrot only invalidates). Window handles
// are passed as void* so that portable code may hold a label.

#include <cstdint>
#include <string>

#include "common/v_def.h"
#include "support/pf_graf.h"

// Font of a label; the size is in points and follows the window's DPI.
struct TRVFont {
  std::u16string Nazwa;  // empty: the system's message font face
  std::int32_t Rozmiar = 8;
  bool Pogrubiona = true;
  bool Kursywa = false;
  bool Podkreslona = false;
  TColor Kolor = 0x800000;  // navy
  bool operator==(const TRVFont&) const = default;
};

// System colours as negative TColor values: the flag bit plus the index of
// GetSysColor.
constexpr TColor KolorSystemowy(std::int32_t indeks) {
  return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(indeks));
}
constexpr TColor clBtnFace = KolorSystemowy(15);

class TRVLabel {
 public:
  TRVLabel();
  ~TRVLabel();
  TRVLabel(const TRVLabel&) = delete;
  TRVLabel& operator=(const TRVLabel&) = delete;

  // Creates the window as a child of rodzic (HWND). False when it fails.
  bool Utworz(void* rodzic, std::int32_t x, std::int32_t y, std::int32_t szer, std::int32_t wys,
              std::int32_t id = 0);
  void* Uchwyt() const { return FOkno; }

  TColor KolorLiter1() const { return FKolorLiter1; }
  TColor KolorLiter2() const { return FKolorLiter2; }
  TColor KolorTla1() const { return FKolorTla1; }
  TColor KolorTla2() const { return FKolorTla2; }
  TColor KolorTransparentL() const { return FKolorTransparentL; }
  TColor KolorTransparentT() const { return FKolorTransparentT; }
  TPF_TypGradientu TypGradientuTla() const { return FTypGradientuTla; }
  TPF_TypGradientu TypGradientuLiter() const { return FTypGradientuLiter; }
  std::int32_t PrzesTekstuX() const { return FPrzesTekstuX; }
  std::int32_t PrzesTekstuY() const { return FPrzesTekstuY; }
  TPF_BMPObrot Obrot() const { return FObrot; }
  const std::u16string& Caption() const { return FCaption; }
  const TRVFont& Font() const { return FFont; }
  TAlignment Alignment() const { return FAlignment; }
  TTextLayout Layout() const { return FLayout; }
  bool WordWrap() const { return FWordWrap; }
  bool Transparent() const { return FTransparent; }
  std::int32_t Szerokosc() const { return FSzer; }
  std::int32_t Wysokosc() const { return FWys; }

  void UstawKolorLiter1(TColor c);
  void UstawKolorLiter2(TColor c);
  void UstawKolorTla1(TColor c);
  void UstawKolorTla2(TColor c);
  void UstawKolorTransparentL(TColor c);
  void UstawKolorTransparentT(TColor c);
  void UstawTypGradientuTla(TPF_TypGradientu t);
  void UstawTypGradientuLiter(TPF_TypGradientu t);
  void UstawPrzesTekstuX(std::int32_t v);
  void UstawPrzesTekstuY(std::int32_t v);
  void UstawObrot(TPF_BMPObrot o);
  void UstawCaption(const std::u16string& s);
  void UstawFont(const TRVFont& f);
  void UstawAlignment(TAlignment a);
  void UstawLayout(TTextLayout l);
  void UstawWordWrap(bool w);
  void UstawTransparent(bool t);
  void UstawRozmiar(std::int32_t x, std::int32_t y, std::int32_t szer, std::int32_t wys);
  // The DPI the font's points are scaled by; 0 (the default) follows the
  // window's own DPI. A form that scales its layout beyond the monitor's DPI
  // passes its effective DPI here.
  void UstawDpi(std::uint32_t dpi);

  // Paints the label as it looks now into the HDC dc (the window's own
  // painting uses it too); the parent's background is asked for with
  // WM_PRINTCLIENT when the label is transparent.
  void RysujDo(void* dc);

  // Window procedure of the label's class (public for the trampoline).
  std::intptr_t Obsluz(void* okno, std::uint32_t msg, std::uintptr_t w, std::intptr_t l);

 private:
  void Odswiez();         // repaint at once
  void Uniewaznij();      // repaint at the next WM_PAINT
  void OdtworzCzcionke();
  std::uint32_t DpiOkna() const;

  void* FOkno = nullptr;
  void* FCzcionka = nullptr;  // HFONT for the window's DPI
  std::uint32_t FDpiCzcionki = 0;
  std::uint32_t FDpi = 0;

  TColor FKolorLiter1 = 0x000000;       // black
  TColor FKolorLiter2 = 0xFFFFFF;       // white
  TColor FKolorTla1 = 0x808080;         // grey
  TColor FKolorTla2 = clBtnFace;
  TColor FKolorTransparentL = 0x000080; // maroon
  TColor FKolorTransparentT = 0x008000; // green
  TPF_TypGradientu FTypGradientuTla = tgPionowy;
  TPF_TypGradientu FTypGradientuLiter = tgBrak;
  std::int32_t FPrzesTekstuX = 1;
  std::int32_t FPrzesTekstuY = 1;
  TPF_BMPObrot FObrot = ob0;
  std::u16string FCaption;
  TRVFont FFont;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
  std::int32_t FX = 0;
  std::int32_t FY = 0;
  std::int32_t FSzer = 65;
  std::int32_t FWys = 19;
};
