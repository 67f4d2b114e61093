#pragma once
// Scenario scripts: a line-oriented language that drives the game and checks what it shows.
// Layers, usable on their own:
//   tokenizer.h  one line into tokens (double quotes with \n \" \\ escapes, # comments)
//   script.h     the typed commands and queries, how values print and match
//   parser.h     a whole script into typed commands, each with its line
//   runner.h     commands executed on a ScriptedGame (scripted_game.h), printing to a stream
//   harness_game.h, sim.h   the headless harness as that game, and numblaze-sim
#include "app/sim/harness_game.h"
#include "app/sim/parser.h"
#include "app/sim/runner.h"
#include "app/sim/script.h"
#include "app/sim/sim.h"
#include "app/sim/tokenizer.h"
