// Conditions.
#include "engine/vo_rozk.h"

namespace {

// In TTypKeyDown order. WarunekSpelniony reads the entries from kdCapsLock on as toggles, so new
// ordinary keys have to come before it.
constexpr std::uint32_t KlawiszKeyDown[] = {162, 163, 164, 165, 160, 161, 91, 92, 93, 20, 144, 145};
static_assert(std::size(KlawiszKeyDown) == LiczbaWartosci<TTypKeyDown>);

// An unknown operator makes the comparison fail.
bool Porownaj(TTypPorownania por, std::int32_t v, std::int32_t w) {
  switch (por) {
    case tpRow: return v == w;
    case tpRozn: return v != w;
    case tpMn: return v < w;
    case tpMnRow: return v <= w;
    case tpWiek: return v > w;
    case tpWiekRow: return v >= w;
    default: return false;
  }
}

// The high bit of a key state says that the key is held, the low bit that it is toggled on.
bool Wcisniety(std::int16_t stan) { return (static_cast<std::uint16_t>(stan) & 0x8000u) != 0; }
bool Wlaczony(std::int16_t stan) { return (static_cast<std::uint16_t>(stan) & 0x0001u) != 0; }

}  // namespace

bool TSilnik::SprawdzWarunki(const TWarunki& war) { return PierwszyNiespelniony(war) < 0; }

// Gives the index of the first condition that fails, which UruchomWszystkie passes on to the
// history, or -1 when all hold. An empty list gives -1, so a command without conditions runs.
std::int32_t TSilnik::PierwszyNiespelniony(const TWarunki& war) {
  for (std::size_t k = 0; k < war.size(); ++k)
    if (!WarunekSpelniony(war[k])) return static_cast<std::int32_t>(k);
  return -1;
}

// A condition of a kind this engine does not know never holds: the command was
// meant to run only under it.
bool TSilnik::WarunekSpelniony(const TWarunek& w) {
  switch (w.typ) {
    case twSysKeyDown: {
      if (!WZakresie(w.skd_KeyDown)) return false;
      const std::int16_t stan = porty_.Input->KeyState(KlawiszKeyDown[w.skd_KeyDown]);
      const bool jest = w.skd_KeyDown >= kdCapsLock ? Wlaczony(stan) : Wcisniety(stan);
      return jest == w.skd_StanOn;
    }
    case twIfProgram:
      return !w.ip_Path.empty() && porty_.Services->CzyProgramAktywny(w.ip_Path.str());
    case twIfVar: {
      const TVar* v = ZnajdzZmienna(w.iv_Nazwa, false);
      // A variable that does not exist fails every comparison, tpRozn included.
      return v != nullptr && Porownaj(w.iv_Por, v->Wartosc, w.iv_Wart);
    }
    case twIfCompBlocked:
      return w.icb_Blocked == KompBlokowany;
    case twIfKeyDown:
      return Wcisniety(porty_.Input->KeyState(w.ikd_Key.vkCode)) == w.ikd_StanOn;
    case twIPMask:
      return porty_.Services->SprawdzMaskeIP(w.ipm_Maska.str(), w.ipm_Wart.str(), w.ipm_Neg);
    case twScreenSaverRunning:
      return porty_.Services->CzyWygaszaczPracuje() == w.ssr_Running;
    default:
      return false;
  }
}
