// Generated configurations of realistic shape for the benchmarks.
#pragma once

#include <string>

#include "common/v_def.h"

namespace vorn::bench {

// n commands, each with 2 conditions and 3 actions, some texts in Polish.
TWszystkieDane GenerateConfiguration(int commands);

// The same document made well-formed for conforming parsers: element names that
// start with a letter and one root element around everything after the comment.
std::string WellFormedVariant(const std::string& vornDat);

}  // namespace vorn::bench
