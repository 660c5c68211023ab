#pragma once
// One row of the save/load panel: the row number (01 to 50), and either the empty mark or the
// slot's time, label and summary. A click on the row goes to the panel.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}

class SavePanelUI;
struct SlotMeta;

class SaveSlotUI : public engine::Behaviour {
public:
    engine::Ref<engine::Label> slotNumberText;
    engine::Ref<engine::Label> saveTimeText;
    engine::Ref<engine::Label> chapterLabelText;
    engine::Ref<engine::Label> chapterLabelContentText;
    // Shown for an empty slot.
    engine::Ref<engine::GameObject> emptyLabel;
    // Shown for a used slot.
    engine::Ref<engine::GameObject> infoGroup;
    // Shown for a slot whose file is there but cannot be read; unset: the empty mark shows.
    engine::Ref<engine::GameObject> damagedLabel;
    // The slot number 0 to 49.
    int slotIndex = 0;

    // Binds the row's button (adding one when the row has none) to the panel.
    void Init(int index, SavePanelUI* panel);
    // Null or an empty entry shows the empty mark, or the damaged mark when the file is damaged.
    void Refresh(const SlotMeta* meta, bool damaged = false);

private:
    void OnClick();

    engine::Ref<SavePanelUI> parentPanel;
};
