#pragma once

// Wine listens for other processes on one pipe for each apartment that has ever offered an object, as a DTM's worker
// thread does, and hangs for good at the 64th. Calls within the process do without the pipes, so this ends the
// listening. For a program that sets up more DTMs than that; call it before the first.
void AllowManyApartments();
