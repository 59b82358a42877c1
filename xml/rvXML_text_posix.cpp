// Text services outside Windows: no system code page to ask, so the library behaves
// as on a Polish Windows with the user's separator left at '.'.
#include "xml/rvXML_text.h"

namespace rvxml::detail {

unsigned PlatformAnsiCodePage() { return 1250; }

char16_t PlatformDecimalSeparator() { return u'.'; }

bool PlatformDecode(std::string_view, unsigned, std::u16string&) { return false; }

bool PlatformEncode(std::u16string_view, unsigned, std::string&) { return false; }

}  // namespace rvxml::detail
