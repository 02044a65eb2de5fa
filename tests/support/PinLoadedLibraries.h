// Keeps every loaded library mapped until the process exits.
#pragma once

// The GL driver is unloaded when the application closes its display; a leak
// report can then no longer name it and its suppression would not apply.
// Called after the tests, before the application object goes.
void PinLoadedLibraries();
