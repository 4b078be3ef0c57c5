// The whole class library for the program's windows: include this one.
#pragma once

#include "platform/vcl/base/classes.h"
#include "platform/vcl/base/control.h"
#include "platform/vcl/base/graphics.h"
#include "platform/vcl/controls/buttons.h"
#include "platform/vcl/controls/comctrls.h"
#include "platform/vcl/controls/extctrls.h"
#include "platform/vcl/controls/shelltree.h"
#include "platform/vcl/controls/spin.h"
#include "platform/vcl/controls/stdctrls.h"
#include "platform/vcl/forms/dialogs.h"
#include "platform/vcl/forms/form_binding.h"
#include "platform/vcl/forms/forms.h"
#include "platform/vcl/rtl/exceptions.h"
