/*
 * Defines the interface's virtual destructor out of line, as defaulted.
 */
#include "StoredDesignActions.h"

StoredDesignActions::~StoredDesignActions() = default;
