// The button with a picture; here its picture is never used.
#pragma once

#include "platform/vcl/controls/stdctrls.h"

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner) : TButton(AOwner) {}
};
