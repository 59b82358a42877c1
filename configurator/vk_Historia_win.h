// "Historia zdarzeń": the engine's recent decisions in a modeless window owned
// by the main window, asked for again every second while it is open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "common/v_def.h"
#include "configurator/vk_var.h"

namespace vk {

// Opens the window, or brings the open one to the front. wybierz gets the file
// index of the command a row names when the row is double-clicked or Enter is
// pressed on it, provided the editor's commands (polecenia) still hold that
// command there; otherwise the window says it is gone or moved.
void PokazHistorieZdarzen(HWND wlasciciel, const TSilnik& silnik, std::function<void(std::int32_t pol)> wybierz,
                          std::function<const TPolecenia&()> polecenia);

// The window's class: there is at most one window of it.
inline constexpr wchar_t KlasaHistoriiZdarzen[] = L"VornKonfHistoria";

// Control ids.
inline constexpr int IdListyHistorii = 101;
inline constexpr int IdOdswiezHistorie = 102;
inline constexpr int IdStanuHistorii = 103;
// The request timer.
inline constexpr UINT_PTR IdZegaraHistorii = 1;

}  // namespace vk
