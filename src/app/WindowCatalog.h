#pragma once

class WindowRegistry;

// Fills the main window's table with every window the program has.
void registerWindows(WindowRegistry& registry);
