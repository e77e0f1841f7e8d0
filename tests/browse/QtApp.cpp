#include "QtApp.h"

// Registered once per test program that links this file.
static ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
