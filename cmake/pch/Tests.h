// Precompiled once per test program: the common set and the test framework.
#include <gtest/gtest.h>

#include <filesystem>

#include "cmake/pch/Common.h"
