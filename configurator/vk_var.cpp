/*
 * Turns the engine's identity record into its thread id and path, or shows the start box and
 * returns an empty result.
 */
#include "configurator/vk_var.h"

#include "configurator/vk_def.h"
#include "configurator/vk_MainForm.h"
#include "xml/rvXML_text.h"

TSilnik ZnajdzSilnik(const std::function<bool(TVornID&)>& czytaj, IKomunikaty& komunikaty,
                     const std::function<std::u16string(const TVornID&)>& sciezka) {
  TVornID id;
  // An unset czytaj counts as no engine found.
  if (czytaj && czytaj(id)) return {id.IdWatku, sciezka ? sciezka(id) : rvxml::DecodeAnsi(id.SciezkaAnsi)};
  komunikaty.PokazStart(TekstBrakSilnika);
  return {};
}
