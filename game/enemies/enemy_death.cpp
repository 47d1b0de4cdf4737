#include "game/enemies/enemy_death.h"
