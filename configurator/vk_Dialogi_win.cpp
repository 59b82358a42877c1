/*
 * Opens each editor dialog over the window its held handle names at that moment, and returns the
 * dialog's own answer.
 */
#include "configurator/vk_Dialogi_win.h"

#include "configurator/vk_KeyForm_win.h"
#include "configurator/vk_PwdForm_win.h"
#include "configurator/vk_TypSelForm_win.h"
#include "configurator/vk_UstOkienkaForm_win.h"

namespace vk {

bool TDialogiForm::PokazKeyForm(TKeyForm& f) {
  f.UstawSilnikZnaleziony(silnik_);
  // Without the engine the thread id goes as 0, even if one was set.
  return PokazKeyFormWin(wlasciciel_, f, silnik_ ? watek_ : 0);
}
bool TDialogiForm::PokazTypSelForm(TTypSelForm& f) { return PokazTypSelFormWin(wlasciciel_, f); }
bool TDialogiForm::PokazUstOkienkaForm(TUstOkienkaForm& f) { return PokazUstOkienkaFormWin(wlasciciel_, f); }
bool TDialogiForm::PokazPwdForm(TPwdForm& f) { return PokazPwdFormWin(wlasciciel_, f); }

}  // namespace vk
