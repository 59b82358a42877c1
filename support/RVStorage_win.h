// A form-state storage attached to a real top-level window.
//
// Use (main window):
//   TRVStorageOkno stor(hwnd, u"MainForm");       // after CreateWindowEx
//   stor.WspolnyXML = true; stor.MainDataStorage = true;
//   stor.PrzesunOknoJesliZaEkranem = true;
//   stor.Komponenty.DodajTekst(u"od.InitialDir", get, set);
//   stor.Wlasciwosci = {u"od.InitialDir"};
//   stor.AfterZmianaSkali = [&](TRVStorage&) { relayout with stor.SkalaOkna(); };
//                                                  // (global percentage:
//                                                  //  TGlobalnaSkalaFormy::Instancja().Skala())
//   stor.PrzyPokazaniu();                          // still hidden: reads placement
//   ShowWindow(hwnd, stor.KomendaPokazania(nCmdShow));
//   ... when the window has decided to close (WM_CLOSE allowed, before DestroyWindow):
//   stor.PrzyZamykaniu();
// A dialog calls PrzyPokazaniu() in WM_INITDIALOG and PrzyZamykaniu() right before
// EndDialog. The window must outlive the storage. At program end
// TRVStorageXml_WspolnyXML::Instancja().Zwolnij() frees the shared document
// (after the main window's storage wrote it when that window closed).
//
// Geometry: Left/Top/Width/Height are the outer frame in screen pixels; the
// normal-state rectangle comes from GetWindowPlacement (converted from workspace
// to screen coordinates), so a maximised window stores where it returns to. The
// desktop is the union of all monitors.
//
// Scale: the storage's scale multiplies the window's layout on top of the
// monitor's DPI. Skaluj resizes the client area by the factor and keeps the
// product in SkalaOkna(); AfterZmianaSkali then lets the owner lay out again.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "support/RVStorageXml.h"

// IRVForma over an HWND.
class TRVFormaOkna final : public IRVForma {
 public:
  TRVFormaOkna(HWND okno, std::u16string nazwa) : FOkno(okno), FNazwa(std::move(nazwa)) {}

  // The product of every Skaluj so far (1.0 = as designed).
  double SkalaOkna() const { return FSkala; }
  // The state a hidden window was given, to be used by its first ShowWindow.
  int StanOczekujacy() const { return FStanOczekujacy; }

  std::u16string Nazwa() const override { return FNazwa; }
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void SetLeft(int v) override;
  void SetTop(int v) override;
  void SetWidth(int v) override;
  void SetHeight(int v) override;
  int StanOkna() const override;
  void UstawStanOkna(int stan) override;
  TRVProstokat ProstokatNormalny() const override;
  void UstawProstokatNormalny(const TRVProstokat& r) override;
  bool RamkaSkalowalna() const override;
  TRVProstokat Pulpit() const override;
  void Skaluj(int mnoznik, int dzielnik) override;

 private:
  HWND FOkno;
  std::u16string FNazwa;
  double FSkala = 1.0;
  int FStanOczekujacy = -1;
};

namespace rvstorage_detail {
struct TFormaOknaPierwsza {  // built before the storage that points at it
  TRVFormaOkna FFormaOkna;
};
}  // namespace rvstorage_detail

class TRVStorageOkno final : private rvstorage_detail::TFormaOknaPierwsza, public TRVStorageXml {
 public:
  // nazwa is the form's name: the section while AutoSekcja is true.
  TRVStorageOkno(HWND okno, std::u16string nazwa);

  double SkalaOkna() const { return FFormaOkna.SkalaOkna(); }
  // The show command for the window's first ShowWindow: the stored maximised or
  // minimised state when the read asked for one while the window was hidden,
  // otherwise nCmdShow.
  int KomendaPokazania(int nCmdShow) const;
};
