/*
 * Shows one backpack panel by index after hiding all the others, so at most one is active; a bad
 * index is logged and changes nothing.
 */
#include "Script/backpacksystem/backpack_switchpanel.h"

#include "platform/app/Log.h"

void backpack_switchpanel::openPanel(int id) {
    if (id < 0 || id >= static_cast<int>(backpack_panel.size())) {
        engine::Log::Warning("[Backpack] 沒有第 {0} 個背包面板（共 {1} 個）", id, backpack_panel.size());
        return;
    }
    for (const engine::Ref<engine::GameObject>& panel : backpack_panel)
        if (panel) panel->SetActive(false);
    if (backpack_panel[id]) backpack_panel[id]->SetActive(true);
}
