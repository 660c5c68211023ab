#pragma once
// The language choice of the battle's two-language texts.
#include <string>

#include "Script/SettingPanel.h"

class LocalizedText {
public:
    // The Traditional text in Traditional; otherwise the Simplified one, or the Traditional
    // one when the Simplified one is empty.
    static const std::string& Pick(const std::string& tc, const std::string& cn) {
        if (SettingPanel::IsTraditional() || cn.empty()) return tc;
        return cn;
    }
    // tc for exactly "tc", cn otherwise, with no fallback (the player's skill and talent texts).
    static const std::string& Strict(const std::string& tc, const std::string& cn) {
        return SettingPanel::CurrentLanguage() == "tc" ? tc : cn;
    }
};
