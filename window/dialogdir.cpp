#include "window/dialogdir.h"

TDialogSelectDir* DialogSelectDir = nullptr;
