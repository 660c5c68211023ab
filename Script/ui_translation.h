#pragma once
// One panel's fixed interface texts in both languages, read from its text table; shows them on
// its labels and again whenever the interface language changes.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/io/TextAsset.h"
#include "platform/text/Label.h"

class ui_translation : public engine::Behaviour {
public:
    // Rows "id,Simplified,Traditional" after a header line; unset keeps the arrays as given.
    engine::TextAssetRef ui_csvdata;
    std::vector<std::string> ui_TC;
    std::vector<std::string> ui_CN;
    // Label i shows text id i.
    std::vector<engine::Ref<engine::Label>> text;

    // Larger ids in a table are taken for typing mistakes: the row is skipped.
    static constexpr int kMaxId = 4096;

    void ApplyLanguage();
    // Every table of the loaded scenes, inactive ones included.
    static void ApplyAll();

protected:
    void Awake() override;
    void Start() override;

private:
    void ParseCSV();
};
