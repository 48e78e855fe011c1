#pragma once
// The window test fixture lives in tests/support; this name stays for the ticker tests in
// tests/net, which include it from here.
#include "tests/support/guifixture.h"
