// Where the running program lives.
#pragma once

#include <string>

// Full path of the running program's executable; empty when the system does not say.
std::u16string SciezkaProgramu();
