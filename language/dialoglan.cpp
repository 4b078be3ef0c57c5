#include "language/dialoglan.h"

TDialogLanguage* DialogLanguage = nullptr;
