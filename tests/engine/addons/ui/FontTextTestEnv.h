#pragma once
// Text tests of the widget library: the text environment with the font-name
// map empty before and after each test.

#include "../../text/TextTestEnv.h"
#include "engine/addons/ui/FontFixer.h"

class FontTextTestEnv : public TextTestEnv {
 protected:
  void SetUp() override {
    TextTestEnv::SetUp();
    FontFixer::reset();
  }
  void TearDown() override {
    FontFixer::reset();
    TextTestEnv::TearDown();
  }
};
