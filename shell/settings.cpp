/*
 * Defines a global DemoSettings that starts from the struct's member defaults.
 */
#include "settings.h"

DemoSettings demoSettings;
