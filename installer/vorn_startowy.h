// The configuration a new installation starts with: a few commands that show
// what Vorn can do, each explained by a comment command above it, none of which
// takes a key away from other programs or starts anything.
#pragma once

#include "common/v_def.h"

TWszystkieDane StartowaKonfiguracja();
