#pragma once

class WindowRegistry;

// The rows of the main window's table: which window each control opens for each family.
// A window library adds its windows with one line each in WindowCatalog.cpp.
class WindowCatalog {
public:
    static void fill(WindowRegistry& registry);
};
