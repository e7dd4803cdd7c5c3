#pragma once

// Connects a new DTM to the simulated positioner, uploads, prints the values, disconnects and releases it.
// Throws at the first step that fails.
void RunHeadlessRound();
