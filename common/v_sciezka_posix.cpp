/*
 * Reads the target of the /proc/self/exe link and takes its bytes as UTF-8.
 */
#include "common/v_sciezka.h"

#include <filesystem>
#include <system_error>

#include "xml/rvXML_text.h"

std::u16string SciezkaProgramu() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return rvxml::FromUtf8(p.native());
}
