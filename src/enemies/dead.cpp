/*
 * On creation, asks the world to destroy its own object, with Lifetime as the delay.
 */
#include "enemies/dead.h"

void Dead::onCreate() { world().destroy(gameObject(), Dead::Lifetime); }
