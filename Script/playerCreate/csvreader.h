#pragma once
// Reads the character creation screen's talent list file, makes one button per talent and shows
// a talent's description when its button is clicked.
#include <memory>
#include <string_view>
#include <vector>

#include "Script/playerCreate/TalentData.h"
#include "Script/playerCreate/ccs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/io/TextAsset.h"
#include "platform/text/Label.h"

class csvreader : public engine::Behaviour {
public:
    engine::TextAssetRef talent_csvFile;
    // A button on its root and a label on it or beneath it.
    engine::Template buttonPrefab;
    engine::Ref<engine::Transform> buttonParent;
    engine::Ref<engine::Label> descriptionText;
    // In file order; the screen reads the same list.
    std::shared_ptr<std::vector<TalentData>> talentList = std::make_shared<std::vector<TalentData>>();
    engine::Ref<ccs> ccs_;

    // The talents of a talent list file: a header line, then "id,name,description" lines; cells
    // after the third are dropped, lines of fewer cells skipped.
    static std::vector<TalentData> Parse(std::string_view text);

protected:
    void Start() override;

private:
    void LoadCSV();
    void GenerateButtons();
    void ShowDescription(size_t index);
};
