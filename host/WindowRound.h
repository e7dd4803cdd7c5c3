#pragma once

// Goes online with the simulated positioner, shows the "Device" window until the user closes it, and goes offline.
void RunWindowRound();
