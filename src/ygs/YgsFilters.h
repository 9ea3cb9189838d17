#pragma once

#include "ExamFilters.h"

using YgsFilters = ExamFilters;
