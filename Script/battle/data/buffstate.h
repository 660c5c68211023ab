#pragma once
// One row of the buff description table: a buff code with its name and description.
#include <string>

struct buffstate {
    std::string id;
    std::string name;
    std::string description;
};
