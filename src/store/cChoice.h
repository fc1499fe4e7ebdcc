#pragma once

#include "store/cString.h"

// Translator's answer box of its title dialog: "ok" or "cancel".
using cChoice = cString;
