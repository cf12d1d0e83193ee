#pragma once
// Every timed action: the base classes, interval and instant actions, combinators and eases.
#include "engine/action/action.h"
#include "engine/action/action_combinators.h"
#include "engine/action/actions_ease.h"
#include "engine/action/actions_instant.h"
#include "engine/action/actions_interval.h"
