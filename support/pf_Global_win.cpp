/*
 * Hands out one program info object, built on the first call.
 */
#include "support/VerInfo.h"
#include "support/pf_Global.h"

Tpf_GlobalProgramInfo& pf_GlobalProgramInfo() {
  static Tpf_GlobalProgramInfo info(WersjaPlikuTekst(std::u16string(), std::u16string()));
  return info;
}
