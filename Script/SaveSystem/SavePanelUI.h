#pragma once
// The save/load panel: a scrolling list of the 50 slots, opened in save or load mode. In save
// mode an empty row saves at once and a used row asks before overwriting; in load mode a used row
// loads the save and switches to the saved scene. While it is open the story ignores clicks.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Button;
class Label;
class Transform;
}  // namespace engine

class SaveSlotUI;

class SavePanelUI : public engine::Behaviour {
public:
    enum class SavePanelMode { Save = 0, Load = 1 };

    // The panel's root; hidden when the panel is created.
    engine::Ref<engine::GameObject> panelRoot;
    // One row; its copy must carry a SaveSlotUI.
    engine::Template slotPrefab;
    // Parent of the rows (the content of a scroll view).
    engine::Ref<engine::Transform> slotContainer;
    engine::Ref<engine::Label> titleText;
    // The overwrite question.
    engine::Ref<engine::GameObject> confirmPanel;
    engine::Ref<engine::Label> confirmText;
    engine::Ref<engine::Button> confirmYesButton;
    engine::Ref<engine::Button> confirmNoButton;
    engine::Ref<engine::Button> closeButton;
    // The panel's failure notices, at most one showing: a save that could not be written (a full
    // disk, a read-only folder), a load that failed, a tap on a damaged row. Without them such a
    // tap would look as if nothing happened, or, for a save, as if the game were saved. Each
    // opening hides them, and so does the next save or load tap that has an outcome of its own.
    engine::Ref<engine::GameObject> saveFailedNotice;
    engine::Ref<engine::GameObject> loadFailedNotice;
    engine::Ref<engine::GameObject> damagedSlotNotice;
    // Scene loaded after a load whose save names no (registered) scene.
    std::string loadTargetScene = "dialogueScene";

    void OpenSaveMode() { OpenPanel(SavePanelMode::Save); }
    void OpenLoadMode() { OpenPanel(SavePanelMode::Load); }
    void OpenPanel(SavePanelMode mode);
    void ClosePanel();
    // The panel is showing: its root is set and active.
    bool IsOpen() const { return panelRoot && panelRoot->activeSelf(); }
    // A row's click; slotIndex 0 to 49.
    void OnSlotClicked(int slotIndex);

protected:
    void Awake() override;

private:
    void BindButtons();
    void CreateSlots();
    void RefreshAllSlots();
    void HandleSaveClick(int slot);
    void HandleLoadClick(int slot);
    void ShowConfirm(const std::string& text);
    void DoSave(int slot);
    void OnConfirmYes();
    void OnConfirmNo();
    // Shows this notice (null: none) and hides the other two.
    void ShowNotice(const engine::Ref<engine::GameObject>& notice);

    SavePanelMode currentMode = SavePanelMode::Save;
    std::vector<engine::Ref<SaveSlotUI>> slotUIs;
    // Slot waiting for the overwrite answer; -1 none.
    int pendingSlotIndex = -1;
    bool initialized = false;
    bool buttonsBound = false;
};
