#pragma once
// One ending achievement as the registry's table defines it. steamApiName is its name on an
// outside store's achievement interface ("ACH_" and the id in upper case); nothing reads it yet.
#include <string>
#include <utility>

struct AchievementDef {
    AchievementDef(std::string id_, std::string displayName_, std::string description_,
                   std::string steamApiName_)
        : id(std::move(id_)),
          displayName(std::move(displayName_)),
          description(std::move(description_)),
          steamApiName(std::move(steamApiName_)) {}

    std::string id;
    std::string displayName;
    std::string description;
    std::string steamApiName;
};
